// SPDX-License-Identifier: GPL-3.0-or-later
// TFtav: the main window with the inputs, the four design buttons, Plot and the log.
#pragma once

#include "designkinds.h"
#include "designstate.h"
#include "readinputs.h"

#include <QMainWindow>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

class ExportActions;
class MainMenu;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class RadioGroup;

// The 29 controls lie on the client area below the menu bar, at the positions of the layout
// relative to its top-left corner; the menu bar adds its height to the window.
//
// The window holds no other window: it says what happened through its signals (Plot pressed,
// the design on screen changed, completed or became stale), and ProgramWindows connects them
// to whoever follows. The accessors below are the one answer to "which design is on screen".
class TFtav : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFtav(DesignState &state, QWidget *parent = nullptr);
    ~TFtav() override;

    // The widget that holds the 29 controls: the window's client area, 512 x 468 at start.
    QWidget *clientArea() const { return centralWidget(); }

    // The design state that Plot draws, and the design and report lines of the last run that
    // completed (none before the first).
    const DesignState &designState() const { return m_state; }
    std::optional<DesignKind> lastDesign() const { return m_lastDesign; }
    const std::vector<std::string> &lastReport() const { return m_lastReport; }
    // The last completed design while its results belong to the inputs on screen, that is
    // while Plot is enabled; none otherwise.
    std::optional<DesignKind> currentDesign() const;
    // The design on screen: the one whose button was pressed last, or that setDesign set (the
    // low-pass design at start).
    DesignKind design() const { return m_design; }
    // Makes `kind` the design on screen without running it, as opening a design file does.
    void setDesign(DesignKind kind);

    // The File menu; further actions go before its first action (they open and save files)
    // or before its final Quit.
    QMenu *fileMenu() const;
    // The Tools menu, made on first use and placed before Help.
    QMenu *toolsMenu();
    // A paragraph the About box shows after its own text; empty for none.
    void setAboutNote(const QString &note);
    // The exports of the File menu.
    ExportActions *exportActions() const;

    // Appends one line at the end of the log, wherever the caret is, and shows it.
    void AddLine(const QString &text);

    // The texts of the nine inputs in Latin-1 (other characters become '?').
    InputTexts inputTexts() const;
    // Fills the nine inputs from Latin-1 texts, in the order of the window's inputs, each
    // through its own handler as typing and choosing would (so Plot is disabled by a change).
    void setInputTexts(const InputTexts &texts);

    // The 32 lines the log starts with.
    static QStringList initialLog();

    // In creation order: later controls lie on top of earlier ones.
    QFrame *Bevel3;
    QFrame *Bevel1;
    QFrame *Bevel2;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label6;
    QLabel *Label7;
    QLabel *Label5;
    QLabel *Lv1;
    QLabel *Li1;
    QFrame *Bevel4;
    QLineEdit *EL2;
    QLineEdit *EC1;
    QPlainTextEdit *Memo1;
    QComboBox *CBK;
    QComboBox *CBl;
    QPushButton *Button1;
    QLineEdit *Ea;
    QPushButton *Button2;
    QPushButton *Button3;
    RadioGroup *RGLC;
    QPushButton *Button4;
    QLineEdit *EC2;
    QPushButton *Bplot;
    QLineEdit *Ev1;
    QLineEdit *Ei1;
    RadioGroup *RGr0;

signals:
    // Plot was pressed: the waveform window is to show the design state.
    void plotRequested();
    // The design on screen changed: a design button was pressed, or setDesign was called.
    void designChanged(DesignKind kind);
    // A run of `kind` completed: the design state holds its results and Plot has just been
    // enabled for it (or stays enabled, now for this run).
    void designCompleted(DesignKind kind);
    // An input changed after a completed run: the results no longer belong to the inputs on
    // screen, and Plot has just been disabled.
    void designStale();
    // One of the nine inputs was edited (typed, pasted, chosen or set), whether Plot was
    // enabled or not.
    void inputsEdited();

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void BplotClick();
    void EL2Exit();
    void RGLCClick();

private:
    // The steps of the constructor.
    void createFramesAndLabels(QWidget *client);
    void createInputsAndButtons(QWidget *client);
    void orderTabStops();
    void nameInputsForScreenReaders();
    void connectHandlers();

    void runDesign(DesignKind kind);
    // The initial voltage input for energy in C1, the initial current input for energy in L1.
    void enableInitialValueInput();

    DesignState &m_state;
    MainMenu *m_menu = nullptr;
    DesignKind m_design = DesignKind::LowPass;
    std::optional<DesignKind> m_lastDesign;
    std::vector<std::string> m_lastReport; // Latin-1, as logged
};
