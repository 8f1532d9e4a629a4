// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivedialog.h"

#include "atomicfile.h"
#include "designlosses.h"
#include "drivenetlist.h"
#include "driveplot.h"
#include "drivereport.h"
#include "drivetable.h"
#include "engineering.h"
#include "lossfields.h"
#include "partstext.h"
#include "quantityfield.h"
#include "resulttable.h"
#include "savefilechooser.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Turns the text of the input fields into a DriveRequest, has it analysed and shows the result as
// traces, summary lines and two tables. Edits go to refresh(); compute() then chains
// readRequest(), run() and showAnalysis() and keeps the analysis in m_analysis for the readout and
// the exports. The two solves analyse a request of their own and write the value they find back
// through solved(), which brings on the ordinary computation. m_solved carries the solve's text to
// that computation, which takes it once.
constexpr size_t plotSamples = 20000;

QString engineering(long double value, const char *unit, int digits = 4)
{
    return QString::fromStdString(EngineeringStr(double(value), unit, digits));
}

QComboBox *choice(const QString &name, const QStringList &items)
{
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

QPushButton *button(const QString &name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}

// A whole number of a field: `what` says what it counts in a refusal.
size_t wholeValue(const QLineEdit *edit, const QString &name, const char *what)
{
    const long double value = requiredQuantityFieldValue(edit, name);
    // Written as a negated test so that a NaN is refused as well. 0 fails the lower bound and 2.5
    // fails because its floor is 2; what passes converts to size_t without loss.
    if (!(value >= 1 && value <= largestDriveHalfCycles && std::floor(value) == value))
        throw DriveError(name.toStdString() + ": a whole number of " + what
                         + " from 1 to 100000 is expected");
    return size_t(value);
}

// The exact value as a field shows it: the shortest text that reads back as its double.
QString valueText(long double value)
{
    return QString::number(double(value), 'g', QLocale::FloatingPointShortest);
}

QString lines(std::string text)
{
    // Drops all trailing line breaks but keeps the inner ones: "a\nb\n\n" becomes "a\nb". Callers
    // can then join further lines with a single '\n'.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return QString::fromStdString(text);
}

} // namespace

DriveDialog::DriveDialog(const ToolContext &context)
    : ToolDialog(context, facts)
{
    auto *left = new QVBoxLayout;
    left->addWidget(networkGroup());
    lossFields = new LossFields(losses());
    left->addWidget(lossFields);
    left->addWidget(bridgeGroup());
    left->addWidget(afterGroup());
    // Has to come before the loop below, which reads the three button pointers; they have no value
    // until this call sets them.
    createButtons();
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { tapButton, tableButton, netlistButton })
        buttons->addWidget(b);
    left->addLayout(buttons);
    left->addStretch(1);
    // The loss inputs are not made by field(), so they need this connection of their own to bring
    // on a new computation.
    connect(&losses(), &DesignLosses::changed, this, &DriveDialog::refresh);

    // Likewise sets the plot, label and table pointers that the right column takes in.
    createResults();
    auto *right = new QVBoxLayout;
    right->addWidget(plot, 3);
    right->addWidget(readoutLabel);
    right->addWidget(summaryLabel);
    auto *tables = new QHBoxLayout;
    tables->addWidget(halfCycleTable, 3);
    tables->addWidget(stressTable, 2);
    right->addLayout(tables, 2);
    right->addWidget(statusLabel);

    // The columns and their widgets were made without a parent; adding them to the layout
    // installed on the dialog gives them one, and with it an owner.
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addLayout(right, 5);
    resize(1240, 860);
}

QLineEdit *DriveDialog::field(const QString &name, Quantity quantity, const QString &text,
                              const QString &placeholder)
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    setFieldQuantity(edit, quantity);
    // Connected last, so that the starting text and quantity do not call refresh() while the
    // constructor is still making the other fields.
    connect(edit, &QLineEdit::textChanged, this, &DriveDialog::refresh);
    return edit;
}

