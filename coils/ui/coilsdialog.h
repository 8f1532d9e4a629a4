// SPDX-License-Identifier: GPL-3.0-or-later
// CoilsDialog: Tools > "Coils…": the secondary, its top load and the primary as wound, drawn
// to scale, with their L, C, f, k and Q; their L2 and C2 for the main window, and the primary
// fitted to the last completed transformer-coupled design.
#pragma once

#include "coilset.h"
#include "designfile.h"
#include "tooldialog.h"

#include <optional>

class CoilSideView;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// Every edit recomputes at once (within a frame for typical coils); an input that cannot be
// used is named in the status line and the figures are cleared. Fit needs a transformer-coupled
// design on screen.
class CoilsDialog : public ToolDialog
{
    Q_OBJECT

public:
    static constexpr ToolFacts facts { u"C&oils\u2026", "CoilsAction", "CoilsDialog", u"Coils",
                                       ToolNeeds::Nothing };

    explicit CoilsDialog(const ToolContext &context);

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
    QLabel *fitLabel = nullptr; // the outcome of the last fit while the inputs are as it left them
    QPushButton *useButton = nullptr;
    QPushButton *fitButton = nullptr; // made last: the inputs' changes wait for it
    CoilSideView *sideView = nullptr;

protected:
    void compute() override;
    void clearResults() override;

private:
    void createSecondaryInputs(QFormLayout *form);
    void createTopLoadInputs(QFormLayout *form);
    void createPrimaryInputs(QFormLayout *form);
    void createButtons();
    QLineEdit *addInput(QFormLayout *form, const char *name, const QString &label,
                        const char *text);
    CoilSet readCoilSet() const;
    void showFigures(const CoilFigures &f);
    void useElements();
    void fitPrimary();

    std::optional<CoilFigures> m_figures;
};
