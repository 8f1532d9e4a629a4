// SPDX-License-Identifier: GPL-3.0-or-later
// DriveDialog: Tools > "Driven burst…": the burst of a bridge-driven transformer-coupled
// network, its ring-down and the solves of tav4 drive, on the network of its fields, which a
// transformer design on screen fills, with the losses of the design.
#pragma once

#include "driveanalysis.h"
#include "quantitytext.h"
#include "tooldialog.h"

#include <optional>
#include <string>

class DrivePlot;
class LossFields;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// Every input is a strict number text with its quantity's unit; an empty optional one leaves
// it out. The burst is computed again at each change of an input or of the losses.
class DriveDialog : public ToolDialog
{
    Q_OBJECT

public:
    static constexpr ToolFacts facts { u"&Driven burst\u2026", "DriveAction", "DriveDialog",
                                       u"Driven burst", ToolNeeds::Nothing };

    explicit DriveDialog(const ToolContext &context);

    // The analysis on screen, none before the first or after a refusal.
    const std::optional<DriveAnalysis> &analysis() const { return m_analysis; }

    QLineEdit *C1, *L1, *L2, *C2, *k12;
    LossFields *lossFields;
    QLineEdit *bus;
    QComboBox *bridge; // full, half
    QComboBox *endKind; // half cycles, on-time
    QLineEdit *endValue;
    QLineEdit *overCurrent, *lead, *startFrequency, *startHalfCycles, *qcw;
    QLineEdit *ringdown, *breakout, *bps;
    QLineEdit *targetCurrent;
    QPushButton *tapButton, *onTimeButton, *fromDesignButton;
    QPushButton *tableButton, *netlistButton;
    QLabel *summaryLabel, *readoutLabel;
    DrivePlot *plot;
    QTableWidget *halfCycleTable, *stressTable;

public slots:
    void solveTap(); // the tap into L1, then computes
    void solveOnTime(); // the on-time for the target current into the end, then computes
    void useDesign(); // the transformer design's network into the fields, then computes

protected:
    void compute() override;
    void clearResults() override;
    void designFollowed(std::optional<DesignKind> design) override;

private:
    QWidget *networkGroup();
    QWidget *bridgeGroup();
    QWidget *afterGroup();
    void createButtons();
    void createResults();
    void fillFromDesign(); // the transformer design's network into the fields
    QLineEdit *field(const QString &name, Quantity quantity, const QString &text,
                     const QString &placeholder = {});
    DriveRequest readRequest() const; // throws what refuses an input
    DriveAnalysis run(const DriveRequest &request) const;
    void showAnalysis(const DriveAnalysis &analysis);
    void showReadout(double t);
    void solved(const DriveAnalysis &analysis, QLineEdit *field, long double value);
    void exportTo(const QString &caption, const QString &fileName, const QString &filter,
                  std::string (*bytes)(const DriveAnalysis &));

    std::optional<DriveAnalysis> m_analysis;
    std::string m_solved; // what the last solve found, shown with the burst it wrote
};