QWidget *DriveDialog::networkGroup()
{
    C1 = field(u"C1"_s, Quantity::Capacitance, u"1u"_s);
    L1 = field(u"L1"_s, Quantity::Inductance, u"100u"_s);
    L2 = field(u"L2"_s, Quantity::Inductance, u"50m"_s);
    C2 = field(u"C2"_s, Quantity::Capacitance, u"2n"_s);
    k12 = field(u"k12"_s, Quantity::Number, u"0.2"_s);
    fromDesignButton = button(u"FromDesignButton"_s, tr("From the &design"));
    // Off until designFollowed() is told of a transformer design.
    fromDesignButton->setEnabled(false);
    connect(fromDesignButton, &QPushButton::clicked, this, &DriveDialog::useDesign);
    auto *group = new QGroupBox(tr("Network"));
    auto *form = new QFormLayout(group);
    form->addRow(tr("C1 (F)"), C1);
    form->addRow(tr("L1 (H), the tap"), L1);
    form->addRow(tr("L2 (H)"), L2);
    form->addRow(tr("C2 (F)"), C2);
    form->addRow(tr("k12"), k12);
    form->addRow(fromDesignButton);
    return group;
}

QWidget *DriveDialog::bridgeGroup()
{
    bus = field(u"Bus"_s, Quantity::Voltage, u"100"_s);
    // The order of the items matters here and in the next choice: readRequest() takes index 1 as
    // the half bridge and as the on-time, and solveOnTime() selects the on-time by the same index.
    bridge = choice(u"Bridge"_s, { tr("full (\u00b1V)"), tr("half (\u00b1V/2)") });
    endKind = choice(u"EndKind"_s, { tr("half cycles"), tr("on-time (s)") });
    endValue = field(u"EndValue"_s, Quantity::Number, u"10"_s);
    overCurrent = field(u"OverCurrent"_s, Quantity::Current, {}, tr("none, or amperes"));
    lead = field(u"Lead"_s, Quantity::Time, {}, tr("0 s"));
    startFrequency = field(u"StartFrequency"_s, Quantity::Frequency, {}, tr("none"));
    startHalfCycles = field(u"StartHalfCycles"_s, Quantity::Number, u"4"_s);
    qcw = field(u"Qcw"_s, Quantity::Voltage, {}, tr("none: a constant bus"));
    // A burst's length is in half cycles or in seconds.
    connect(endKind, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The read functions are passed no quantity, so the field has to carry the right one
        // before refresh() has it read again.
        setFieldQuantity(endValue, index == 1 ? Quantity::Time : Quantity::Number);
        refresh();
    });
    connect(bridge, &QComboBox::currentIndexChanged, this, &DriveDialog::refresh);
    auto *group = new QGroupBox(tr("Bridge"));
    auto *form = new QFormLayout(group);
    form->addRow(tr("Bus (V)"), bus);
    form->addRow(tr("Bridge"), bridge);
    auto *end = new QHBoxLayout;
    end->addWidget(endKind);
    end->addWidget(endValue, 1);
    form->addRow(tr("Burst of"), end);
    form->addRow(tr("Over-current limit (A)"), overCurrent);
    form->addRow(tr("Lead (s)"), lead);
    auto *start = new QHBoxLayout;
    start->addWidget(startFrequency, 2);
    start->addWidget(new QLabel(tr("Hz for")));
    start->addWidget(startHalfCycles, 1);
    start->addWidget(new QLabel(tr("half cycles")));
    form->addRow(tr("Open-loop start at"), start);
    form->addRow(tr("QCW ramp from (V)"), qcw);
    return group;
}

