// SPDX-License-Identifier: GPL-3.0-or-later
// DriveDialog: the burst of a bridge-driven transformer-coupled network, its ring-down and the
// solves of tav4 drive, in a non-modal dialog that takes the network of a transformer design
// on screen.
#pragma once

#include "designkinds.h"
#include "designstate.h"
#include "driveanalysis.h"

#include <QDialog>

#include <optional>

class DrivePlot;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class DriveDialog : public QDialog
{
    Q_OBJECT

public:
    DriveDialog(const DesignState &state, QWidget *parent = nullptr);

    // The design on screen while its results belong to the inputs, or none. A transformer
    // design's network fills the network's fields and the burst is computed at once; the
    // other designs leave the fields as they are.
    void follow(std::optional<DesignKind> design);

    // The analysis on screen, none before the first or after a refusal.
    const std::optional<DriveAnalysis> &analysis() const { return m_analysis; }

    QLineEdit *C1, *L1, *L2, *C2, *k12;
    QLineEdit *bus;
    QComboBox *bridge; // full, half
    QComboBox *endKind; // half cycles, on-time
    QLineEdit *endValue;
    QLineEdit *overCurrent, *lead, *startFrequency, *startHalfCycles, *qcw;
    QComboBox *primaryKind, *secondaryKind; // Q or R
    QLineEdit *primaryLoss, *secondaryLoss, *load, *streamer;
    QLineEdit *ringdown, *breakout, *bps;
    QLineEdit *targetCurrent;
    QPushButton *computeButton, *tapButton, *onTimeButton, *designButton;
    QPushButton *tableButton, *netlistButton;
    QLabel *designLabel, *summaryLabel, *readoutLabel, *statusLabel;
    DrivePlot *plot;
    QTableWidget *halfCycleTable, *stressTable;

public slots:
    void compute();
    void solveTap(); // the tap into L1, then computes
    void solveOnTime(); // the on-time for the target current into the end, then computes
    void useDesign(); // the transformer design's network into the fields, then computes

private:
    void createInputs();
    void createResults();
    void createLayout();
    QWidget *networkGroup();
    QWidget *bridgeGroup();
    QWidget *afterGroup();
    DriveRequest readRequest() const; // throws DriveError naming the field
    void run(const DriveRequest &request);
    void showAnalysis(const DriveAnalysis &analysis);
    void showReadout(double t);
    void showStatus(const QString &text, bool error = false);
    void exportTo(const QString &caption, const QString &fileName, const QString &filter,
                  std::string (*bytes)(const DriveAnalysis &));

    const DesignState &m_state;
    std::optional<DesignKind> m_design;
    std::optional<DriveAnalysis> m_analysis;
};
