// SPDX-License-Identifier: GPL-3.0-or-later
// LossesDialog: Tools > "Losses and quench…": the energy the design on screen delivers with
// the losses of the design, the instants to quench it and the quality it needs.
#pragma once

#include "lossanalysis.h"
#include "lossinverse.h"
#include "tooldialog.h"

#include <optional>

class LossFields;
class LossPlot;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

class LossesDialog : public ToolDialog
{
    Q_OBJECT

public:
    static constexpr ToolFacts facts { u"&Losses and quench\u2026", "LossesAction", "LossesDialog",
                                       u"Losses and quench", ToolNeeds::CompletedDesign };

    explicit LossesDialog(const ToolContext &context);

    LossFields *lossFields;
    QSpinBox *halfcycles; // 0: all peaks
    QLineEdit *targetValue; // a share, empty: no inverse questions
    QLabel *summaryLabel;
    QLabel *quenchLabel; // what a quench leaves and what C1 holds then
    QLabel *inverseLabel;
    QLabel *readoutLabel;
    LossPlot *plot;
    QTableWidget *peaksTable;
    QTableWidget *zerosTable;
    QTableWidget *modesTable;

protected:
    void compute() override;
    void clearResults() override;

private:
    void createInputs();
    void createResults();
    void createLayout();
    void showAnalysis(const LossyNetwork &network, const LossAnalysis &analysis);
    void showQuench(const LossyNetwork &network, const LossAnalysis &analysis);
    void showInverse(const std::optional<InverseAnswers> &answers);
    void showReadout(double t);

    std::optional<LossyNetwork> m_network; // of the analysis on screen
};
