// SPDX-License-Identifier: GPL-3.0-or-later
#include "partsdialog.h"

#include "designlosses.h"
#include "efficiency.h"
#include "efficiencyhistogram.h"
#include "figuretext.h"
#include "lossfields.h"
#include "lossyefficiency.h"
#include "partserror.h"
#include "partsreport.h"
#include "partstext.h"
#include "quantityfield.h"
#include "resulttable.h"
#include "sensitivity.h"
#include "standardvalues.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Takes the bytes as UTF-8, which is what fromStdString() expects, so signs outside ASCII in the
// report texts arrive intact.
QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

QString shownTime(double value)
{
    return text(timeText(value));
}

// Puts a line break between the lines and none after the last; an empty vector gives an empty
// string, which leaves a label blank.
QString lines(const std::vector<std::string> &utf8)
{
    QStringList joined;
    for (const std::string &line : utf8)
        joined << text(line);
    return joined.join(u'\n');
}

} // namespace

// The create functions fill the widget pointers, so they run before the layouts, the connections
// and updateControls() that use them. Widgets made without a parent become children of the dialog
// when their layout is installed on it, which also settles who deletes them.
PartsDialog::PartsDialog(const ToolContext &context)
    : ToolDialog(context, facts)
{
    // Top to bottom, as the dialog shows them.
    QGroupBox *toleranceBox = createTolerances();
    QFormLayout *settingsForm = createSettings();
    lossFields = new LossFields(losses());
    QHBoxLayout *runRow = createRunRow();
    createResultTabs();

    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(toleranceBox);
    left->addWidget(lossFields);
    top->addLayout(left, 1);
    top->addLayout(settingsForm);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(designLabel);
    layout->addLayout(top);
    layout->addLayout(runRow);
    layout->addWidget(statusLabel);
    layout->addWidget(tabs, 1);

    connect(runButton, &QPushButton::clicked, this, &PartsDialog::refresh);
    connect(cancelButton, &QPushButton::clicked, this, &PartsDialog::cancel);
    // A change of the losses arrives through the DesignLosses object, so it refreshes the figures
    // whichever part of the program made it.
    connect(&losses(), &DesignLosses::changed, this, &PartsDialog::refresh);
    // 50 ms moves the progress bar about 20 times a second. The timer stands still until
    // startMonteCarlo() starts it, and stops when a run is finished or stopped.
    m_poll.setInterval(50);
    connect(&m_poll, &QTimer::timeout, this, &PartsDialog::poll);
    resize(680, 720);
    updateControls();
}

// Makes one spin box per element and files it in `tolerances` under the element's enum value, so
// the values in fourthOrderElements have to stay below the array's size of 6.
QGroupBox *PartsDialog::createTolerances()
{
    auto *toleranceBox = new QGroupBox(u"Tolerances (\u00b1 %)"_s);
    auto *toleranceGrid = new QGridLayout(toleranceBox);
    const Tolerances defaults;
    for (const Element element : fourthOrderElements) {
        auto *spin = new QDoubleSpinBox;
        const QString name = QString::fromLatin1(elementName(element));
        spin->setObjectName(u"Tol"_s + name);
        spin->setAccessibleName(u"Tolerance of "_s + name);
        // The inputs are in percent while Tolerances holds fractions: largestTolerance 0.5 gives
        // an upper end of 50 %, and a default of 0.05 shows as 5.00 %. The range alone doesn't
        // settle k12, whose coupling limit depends on the network.
        spin->setRange(0, 100 * largestTolerance);
        spin->setDecimals(2);
        spin->setSingleStep(0.5);
        spin->setSuffix(u" %"_s);
        spin->setValue(100 * defaults.of(element));
        // Connected after setValue(), so that filling in the defaults does not ask for a refresh
        // while the dialog is still being built.
        connect(spin, &QDoubleSpinBox::valueChanged, this, &PartsDialog::refresh);
        tolerances[size_t(element)] = spin;
        auto *label = new QLabel(name);
        label->setBuddy(spin);
        const int index = int(element);
        // Three elements to a row, each taking a label column and a field column: index 4 lands in
        // row 1 with its label in column 2 and its spin box in column 3.
        toleranceGrid->addWidget(label, index / 3, 2 * (index % 3));
        toleranceGrid->addWidget(spin, index / 3, 2 * (index % 3) + 1);
    }

    return toleranceBox;
}

