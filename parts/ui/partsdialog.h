// SPDX-License-Identifier: GPL-3.0-or-later
// PartsDialog: the real-parts analyses of the last completed design, in a non-modal dialog.
#pragma once

#include "montecarlo.h"
#include "tooldialog.h"

#include <QElapsedTimer>
#include <QTimer>

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class EfficiencyHistogram;
class LossFields;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
struct RealNetwork;
struct SensitivityRow;
struct StandardValues;
struct WorstCase;

// Every change of the design or the inputs computes the sensitivity, the worst case and the
// standard values at once and starts the Monte Carlo anew on worker threads (the run before
// cancelled); a timer on the user-interface thread follows its progress and shows its result,
// so the worker threads never touch a widget. Cancel stops the samples within one block of
// them; Run starts them again.
class PartsDialog : public ToolDialog
{
    Q_OBJECT

public:
    static constexpr ToolFacts facts { u"&Real parts\u2026", "RealPartsAction", "PartsDialog",
                                       u"Real parts", ToolNeeds::CompletedDesign };

    explicit PartsDialog(const ToolContext &context);
    ~PartsDialog() override; // cancels a running Monte Carlo and waits for its threads

    bool monteCarloRunning() const { return bool(m_control); }

    // By Element: the tolerance inputs in percent.
    std::array<QDoubleSpinBox *, 6> tolerances {};
    QComboBox *series;
    QComboBox *distribution;
    QSpinBox *samples;
    QSpinBox *seed;
    LossFields *lossFields;
    QPushButton *runButton;
    QPushButton *cancelButton;
    QProgressBar *progress;
    QTabWidget *tabs;
    QTableWidget *sensitivityTable;
    QLabel *designedLabel; // the efficiency of the design as given, with its losses
    QLabel *worstCaseLabel;
    QLabel *monteCarloLabel;
    EfficiencyHistogram *histogram;
    QTableWidget *standardTable;
    QLabel *standardLabel;

public slots:
    void cancel();

protected:
    void compute() override;
    void clearResults() override;

private:
    QGroupBox *createTolerances();
    QFormLayout *createSettings();
    QHBoxLayout *createRunRow();
    void createResultTabs();

    MonteCarloSettings chosenSettings() const;
    void showSensitivity(const std::vector<SensitivityRow> &rows);
    void showWorstCase(const RealNetwork &network, const Tolerances &tolerances,
                       const WorstCase &worst);
    void showStandardValues(const StandardValues &standard);
    void startMonteCarlo(const RealNetwork &network, const MonteCarloSettings &settings);

    void stopMonteCarlo();
    void poll();
    void showMonteCarloStatus(const QString &text);
    void updateControls();

    QString m_lossesUsed; // the status line's start: the losses of the figures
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