QWidget *DriveDialog::afterGroup()
{
    ringdown = field(u"Ringdown"_s, Quantity::Time, {}, tr("as long as the burst"));
    breakout = field(u"Breakout"_s, Quantity::Voltage, {}, tr("none, or volts"));
    bps = field(u"Bps"_s, Quantity::Frequency, {}, tr("none"));
    targetCurrent = new QLineEdit; // read when the solve is asked for, not at each change
    targetCurrent->setObjectName(u"TargetCurrent"_s);
    targetCurrent->setPlaceholderText(tr("amperes"));
    setFieldQuantity(targetCurrent, Quantity::Current);
    onTimeButton = button(u"OnTimeButton"_s, tr("Solve &on-time"));
    connect(onTimeButton, &QPushButton::clicked, this, &DriveDialog::solveOnTime);
    auto *group = new QGroupBox(tr("After the burst"));
    auto *form = new QFormLayout(group);
    form->addRow(tr("Ring-down (s)"), ringdown);
    form->addRow(tr("Breakout of |v2| (V)"), breakout);
    form->addRow(tr("Bursts per second"), bps);
    auto *target = new QHBoxLayout;
    target->addWidget(targetCurrent, 1);
    target->addWidget(onTimeButton);
    form->addRow(tr("Peak |i1| (A)"), target);
    return group;
}

void DriveDialog::createButtons()
{
    tapButton = button(u"TapButton"_s, tr("Solve &tap"));
    tableButton = button(u"TableButton"_s, tr("Export ta&ble\u2026"));
    netlistButton = button(u"NetlistButton"_s, tr("Export &netlist\u2026"));
    // Both exports need an analysis: compute() enables them once it has one, and clearResults()
    // disables them again.
    tableButton->setEnabled(false);
    netlistButton->setEnabled(false);
    connect(tapButton, &QPushButton::clicked, this, &DriveDialog::solveTap);
    connect(tableButton, &QPushButton::clicked, this, [this] {
        exportTo(tr("Export the burst's waveforms"), u"burst.csv"_s, tr("CSV table (*.csv)"),
                 &driveCsv);
    });
    connect(netlistButton, &QPushButton::clicked, this, [this] {
        // exportTo() takes a plain function pointer, to which this lambda converts because it
        // captures nothing.
        exportTo(tr("Export the driven network"), u"burst.cir"_s, tr("SPICE netlist (*.cir)"),
                 [](const DriveAnalysis &a) { return driveNetlist(a); });
    });
}

void DriveDialog::createResults()
{
    summaryLabel = new QLabel;
    summaryLabel->setObjectName(u"SummaryLabel"_s);
    summaryLabel->setWordWrap(true);
    summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    readoutLabel = new QLabel(tr("Click the plot to read the burst at a time."));
    readoutLabel->setObjectName(u"ReadoutLabel"_s);
    readoutLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    plot = new DrivePlot;
    connect(plot, &DrivePlot::timePicked, this, &DriveDialog::showReadout);
    // The headings of both tables have to keep the order of the columns that showAnalysis() fills
    // in from driveHalfCycleTable() and driveStressTable().
    halfCycleTable = resultTable(
        u"HalfCycleTable"_s,
        { u"Half cycle"_s, u"Switching"_s, u"|i1| peak"_s, u"|v2| peak"_s, u"v1"_s, u"Share"_s });
    stressTable
        = resultTable(u"StressTable"_s,
                      { u"Element"_s, u"Value"_s, u"|v| peak"_s, u"|i| peak"_s, u"|dv/dt|"_s,
                        u"|di/dt|"_s, u"Charge"_s, u"Energy"_s, u"I rms"_s, u"Dissipated"_s },
                      QHeaderView::ResizeToContents);
}

void DriveDialog::designFollowed(std::optional<DesignKind> design)
{
    // An empty optional compares unequal to the kind, so having no design on screen disables the
    // button too.
    fromDesignButton->setEnabled(design == DesignKind::Transformer);
    if (design == DesignKind::Transformer)
        fillFromDesign(); // the refresh that follows computes the burst
}

void DriveDialog::useDesign()
{
    // This is a public slot, so it can be called while the button is disabled; the fields then
    // keep what they hold.
    if (design() != DesignKind::Transformer)
        return;
    fillFromDesign();
    refresh();
}

