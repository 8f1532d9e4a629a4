// SPDX-License-Identifier: GPL-3.0-or-later
// The exports of the File menu: netlist, waveforms as CSV, plot picture and report.
#pragma once

#include "designkinds.h"

#include <QList>
#include <QObject>

#include <optional>

class QAction;
class TFtav;

// Each export writes the last completed design (the state that Plot draws) through a
// temporary file renamed into place; a failure keeps the earlier file and shows the fault
// box. The actions follow the design on screen, so they are enabled exactly while Plot is;
// the plot picture is saved by whoever follows plotSaveRequested (the waveform window).
class ExportActions : public QObject
{
    Q_OBJECT

public:
    explicit ExportActions(TFtav &window);

    // In menu order: Export netlist, Export waveforms as CSV, Save plot as SVG/PNG, Save report.
    QList<QAction *> actions() const { return m_actions; }

    void exportNetlist();
    void exportWaveforms();
    void savePlot();
    void saveReport();

    // The design on screen while its results belong to the inputs; none disables the actions.
    void follow(std::optional<DesignKind> design);

signals:
    // Save plot as SVG/PNG was chosen.
    void plotSaveRequested();

private:
    QAction *addAction(const char *name, const QString &text, void (ExportActions::*run)());
    QString proposedName(const char *suffix) const;

    TFtav &m_window;
    QList<QAction *> m_actions;
};
