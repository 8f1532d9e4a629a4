// SPDX-License-Identifier: GPL-3.0-or-later
// PartsDialog: the real-parts analyses of the last completed design, in a non-modal dialog.
#pragma once

#include "designkinds.h"
#include "montecarlo.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

class EfficiencyHistogram;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

// Run computes the sensitivity, the worst case and the standard values at once and starts
// the Monte Carlo on worker threads; a timer on the user-interface thread follows its
// progress and shows its result, so the worker threads never touch a widget. Cancel stops
// the samples within one block of them.
class PartsDialog : public QDialog
{
    Q_OBJECT

public:
    PartsDialog(const DesignState &state, QWidget *parent = nullptr);
    ~PartsDialog() override; // cancels a running Monte Carlo and waits for its threads

    // The design the state holds, or none while Plot is disabled (Run is disabled then).
    void setDesign(std::optional<DesignKind> kind);
    bool monteCarloRunning() const { return bool(m_control); }

    // By Element: the tolerance inputs in percent.
    std::array<QDoubleSpinBox *, 6> tolerances {};
    QComboBox *series;
    QComboBox *distribution;
    QSpinBox *samples;
    QSpinBox *seed;
    QLineEdit *lossQ1; // quality factors of the coils; empty: lossless
    QLineEdit *lossQ2;
    QPushButton *runButton;
    QPushButton *cancelButton;
    QProgressBar *progress;
    QLabel *designLabel;
    QLabel *statusLabel;
    QTabWidget *tabs;
    QTableWidget *sensitivityTable;
    QLabel *worstCaseLabel;
    QLabel *monteCarloLabel;
    EfficiencyHistogram *histogram;
    QTableWidget *standardTable;
    QLabel *standardLabel;

public slots:
    void run();
    void cancel();

signals:
    // The Monte Carlo of a run ended: its result shown, or cancelled.
    void monteCarloEnded();

private:
    void poll();
    void showStatus(const QString &text, bool error = false);
    void updateControls();

    const DesignState &m_state;
    std::optional<DesignKind> m_kind;
    // The running Monte Carlo; the worker writes m_result or m_failure, then m_workerDone.
    std::unique_ptr<MonteCarloControl> m_control;
    std::optional<MonteCarloResult> m_result;
    std::exception_ptr m_failure;
    std::atomic<bool> m_workerDone { false };
    std::jthread m_worker;
    MonteCarloSettings m_settings;
    QTimer m_poll;
    QElapsedTimer m_clock;
};