void DriveDialog::fillFromDesign()
{
    // Unblocked, each setText() would call refresh() on a network partly old and partly new. The
    // blockers last until the function returns, so the caller has to see to the one refresh for
    // all five fields.
    const QSignalBlocker blockers[] = { QSignalBlocker(C1), QSignalBlocker(L1), QSignalBlocker(L2),
                                        QSignalBlocker(C2), QSignalBlocker(k12) };
    C1->setText(valueText(state().C1.value()));
    L1->setText(valueText(state().L1.value()));
    L2->setText(valueText(state().L2.value()));
    C2->setText(valueText(state().C2.value()));
    // A negative k12 is the primary connected the other way: the same burst in |v2|.
    k12->setText(valueText(std::fabs(state().k12.value())));
}

// Reads the fields one after the other. The first one refused ends the read with an exception, so
// a caller gets a complete request or none, and has changed nothing in the dialog by asking.
DriveRequest DriveDialog::readRequest() const
{
    DriveRequest r;
    r.C1 = requiredQuantityFieldValue(C1, tr("C1"));
    // None: the tap solve starts from the tuned one.
    r.L1 = quantityFieldValue(L1, tr("L1")).value_or(0);
    r.L2 = requiredQuantityFieldValue(L2, tr("L2"));
    r.C2 = requiredQuantityFieldValue(C2, tr("C2"));
    r.k12 = requiredQuantityFieldValue(k12, tr("k12"));
    r.losses = losses().inputs();
    DriveSettings &s = r.settings;
    s.bus = requiredQuantityFieldValue(bus, tr("Bus"));
    s.bridge = bridge->currentIndex() == 1 ? Bridge::Half : Bridge::Full;
    // Sets either onTime or halfCycles and leaves the other empty, so that the request names one
    // length for the burst.
    if (endKind->currentIndex() == 1)
        s.onTime = requiredQuantityFieldValue(endValue, tr("Burst of"));
    else
        s.halfCycles = wholeValue(endValue, tr("Burst of"), "half cycles");
    s.overCurrent = quantityFieldValue(overCurrent, tr("Over-current limit"));
    s.lead = quantityFieldValue(lead, tr("Lead")).value_or(0);
    // The count of half cycles is read only when there is a frequency. With the frequency left
    // empty, the 4 that the other field starts with has no effect, and an invalid count there
    // refuses nothing.
    if (const std::optional<long double> frequency
        = quantityFieldValue(startFrequency, tr("Open-loop start"))) {
        s.start = OpenLoopStart { *frequency,
                                  wholeValue(startHalfCycles, tr("Open-loop start's half cycles"),
                                             "half cycles") };
    }
    s.qcwStart = quantityFieldValue(qcw, tr("QCW ramp"));
    // An empty field: a ring-down as long as the burst (run() follows it).
    s.ringdown = quantityFieldValue(ringdown, tr("Ring-down")).value_or(-1);
    s.breakout = quantityFieldValue(breakout, tr("Breakout"));
    s.bps = quantityFieldValue(bps, tr("Bursts per second"));
    return r;
}

DriveAnalysis DriveDialog::run(const DriveRequest &request) const
{
    // An empty ring-down field follows the burst for as long again: the burst first, then
    // with what it solved kept.
    DriveRequest first = request;
    // The -1 of an empty field becomes 0 for this pass, since the length of the burst is known
    // only after it has been computed.
    first.settings.ringdown = std::max(0.0L, request.settings.ringdown);
    DriveAnalysis analysis = analyzeDrive(first);
    // Tests the caller's value, not the clamped one: a 0 entered in the field asks for no
    // ring-down and is finished here, while -1 goes on to the second pass.
    if (request.settings.ringdown >= 0)
        return analysis;
    // Starts from the request the first pass returned, so that solved values are used as they are;
    // with both solve settings cleared the second pass does not search again. If the burst ends at
    // 150 us, this pass runs it with a ring-down of 150 us.
    DriveRequest again = analysis.request;
    again.solveL1 = false;
    again.solveOnTime.reset();
    again.settings.ringdown = analysis.burst.endTime();
    DriveAnalysis whole = analyzeDrive(again);
    // The second pass was not asked to solve anything, so the request, tap and on-time of the
    // first are put back for the texts that report them. The ring-down length is then set again,
    // because the first request holds 0 and compute() shows this value in the status line.
    whole.request = analysis.request;
    whole.request.settings.ringdown = again.settings.ringdown;
    whole.tap = analysis.tap;
    whole.onTime = analysis.onTime;
    return whole;
}

