// SPDX-License-Identifier: GPL-3.0-or-later
// DesignFileActions: File > Open design, Save design and Save design as of the main window.
#pragma once

#include "designfile.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class TFtav;

// The dialogs of opening and saving, replaceable so that tests never wait for a click.
struct DesignFileDialogs
{
    std::function<QString()> chooseFileToOpen; // an empty name: cancelled
    std::function<QString(const QString &suggested)> chooseFileToSave; // likewise
    std::function<bool()> confirmDiscard; // "Discard changes?": true to discard
};

// The inputs a tool window adds to a design file (the coils, the losses), from ProgramWindows:
// one entry per tool window.
struct DesignFileExtra
{
    std::function<void(DesignFile &)> store; // puts the window's inputs into a file to save
    std::function<void(const DesignFile &)> load; // takes them from a file opened
};

// Opening fills the inputs, the mode and the unit as typing and choosing would, so Plot is
// disabled until the next design run, and runs nothing. A file that cannot be opened or
// saved is reported in the fault box and changes nothing. The program keeps no settings: the
// file and folder last used are remembered for this run only.
class DesignFileActions : public QObject
{
    Q_OBJECT

public:
    DesignFileActions(TFtav &window, const DesignState &state);

    // The design of the window now: the design on screen (last chosen or opened) and the
    // inputs.
    DesignFile windowDesign() const;
    // True when the inputs, mode or unit differ from those last saved or opened (at start,
    // from the defaults).
    bool inputsChanged() const;
    // The file last opened or saved; empty before the first.
    const QString &fileName() const { return m_fileName; }

    // Fills the window from the file; false, with the fault box, when the file is refused.
    bool openDesignFile(const QString &fileName);
    // Saves the window's design to the file; false, with the fault box, when it failed.
    bool saveDesignFile(const QString &fileName);

    void setDialogs(DesignFileDialogs dialogs) { m_dialogs = std::move(dialogs); }
    void addExtra(DesignFileExtra extra) { m_extras.push_back(std::move(extra)); }

    QAction *openAction() const { return m_open; }
    QAction *saveAction() const { return m_save; }
    QAction *saveAsAction() const { return m_saveAs; }

public slots:
    void openDesign();
    void saveDesign();
    void saveDesignAs();

private:
    void fileNameChanged(const QString &fileName);

    TFtav &m_window;
    const DesignState &m_state;
    DesignFileDialogs m_dialogs;
    std::vector<DesignFileExtra> m_extras;
    QAction *m_open;
    QAction *m_save;
    QAction *m_saveAs;
    QString m_fileName;
    QString m_folder; // where the dialogs open
    DesignFile m_savedInputs; // as last saved or opened
};
