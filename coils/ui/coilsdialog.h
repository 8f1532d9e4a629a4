// SPDX-License-Identifier: GPL-3.0-or-later
// CoilsDialog: Tools > "Coils…": the secondary, its top load and the primary as wound, drawn
// to scale, with their L, C, f, k and Q and the secondary in place with its voltage profile;
// their L2 and C2 for the main window, and the primary fitted to the transformer-coupled design
// with this secondary.
#pragma once

#include "coilset.h"
#include "designfile.h"
#include "tooldialog.h"

#include <optional>

class CoilSideView;
class InPlaceWorker;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// Every edit recomputes the lumped figures at once (within a frame for typical coils) and the
// secondary in place on a worker thread, its figures and profile from before the edit marked
// pending until the new ones come; an input that cannot be used is named in the status line
// and the figures are cleared. Fit needs a transformer-coupled design on screen; it designs it
// with the main window's inputs and this secondary.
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
    // The secondary in place: of the inputs now unless pending; empty before the first answer
    // or when it cannot be computed.
    const std::optional<InPlaceFigures> &inPlaceFigures() const { return m_inPlace; }
    bool inPlacePending() const;

    QLineEdit *secondaryDiameter = nullptr;
    QLineEdit *secondaryTurns = nullptr;
    QLineEdit *secondaryLength = nullptr;
    QLineEdit *secondaryWire = nullptr;
    QLineEdit *secondaryBase = nullptr;
    QCheckBox *inPlaceBox = nullptr; // L2 and C2 of the secondary in place, for Use and Fit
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
    QLabel *inPlaceLabel = nullptr;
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
    void showFigures();
    void showInPlace();
    void updateButtons();
    // The secondary that Use and Fit take: in place or lumped, as chosen.
    SecondaryForDesign chosenSecondary(const CoilSet &set) const;
    void useElements();
    void fitPrimary();

    std::optional<CoilFigures> m_figures;
    CoilSet m_set; // of the figures
    InPlaceWorker *m_worker = nullptr;
    std::optional<InPlaceFigures> m_inPlace;
    QString m_inPlaceRefusal; // why the secondary cannot be computed in place
};