QFormLayout *PartsDialog::createSettings()
{
    series = new QComboBox;
    series->setObjectName(u"Series"_s);
    for (const ESeries each :
         { ESeries::E6, ESeries::E12, ESeries::E24, ESeries::E48, ESeries::E96 })
        series->addItem(QString::fromLatin1(seriesName(each)), int(each));
    // Here the enumerator serves as a list position, so the series must be added in the order and
    // numbering of ESeries. compute() reads the item's data instead, which does not depend on the
    // position.
    series->setCurrentIndex(int(ESeries::E24));
    distribution = new QComboBox;
    distribution->setObjectName(u"Distribution"_s);
    distribution->addItem(u"Uniform within the tolerance"_s, int(Distribution::Uniform));
    distribution->addItem(u"Normal, tolerance at 3 \u03c3"_s, int(Distribution::Normal));
    samples = new QSpinBox;
    samples->setObjectName(u"Samples"_s);
    samples->setRange(1, int(largestSampleCount));
    samples->setGroupSeparatorShown(true);
    samples->setValue(10000);
    seed = new QSpinBox;
    seed->setObjectName(u"Seed"_s);
    // QSpinBox holds an int, which sets the upper end; the lower end of 0 keeps the later cast to
    // uint64_t from wrapping.
    seed->setRange(0, std::numeric_limits<int>::max());
    seed->setValue(1);
    auto *settingsForm = new QFormLayout;
    settingsForm->addRow(u"&Series:"_s, series);
    settingsForm->addRow(u"&Distribution:"_s, distribution);
    settingsForm->addRow(u"Sa&mples:"_s, samples);
    settingsForm->addRow(u"S&eed:"_s, seed);
    // The accessible names come from the labels that addRow() made, so the rows must exist first.
    // "Sa&mples:" loses its mnemonic sign and then its last character, giving "Samples"; a label
    // without the closing colon would lose a letter.
    for (QWidget *field : { static_cast<QWidget *>(series), static_cast<QWidget *>(distribution),
                            static_cast<QWidget *>(samples), static_cast<QWidget *>(seed) })
        field->setAccessibleName(qobject_cast<QLabel *>(settingsForm->labelForField(field))
                                     ->text()
                                     .remove('&')
                                     .chopped(1));
    // As with the tolerances, these connections wait until the defaults are set.
    for (QComboBox *box : { series, distribution })
        connect(box, &QComboBox::currentIndexChanged, this, &PartsDialog::refresh);
    for (QSpinBox *box : { samples, seed })
        connect(box, &QSpinBox::valueChanged, this, &PartsDialog::refresh);

    return settingsForm;
}

QHBoxLayout *PartsDialog::createRunRow()
{
    runButton = new QPushButton(u"&Run again"_s);
    runButton->setObjectName(u"RunButton"_s);
    runButton->setToolTip(u"The figures follow every change; Run again runs a cancelled Monte "
                          "Carlo once more"_s);
    cancelButton = new QPushButton(u"&Cancel"_s);
    cancelButton->setObjectName(u"CancelButton"_s);
    progress = new QProgressBar;
    progress->setObjectName(u"Progress"_s);
    progress->setAccessibleName(u"Monte Carlo progress"_s);
    auto *runRow = new QHBoxLayout;
    runRow->addWidget(runButton);
    runRow->addWidget(progress, 1);
    runRow->addWidget(cancelButton);

    return runRow;
}

void PartsDialog::createResultTabs()
{
    sensitivityTable = resultTable(u"SensitivityTable"_s,
                                   { u"Element"_s, u"Change"_s, u"Efficiency"_s, u"Time"_s });
    // Rows in the order of the analysis until a header is clicked.
    sensitivityTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Switching sorting on sorts at once by the header's current indicator, so the indicator has
    // to be cleared before this call.
    sensitivityTable->setSortingEnabled(true);
    designedLabel = new QLabel;
    designedLabel->setObjectName(u"DesignedLabel"_s);
    designedLabel->setWordWrap(true);
    worstCaseLabel = new QLabel;
    worstCaseLabel->setObjectName(u"WorstCaseLabel"_s);
    worstCaseLabel->setWordWrap(true);
    auto *sensitivityPage = new QWidget;
    auto *sensitivityLayout = new QVBoxLayout(sensitivityPage);
    sensitivityLayout->addWidget(designedLabel);
    sensitivityLayout->addWidget(sensitivityTable);
    sensitivityLayout->addWidget(worstCaseLabel);

    monteCarloLabel = new QLabel;
    monteCarloLabel->setObjectName(u"MonteCarloLabel"_s);
    monteCarloLabel->setWordWrap(true);
    histogram = new EfficiencyHistogram;
    auto *monteCarloPage = new QWidget;
    auto *monteCarloLayout = new QVBoxLayout(monteCarloPage);
    monteCarloLayout->addWidget(monteCarloLabel);
    monteCarloLayout->addWidget(histogram, 1);

    standardTable = resultTable(u"StandardTable"_s,
                                { u"Element"_s, u"Design"_s, u"Lower"_s, u"Upper"_s, u"Chosen"_s });
    standardLabel = new QLabel;
    standardLabel->setObjectName(u"StandardLabel"_s);
    standardLabel->setWordWrap(true);
    auto *standardPage = new QWidget;
    auto *standardLayout = new QVBoxLayout(standardPage);
    standardLayout->addWidget(standardTable);
    standardLayout->addWidget(standardLabel);

    tabs = new QTabWidget;
    tabs->setObjectName(u"ResultTabs"_s);
    tabs->addTab(sensitivityPage, u"Sensitivity"_s);
    tabs->addTab(monteCarloPage, u"Monte Carlo"_s);
    tabs->addTab(standardPage, u"Standard values"_s);
}