void DriveDialog::compute()
{
    // Taken out before anything can throw: if this computation is refused, the solve's text is
    // gone and cannot turn up above the summary of a later, unrelated burst.
    const std::string solved = std::exchange(m_solved, std::string());
    // Emptied before the fields are read, so that an exception from here on leaves no analysis of
    // earlier inputs behind.
    m_analysis.reset();
    DriveAnalysis analysis = run(readRequest());
    showAnalysis(analysis);
    // Has to follow showAnalysis(), which overwrites the whole label; the solve's text goes above
    // the burst's own lines.
    if (!solved.empty())
        summaryLabel->setText(QString::fromStdString(solved) + u'\n' + summaryLabel->text());
    // Moved only now, because showAnalysis() above still reads the local object. The status line
    // below reads the member.
    m_analysis = std::move(analysis);
    tableButton->setEnabled(true);
    netlistButton->setEnabled(true);
    showStatus(tr("Computed %1 half cycles and %2 of ring-down. %3")
                   .arg(m_analysis->burst.halfCycles.size())
                   .arg(engineering(m_analysis->request.settings.ringdown, "s"),
                        lossesUsedLine(m_analysis->network)));
}

void DriveDialog::clearResults()
{
    // With the analysis gone, showReadout() and exportTo() return at once. The empty traces bring
    // back the plot's prompt and stop it from taking clicks.
    m_analysis.reset();
    plot->setTraces({});
    summaryLabel->clear();
    halfCycleTable->setRowCount(0);
    stressTable->setRowCount(0);
    readoutLabel->setText(tr("Click the plot to read the burst at a time."));
    tableButton->setEnabled(false);
    netlistButton->setEnabled(false);
}

// The solve's answer shown with the burst it writes into the fields (the field's change
// computes it).
void DriveDialog::solved(const DriveAnalysis &analysis, QLineEdit *into, long double value)
{
    // Stored before the field is touched, since setText() emits its signal within the call and the
    // computation it brings on takes this text. An analysis without a tap is taken to come from
    // solveOnTime().
    m_solved = analysis.tap ? tapText(analysis) : lines(onTimeText(analysis)).toStdString();
    const QString text = valueText(value);
    // setText() emits textChanged only when the text differs. Solving twice with the same answer
    // would otherwise compute nothing and leave m_solved waiting for some later burst.
    if (into->text() == text)
        refresh();
    else
        into->setText(text);
}

void DriveDialog::solveTap()
{
    try {
        DriveRequest r = readRequest();
        r.solveL1 = true;
        // The solve concerns the burst alone. The ring-down of the field is computed afterwards,
        // when solved() has put the tap into L1.
        r.settings.ringdown = 0;
        const DriveAnalysis a = analyzeDrive(r);
        solved(a, L1, a.network.L1);
    } catch (const std::exception &error) {
        // A refusal removes the burst on screen as well, so that analysis() is empty and the
        // message does not stand beside results it does not belong to.
        clearResults();
        showRefusal(QString::fromStdString(lossFieldMessage(withFullStop(error.what()))));
    }
}

