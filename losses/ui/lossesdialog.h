// SPDX-License-Identifier: GPL-3.0-or-later
// LossesDialog: the energy the last completed design delivers with lossy coils and a load,
// the instants to quench it and the quality it needs, in a non-modal dialog.
#pragma once

#include "designfile.h"
#include "designkinds.h"
#include "designstate.h"
#include "lossanalysis.h"
#include "lossinverse.h"

#include <QDialog>

#include <optional>

class LossPlot;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

class LossesDialog : public QDialog
{
    Q_OBJECT

public:
    LossesDialog(const DesignState &state, QWidget *parent = nullptr);

    // The design the state holds, or none while Plot is disabled (Analyse is disabled then).
    // A new design is analysed at once with the inputs on screen.
    void setDesign(std::optional<DesignKind> kind);

    // The loss fields as texts of a design file (the streamers in farads: "5" pF is "5p"); an
    // empty field is none. Setting them fills the fields and the R or Q choices, and analyses
    // nothing: the design of a file opened waits for its run.
    LossTexts lossTexts() const;
    void setLossTexts(const LossTexts &texts);

    QComboBox *primaryKind; // "Q1" or "R1 (Ω)"
    QLineEdit *primaryValue;
    QComboBox *secondaryKind;
    QLineEdit *secondaryValue;
    QLineEdit *loadValue; // ohms, empty: none
    QLineEdit *streamerValue; // pF
    QSpinBox *halfcycles; // 0: all peaks
    QLineEdit *targetValue; // a share, empty: no inverse questions
    QPushButton *analyseButton;
    QLabel *designLabel;
    QLabel *statusLabel;
    QLabel *summaryLabel;
    QLabel *inverseLabel;
    QLabel *readoutLabel;
    LossPlot *plot;
    QTableWidget *peaksTable;
    QTableWidget *zerosTable;
    QTableWidget *modesTable;

public slots:
    void analyse();

private:
    void createInputs();
    void createResults();
    void createLayout();
    LossInputs readInputs() const; // throws LossInputError naming the field
    void showAnalysis(const LossyNetwork &network, const LossAnalysis &analysis);
    void showInverse(const std::optional<InverseAnswers> &answers);
    void showReadout(double t);
    void showStatus(const QString &text, bool error = false);

    const DesignState &m_state;
    std::optional<DesignKind> m_kind;
    std::optional<LossyNetwork> m_network; // of the analysis on screen
};
