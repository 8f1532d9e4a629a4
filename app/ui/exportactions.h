// SPDX-License-Identifier: GPL-3.0-or-later
// The exports of the File menu: netlist, waveforms as CSV, plot picture and report.
#pragma once

#include <QList>
#include <QObject>

class QAction;
class TFtav;

// Each export writes the last completed design (the state that Plot draws) through a
// temporary file renamed into place; a failure keeps the earlier file and shows the fault
// box. The actions, and Ctrl+S of the waveform window, are enabled exactly while Plot is.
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

    // Follows Plot's state; called when the waveform window is attached, too.
    void followPlotButton();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addAction(const char *name, const QString &text, void (ExportActions::*run)());
    QString proposedName(const char *suffix) const;

    TFtav &m_window;
    QList<QAction *> m_actions;
};