// The jthread member would join by itself, but its stop request does not reach the worker
// function, which takes no stop token. Setting the cancel flag first spares the wait for the
// remaining samples.
PartsDialog::~PartsDialog()
{
    stopMonteCarlo();
}

// m_control doubles as the sign that a run exists, so this must be called after it is set or reset
// for the buttons to match.
void PartsDialog::updateControls()
{
    runButton->setEnabled(design() && !m_control);
    cancelButton->setEnabled(bool(m_control));
}

void PartsDialog::showMonteCarloStatus(const QString &text)
{
    showStatus(m_lossesUsed + u" "_s + text);
}

// The run is stopped before anything is emptied, so a late result can't fill the cleared labels
// and chart again.
void PartsDialog::clearResults()
{
    stopMonteCarlo();
    sensitivityTable->setRowCount(0);
    standardTable->setRowCount(0);
    for (QLabel *label : { designedLabel, worstCaseLabel, monteCarloLabel, standardLabel })
        label->clear();
    histogram->setSamples({});
    progress->setValue(0);
    updateControls();
}

// Needs a design, as design() is dereferenced unchecked. The analyses go into local variables
// before clearResults(), so an exception from one of them leaves the tables and labels as they
// were.
void PartsDialog::compute()
{
    stopMonteCarlo();
    RealNetwork network = networkFromDesign(*design(), state());
    const LossInputs lossInputs = losses().inputs();
    // The losses go into the network before any analysis, since all of them, the Monte Carlo
    // included, take their losses from this one object.
    network.losses = realLosses(network, lossInputs);
    const std::vector<Element> present = elementsOf(network);
    // Elements that this kind of network lacks get their tolerance input disabled; it keeps its
    // value for a later design that has them.
    for (const Element element : fourthOrderElements)
        tolerances[size_t(element)]->setEnabled(std::find(present.begin(), present.end(), element)
                                                != present.end());
    const MonteCarloSettings settings = chosenSettings();
    checkMonteCarloSettings(network, settings);
    const TransferEfficiency designed = transferEfficiency(network);
    const std::vector<SensitivityRow> rows = sensitivity(network);
    const WorstCase worst = worstCase(network, settings.tolerances);
    const StandardValues standard = standardValues(network, ESeries(series->currentData().toInt()));
    clearResults();
    designedLabel->setText(
        u"The design as given: %1 at %2; each element alone changes it as "
        "below."_s.arg(text(shareText(designed.efficiency)), shownTime(designed.time)));
    showSensitivity(rows);
    showWorstCase(network, settings.tolerances, worst);
    showStandardValues(standard);
    // Set before startMonteCarlo(), whose first status message already begins with this text.
    m_lossesUsed = lossesUsedLine(lossyNetwork(*design(), state(), lossInputs));
    startMonteCarlo(network, settings);
}

// Turns percent back into fractions, 5.00 to 0.05. Elements outside fourthOrderElements keep the
// defaults of Tolerances, and the ranges of the spin boxes keep samples at 1 or more.
MonteCarloSettings PartsDialog::chosenSettings() const
{
    MonteCarloSettings settings;
    for (const Element element : fourthOrderElements)
        settings.tolerances.of(element) = tolerances[size_t(element)]->value() / 100;
    settings.distribution = Distribution(distribution->currentData().toInt());
    settings.samples = size_t(samples->value());
    settings.seed = uint64_t(seed->value());
    return settings;
}

void PartsDialog::showSensitivity(const std::vector<SensitivityRow> &rows)
{
    // The :: is needed because the member table of the same name hides the free function.
    fillResultTable(sensitivityTable, ::sensitivityTable(rows));
}