void DriveDialog::solveOnTime()
{
    try {
        DriveRequest r = readRequest();
        // readRequest() has set one of these from the "Burst of" field, which therefore has to be
        // valid even here. Both are dropped because the length is now what is sought.
        r.settings.halfCycles.reset();
        r.settings.onTime.reset();
        r.settings.ringdown = 0;
        r.solveOnTime = requiredQuantityFieldValue(targetCurrent, tr("Peak |i1|"));
        const DriveAnalysis a = analyzeDrive(r);
        // Without this the index change would run its handler and refresh with the old text,
        // reading 10 half cycles as an on-time of 10 s. As the handler is silenced, the quantity
        // has to be set by hand below, before solved() writes the time.
        const QSignalBlocker quiet(endKind);
        endKind->setCurrentIndex(1);
        setFieldQuantity(endValue, Quantity::Time);
        solved(a, endValue, a.onTime->time);
    } catch (const std::exception &error) {
        clearResults();
        showRefusal(QString::fromStdString(lossFieldMessage(withFullStop(error.what()))));
    }
}

void DriveDialog::showAnalysis(const DriveAnalysis &a)
{
    DrivePlot::Traces traces;
    // The three vectors grow together and stay equally long, which DrivePlot relies on when it
    // looks up the time of a value by its index.
    for (const DriveSample &s : driveSamples(a, plotSamples)) {
        traces.t.push_back(double(s.t));
        traces.i1.push_back(double(s.x[I1]));
        traces.v2.push_back(double(s.x[V2]));
    }
    // The end of a half cycle is the moment of a switching, which the plot marks with a dotted
    // line.
    for (const DriveHalfCycle &h : a.burst.halfCycles)
        traces.switchings.push_back(double(h.end));
    if (a.ringdown)
        traces.ringdownStart = double(a.ringdown->start);
    plot->setTraces(std::move(traces));

    QString summary = lines(burstText(a));
    // Texts that do not apply to this burst come back empty and are skipped, so the summary gets
    // no blank lines.
    for (const std::string &line : { breakoutText(a), ringdownText(a), rateText(a) })
        if (!line.empty())
            summary += u'\n' + QString::fromStdString(line);
    summaryLabel->setText(summary);

    fillResultTable(halfCycleTable, driveHalfCycleTable(a));
    fillResultTable(stressTable, driveStressTable(a));
    // setTraces() has removed the cursor, so the values read at the old one must go too.
    readoutLabel->setText(tr("Click the plot to read the burst at a time."));
}

void DriveDialog::showReadout(double t)
{
    if (!m_analysis)
        return;
    // Asks the analysis for the state at t itself, not for the nearest of the plotted samples.
    const DriveSample s = driveSampleAt(*m_analysis, t);
    readoutLabel->setText(tr("t = %1: e %2, v1 %3, i1 %4, v2 %5, i2 %6")
                              .arg(engineering(s.t, "s", 6), engineering(s.e, "V", 5),
                                   engineering(s.x[V1], "V", 5), engineering(s.x[I1], "A", 5),
                                   engineering(s.x[V2], "V", 5), engineering(s.x[I2], "A", 5)));
}

void DriveDialog::exportTo(const QString &caption, const QString &fileName, const QString &filter,
                           std::string (*bytes)(const DriveAnalysis &))
{
    if (!m_analysis)
        return;
    // An empty path in the answer means that no file was chosen, which ends the export without a
    // message.
    const SaveFileAnswer answer = chooseSaveFile(this, { caption, fileName, { filter } });
    if (answer.path.isEmpty())
        return;
    try {
        // bytes() makes the whole text before the writer is called, so a Fault raised while making
        // it leaves an existing file untouched.
        writeFileAtomically(answer.path.toStdString(), bytes(*m_analysis));
        showStatus(tr("Saved %1").arg(answer.path));
    } catch (const Fault &fault) {
        // Nothing is cleared here, unlike after a refused solve: the analysis is still valid and
        // can be exported again to another path.
        showRefusal(answer.path + u": "_s + QString::fromStdString(withFullStop(fault.message())));
    }
}
