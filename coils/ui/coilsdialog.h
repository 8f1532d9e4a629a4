// SPDX-License-Identifier: GPL-3.0-or-later
// CoilsDialog: Tools > "Coils…": the secondary, its top load and the primary as wound, drawn
// to scale, with their L, C, f, k and Q; their L2 and C2 for the main window, and the primary
// fitted to the last completed transformer-coupled design.
#pragma once

#include "coilset.h"
#include "designfile.h"
#include "designkinds.h"
#include "designstate.h"

#include <QDialog>

#include <functional>
#include <optional>

class CoilSideView;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// Every edit recomputes at once (within a frame for typical coils); an input that cannot be
// used is named in the status line and the figures are cleared.
class CoilsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CoilsDialog(const DesignState &state, QWidget *parent = nullptr);

    // The design on screen while its results belong to the inputs; Fit needs a transformer.
    void setDesign(std::optional<DesignKind> kind);
    // The main window's inputs, for the nearest mode a primary reaches when the design's
    // k12 is out of its reach.
    void setDesignInputs(std::function<InputTexts()> inputs) { m_designInputs = std::move(inputs); }
    // The inputs as a design file holds them, and back; a key left out keeps its input, a
    // kind that has no name keeps its choice.
    CoilTexts inputTexts() const;
    void setInputTexts(const CoilTexts &texts);
    // The figures of the inputs now; empty when they cannot be built.
    const std::optional<CoilFigures> &figures() const { return m_figures; }

    QLineEdit *secondaryDiameter = nullptr;
    QLineEdit *secondaryTurns = nullptr;
    QLineEdit *secondaryLength = nullptr;
    QLineEdit *secondaryWire = nullptr;
    QLineEdit *secondaryBase = nullptr;
    QComboBox *topLoadKind = nullptr;
    QLineEdit *topLoadDiameter = nullptr;
    QLineEdit *topLoadTube = nullptr;
    QLineEdit *topLoadGap = nullptr;
    QComboBox *primaryKind = nullptr;
    QLineEdit *primaryInnerDiameter = nullptr;
    QLineEdit *primaryTurns = nullptr;
    QLineEdit *primaryPitch = nullptr;
    QLineEdit *primaryWire = nullptr;
    QLineEdit *primaryAngle = nullptr;
    QLineEdit *primaryHeight = nullptr;
    QLabel *resultsLabel = nullptr;
    QLabel *statusLabel = nullptr;
    QPushButton *useButton = nullptr;
    QPushButton *fitButton = nullptr; // made last: the inputs' changes wait for it
    CoilSideView *sideView = nullptr;

signals:
    // L2 and C2 as number texts, for the main window's inputs.
    void elementsChosen(const QString &L2, const QString &C2);

private:
    void createSecondaryInputs(QFormLayout *form);
    void createTopLoadInputs(QFormLayout *form);
    void createPrimaryInputs(QFormLayout *form);
    void createButtons();
    QLineEdit *addInput(QFormLayout *form, const char *name, const QString &label,
                        const char *text);
    CoilSet readCoilSet() const;
    void recompute();
    void showFigures(const CoilFigures &f);
    void useElements();
    void fitPrimary();

    const DesignState &m_state;
    std::optional<DesignKind> m_design;
    std::function<InputTexts()> m_designInputs;
    std::optional<CoilFigures> m_figures;
};