void PartsDialog::showWorstCase(const RealNetwork &network, const Tolerances &tolerances,
                                const WorstCase &worst)
{
    worstCaseLabel->setText(lines(worstCaseLines(network, tolerances, worst)));
}

void PartsDialog::showStandardValues(const StandardValues &standard)
{
    fillResultTable(standardTable, standardValueTable(standard));
    standardLabel->setText(lines(standardValueAnswerLines(standard)));
}

// No run may be active here: replacing m_control would free the object an earlier worker still
// uses. compute() sees to that through stopMonteCarlo().
void PartsDialog::startMonteCarlo(const RealNetwork &network, const MonteCarloSettings &settings)
{
    m_settings = settings;
    m_control = std::make_unique<MonteCarloControl>();
    // The outcome of the last run is wiped before the thread starts, because the worker writes
    // these members without a lock.
    m_result.reset();
    m_failure = nullptr;
    m_workerDone = false;
    progress->setRange(0, int(settings.samples));
    progress->setValue(0);
    showMonteCarloStatus(u"Monte Carlo running\u2026"_s);
    m_clock.start();
    MonteCarloControl *control = m_control.get();
    // The network and settings are captured by copy, as compute()'s own are gone long before the
    // run ends. `control` can be a plain pointer because m_control is reset only after the worker
    // has been joined.
    m_worker = std::jthread([this, network, settings, control] {
        try {
            m_result = monteCarlo(network, settings, 0, control);
        } catch (...) {
            // An exception leaving the thread function would end the program, so it is kept for
            // poll() to rethrow on the user-interface thread.
            m_failure = std::current_exception();
        }
        // Written last: once poll() reads true from this atomic, the result or the failure written
        // before it is complete and visible to that thread.
        m_workerDone = true;
        // The result shows at once rather than at the next tick; the destructor joins this
        // thread before the dialog goes, so `this` is still there.
        QMetaObject::invokeMethod(
            this, [this] { poll(); }, Qt::QueuedConnection);
    });
    m_poll.start();
    updateControls();
}

// Only raises the flag and returns. The run counts as active until the worker ends and poll()
// finds neither a result nor a failure; a run that completes first still shows its result.
void PartsDialog::cancel()
{
    if (m_control)
        m_control->cancel = true;
}

// Cancels a running Monte Carlo and waits for its threads, leaving its figures as they are.
void PartsDialog::stopMonteCarlo()
{
    // Without a run this does nothing, so compute() can call it and then reach it again through
    // clearResults().
    if (!m_control)
        return;
    m_control->cancel = true;
    // Blocks the user-interface thread until the worker ends, hence the flag first. The worker's
    // call to poll() is queued and does not wait for this thread, so the two can't lock each
    // other.
    if (m_worker.joinable())
        m_worker.join();
    m_poll.stop();
    m_control.reset();
}

// Reached from both the timer and the worker's queued call. Whichever comes first after the end
// finishes the run, and the other finds m_control empty. A call left over from a stopped run
// merely updates the progress of the new one.
void PartsDialog::poll()
{
    if (!m_control)
        return;
    progress->setValue(int(m_control->done.load()));
    if (!m_workerDone)
        return;
    m_worker.join();
    m_poll.stop();
    // Reset before the outcome is shown, so that updateControls() at the end enables Run and
    // disables Cancel.
    m_control.reset();
    // Milliseconds to seconds: 2340 ms reads as 2.34 s.
    const double seconds = m_clock.elapsed() / 1000.0;
    if (m_failure) {
        // Rethrown only to get at the message of the stored exception.
        try {
            std::rethrow_exception(m_failure);
        } catch (const std::exception &error) {
            // The other figures stand; the Monte Carlo's refusal is said in its place.
            monteCarloLabel->setText(QString::fromStdString(withFullStop(error.what())));
            showRefusal(m_lossesUsed + u" The Monte Carlo failed: "_s
                        + QString::fromStdString(withFullStop(error.what())));
        }
    } else if (!m_result) {
        monteCarloLabel->setText(u"Monte Carlo cancelled: Run again runs it once more."_s);
        showMonteCarloStatus(u"Monte Carlo cancelled."_s);
    } else {
        const MonteCarloResult &mc = *m_result;
        // The count above was read before the check for the end, so it can lag behind the last
        // samples; this fills the bar.
        progress->setValue(progress->maximum());
        // Reports with the settings kept at the start of the run, the ones these samples were
        // drawn with.
        monteCarloLabel->setText(lines(monteCarloLines(m_settings, mc)));
        histogram->setSamples(mc.efficiency);
        showMonteCarloStatus(u"Monte Carlo done in %1 s."_s.arg(seconds, 0, 'f', 2));
    }
    updateControls();
}
