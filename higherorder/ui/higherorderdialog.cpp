// SPDX-License-Identifier: GPL-3.0-or-later
#include "higherorderdialog.h"

#include "atomicfile.h"
#include "designfile.h"
#include "faults.h"
#include "fonts.h"
#include "higherordermodereport.h"
#include "higherordermodes.h"
#include "higherordernetlist.h"
#include "higherorderplot.h"
#include "higherorderreport.h"
#include "higherorderwaves.h"
#include "lossfields.h"
#include "lossreport.h"
#include "networklosses.h"
#include "quantityfield.h"
#include "resulttable.h"
#include "savefilechooser.h"
#include "transferrule.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Runs the window in which a higher-order network is entered, designed, plotted and exported.
// Edits lead to refresh(), and compute() then reads the controls, fills the table of allowed
// modes, designs the network, applies the losses and shows the results. m_design and m_lossy hold
// the last good result and are what the export buttons work from; an empty m_design means there is
// nothing to export, an empty m_lossy that the network counts as lossless. Handlers that change
// several multipliers block their signals and refresh once at the end.
constexpr int minimumRefusalWidth = 120; // pixels of the mode table's last column

// A given value of its quantity (SI prefixes and units allowed); names the input when refused.
Extended readGivenValue(const QLineEdit *edit, const QString &name)
{
    return Extended(requiredQuantityFieldValue(edit, name));
}

// The box has no parent yet; it gets one when its layout is put into the dialog. The range is set
// first because a spin box clamps values to its current range, which ends at 99 by default.
QSpinBox *newMultiplierBox(const QString &name, int value)
{
    auto *box = new QSpinBox;
    box->setObjectName(name);
    box->setRange(1, largestHigherOrderMultiplier);
    box->setValue(value);
    return box;
}

QLineEdit *newValueEdit(const QString &name, const QString &text, Quantity quantity)
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(name);
    setFieldQuantity(edit, quantity);
    return edit;
}

} // namespace

// The order matters: the create functions must run before the layouts that use their widgets, and
// networkChanged() must set the labels and visibility before the first refresh. The edit fields
// and spin boxes are connected after that, so building the window does not start a calculation for
// each of them.
HigherOrderDialog::HigherOrderDialog(const ToolContext &context)
    : ToolDialog(context, facts)
{
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    layout->addLayout(left);
    layout->addLayout(right, 1);
    setLayout(layout);
    createInputs();
    createLossInputs();
    createExports();
    createModeTable();
    Mreport = new QPlainTextEdit;
    Mreport->setObjectName(u"Mreport"_s);
    Mreport->setReadOnly(true);
    // The report's long lines wrap at the field's edge; its columns hold.
    Mreport->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Mreport->setFont(QFont(u"Monospace"_s));
    Mreport->setMinimumWidth(360);
    PBplot = new HigherOrderPlot;

    auto *inputs = new QFormLayout;
    inputs->addRow(u"Network"_s, CBnetwork);
    // All four boxes are laid out for every network; networkChanged() hides the last one where it
    // has no use.
    auto *multipliers = new QHBoxLayout;
    for (QSpinBox *box : { SEk, SEl, SEm, SEn })
        multipliers->addWidget(box);
    inputs->addRow(u"Multipliers"_s, multipliers);
    inputs->addRow(u"C1 (F)"_s, EC1);
    inputs->addRow(LLout, ELout);
    inputs->addRow(LC3, EC3);
    inputs->addRow(u"v1 (V)"_s, Ev1);
    inputs->addRow(u"i1 (A)"_s, Ei1);
    inputs->addRow(u"Mode"_s, CBmode);
    for (size_t j = 0; j < largestCoilCount; ++j)
        inputs->addRow(LQ[j], EQ[j]);
    inputs->addRow(u"Load (\u03a9)"_s, ERload);
    inputs->addRow(u"Streamers (F)"_s, EStreamer);
    left->addLayout(inputs);
    auto *exports = new QHBoxLayout;
    for (QPushButton *button : { Bnetlist, Bcsv, Bpicture, Bsave })
        exports->addWidget(button);
    left->addLayout(exports);
    left->addWidget(statusLabel);
    left->addWidget(Llosses);
    left->addWidget(Mreport, 1);
    right->addWidget(PBplot, 1);
    auto *limit = new QHBoxLayout;
    limit->addWidget(new QLabel(u"Allowed modes up to"_s));
    limit->addWidget(SEmaxm);
    limit->addStretch(1);
    right->addLayout(limit);
    right->addWidget(TBmodes, 1);
    networkChanged();
    connectInputs();
    refresh();
    resize(1180, 690);
}

// The network and mode lists are missing here because their handlers, set in createInputs(), do
// more than refresh. The text fields react to each change of their text, so half-typed numbers
// reach the readers and must be refused cleanly there.
void HigherOrderDialog::connectInputs()
{
    for (QSpinBox *box : { SEk, SEl, SEm, SEn, SEmaxm })
        connect(box, &QSpinBox::valueChanged, this, &HigherOrderDialog::refresh);
    for (QLineEdit *edit : { EC1, ELout, EC3, Ev1, Ei1, ERload, EStreamer })
        connect(edit, &QLineEdit::textChanged, this, &HigherOrderDialog::refresh);
    for (QLineEdit *edit : EQ)
        connect(edit, &QLineEdit::textChanged, this, &HigherOrderDialog::refresh);
}

void HigherOrderDialog::createInputs()
{
    CBnetwork = new QComboBox;
    CBnetwork->setObjectName(u"CBnetwork"_s);
    // The items must stand in the order of the HigherOrderNetwork values, since the current index
    // is cast straight to that type. They are added before the handler is connected: the first
    // item moves the index from -1 to 0, which would otherwise call it while most widgets do not
    // exist.
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks)
        CBnetwork->addItem(QString::fromUtf8(facts.title));
    SEk = newMultiplierBox(u"SEk"_s, 1);
    SEl = newMultiplierBox(u"SEl"_s, 2);
    SEm = newMultiplierBox(u"SEm"_s, 3);
    SEn = newMultiplierBox(u"SEn"_s, 4);
    EC1 = newValueEdit(u"EC1"_s, u"1e-9"_s, Quantity::Capacitance);
    ELout = newValueEdit(u"ELout"_s, u"28.2e-3"_s, Quantity::Inductance);
    EC3 = newValueEdit(u"EC3"_s, u"15e-12"_s, Quantity::Capacitance);
    Ev1 = newValueEdit(u"Ev1"_s, u"5000"_s, Quantity::Voltage);
    Ei1 = newValueEdit(u"Ei1"_s, u"10"_s, Quantity::Current);
    LLout = new QLabel;
    LC3 = new QLabel(u"C3 (F)"_s);
    CBmode = new QComboBox;
    CBmode->setObjectName(u"CBmode"_s);
    // Index 0 and 1 are cast to TransferMode in readControls(), so this order must follow that
    // type.
    CBmode->addItems({ u"C1 to output"_s, u"L1 to output"_s });
    connect(CBmode, &QComboBox::currentIndexChanged, this, [this] {
        // The smallest multipliers of the mode, and the initial value it starts from; one
        // refresh for them all.
        const bool fromL1 = CBmode->currentIndex() == 1;
        // The disabled field keeps its text, and readControls() still reads it.
        Ev1->setEnabled(!fromL1);
        Ei1->setEnabled(fromL1);
        QSpinBox *boxes[] = { SEk, SEl, SEm, SEn };
        // From C1 the boxes become 1, 2, 3, 4, from L1 1, 3, 5, 7. The hidden fourth box is set as
        // well, so that a later change to a four-node network finds a fitting value in it.
        for (int i = 0; i < 4; ++i) {
            // Without the blocker each box would start a refresh of its own, on a mixture of old
            // and new multipliers such as 1:3:3.
            const QSignalBlocker quiet(boxes[i]);
            boxes[i]->setValue(fromL1 ? 2 * i + 1 : i + 1);
        }
        refresh();
    });
    Ei1->setEnabled(false);
    connect(CBnetwork, &QComboBox::currentIndexChanged, this, [this] {
        networkChanged();
        refresh();
    });
}

void HigherOrderDialog::createLossInputs()
{
    for (size_t j = 0; j < largestCoilCount; ++j) {
        const QString number = QString::number(j + 1);
        // An empty text means no loss for this coil; readLosses() then leaves its Q at the
        // default.
        EQ[j] = newValueEdit(u"EQ"_s + number, QString(), Quantity::Number);
        EQ[j]->setPlaceholderText(u"lossless"_s);
        // arg() replaces both %1 markers with the same number.
        EQ[j]->setAccessibleName(u"Q of L%1 at its resonance with C%1"_s.arg(number));
        LQ[j] = new QLabel(u"Q%1 of L%1"_s.arg(number));
    }
    ERload = newValueEdit(u"ERload"_s, QString(), Quantity::Resistance);
    ERload->setPlaceholderText(u"none"_s);
    ERload->setAccessibleName(u"Load resistance across the output capacitor"_s);
    EStreamer = newValueEdit(u"EStreamer"_s, QString(), Quantity::Capacitance);
    EStreamer->setPlaceholderText(u"0, or such as 5pF"_s);
    EStreamer->setAccessibleName(u"Streamer capacitance across the output capacitor"_s);
    Llosses = new QLabel;
    Llosses->setObjectName(u"Llosses"_s);
    Llosses->setWordWrap(true);
}

// Empty fields are skipped and keep the defaults of NetworkLossInputs; a text that cannot be read
// is refused under the name of its field. m_design is not needed, so compute() can call this
// before the design is made.
NetworkLossInputs HigherOrderDialog::readLosses() const
{
    NetworkLossInputs in;
    const size_t coils
        = size_t(higherOrderFacts(HigherOrderNetwork(CBnetwork->currentIndex())).nodes);
    // Only the coils of the chosen network are read, so a text left in the hidden fourth field can
    // neither change the result nor cause a refusal.
    for (size_t j = 0; j < coils; ++j)
        if (!EQ[j]->text().trimmed().isEmpty())
            in.Q[j] = readGivenValue(EQ[j], u"Q%1"_s.arg(j + 1)).value();
    if (!ERload->text().trimmed().isEmpty())
        in.rload = readGivenValue(ERload, u"Load"_s).value();
    if (!EStreamer->text().trimmed().isEmpty())
        in.streamer = readGivenValue(EStreamer, u"Streamers"_s).value();
    return in;
}

// The losses used, in the status line; with losses, what the lossy network delivers in the
// lines of tav4 losses: the share at T, the best peak and the best quench.
void HigherOrderDialog::showLosses(const NetworkLossInputs &inputs)
{
    // Both are emptied first, because the function can return early or throw, and values of the
    // last run must not stay beside a new design.
    m_lossy.reset();
    Llosses->clear();
    NetworkLosses network;
    network.kind = networkKind(m_design->inputs.network);
    network.energyInL1 = m_design->inputs.mode == TransferMode::EnergyInL1;
    // This and the lines above read m_design, so compute() must have set it before calling.
    network.higherOrder = higherOrderLossyNetwork(*m_design, inputs);
    showStatus(lossesUsedLine(network));
    // With no loss entered the label stays empty, which compute() takes as the sign to hide it.
    if (!inputs.any())
        return;
    // Set only when the network really has losses, even though something was entered; otherwise
    // the exports keep to the lossless waves.
    if (!network.higherOrder->lossless())
        m_lossy = network.higherOrder;
    const LossAnalysis a = analyzeNetworkLosses(network);
    QStringList lines { QString::fromStdString(shareAtTransferTimeLine(a)) };
    // There may be no best peak to report; the line is then left out and the other two remain.
    if (const std::optional<std::string> best = bestPeakLine(a))
        lines << QString::fromStdString(*best);
    lines << QString::fromStdString(bestQuenchLine(a, false));
    Llosses->setText(lines.join(u'\n'));
}

// Each button hands exportTo() a function that makes the file's content, so nothing is produced
// until a file has been chosen. The functions read m_lossy at that moment, not when the button is
// created.
void HigherOrderDialog::createExports()
{
    Bnetlist = new QPushButton(u"&Netlist\u2026"_s);
    Bnetlist->setObjectName(u"Bnetlist"_s);
    Bcsv = new QPushButton(u"C&SV\u2026"_s);
    Bcsv->setObjectName(u"Bcsv"_s);
    Bpicture = new QPushButton(u"&Picture\u2026"_s);
    Bpicture->setObjectName(u"Bpicture"_s);
    Bsave = new QPushButton(u"Save d&esign\u2026"_s);
    Bsave->setObjectName(u"Bsave"_s);
    connect(Bnetlist, &QPushButton::clicked, this, [this] {
        exportTo(u"Save the netlist"_s, u"network.cir"_s, u"SPICE netlist (*.cir)"_s,
                 [this](const HigherOrderDesign &d) {
                     // A null pointer asks for the lossless netlist. The pointer leads into the
                     // member itself and is used only during this call.
                     return higherOrderNetlist(d, {}, m_lossy ? &*m_lossy : nullptr);
                 });
    });
    connect(Bcsv, &QPushButton::clicked, this, [this] {
        exportTo(u"Save the waveforms"_s, u"waveforms.csv"_s, u"CSV table (*.csv)"_s,
                 [this](const HigherOrderDesign &d) {
                     // Both branches use the same number of intervals. For 1:2:3 it is max(300, 40
                     // * 3) = 300, so the lossless table has 301 rows.
                     return m_lossy
                         ? higherOrderCsv(d, sampleLossyHigherOrder(d, *m_lossy, plotIntervals(d)))
                         : higherOrderCsv(d, plotIntervals(d));
                 });
    });
    connect(Bpicture, &QPushButton::clicked, this, [this] {
        exportTo(u"Save the plot"_s, u"waveforms.png"_s, u"PNG picture (*.png)"_s,
                 [this](const HigherOrderDesign &d) {
                     // The picture takes the size the plot has on screen, so resizing the window
                     // changes the saved file.
                     return higherOrderPicture(d, false, PBplot->size());
                 });
    });
    connect(Bsave, &QPushButton::clicked, this, [this] {
        exportTo(u"Save the design"_s, u"network.tav4"_s, u"tav4 design (*.tav4)"_s,
                 [this](const HigherOrderDesign &d) { return designFileTextOf(d); });
    });
}

void HigherOrderDialog::createModeTable()
{
    SEmaxm = new QSpinBox;
    SEmaxm->setObjectName(u"SEmaxm"_s);
    // The range comes before the value, which would otherwise be clamped to the default range of a
    // spin box.
    SEmaxm->setRange(3, higherOrderModesLargestLimit);
    SEmaxm->setValue(higherOrderModesDefaultLimit);
    TBmodes = new QTableWidget;
    TBmodes->setObjectName(u"TBmodes"_s);
    TBmodes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TBmodes->setSelectionBehavior(QAbstractItemView::SelectRows);
    TBmodes->verticalHeader()->hide();
    TBmodes->verticalHeader()->setDefaultSectionSize(TBmodes->fontMetrics().height() + 6);
    TBmodes->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TBmodes->setTextElideMode(Qt::ElideRight);
    // The table cannot be edited, so a double click is free to mean "use this mode".
    connect(TBmodes, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { useModeRow(row); });
}

// Fits labels and visibility to the chosen network but calculates nothing; callers refresh
// afterwards. Hidden fields keep their contents, so every reader has to decide by the network
// which of them count.
void HigherOrderDialog::networkChanged()
{
    const auto network = HigherOrderNetwork(CBnetwork->currentIndex());
    SEn->setVisible(higherOrderFacts(network).nodes == 4);
    // readControls() takes the coil's name for its messages from this text, up to the first space,
    // so the name must stay in front.
    LLout->setText(u"L%1 (H)"_s.arg(outputCoilNumber(network)));
    EC3->setVisible(network == HigherOrderNetwork::Magnifier);
    LC3->setVisible(network == HigherOrderNetwork::Magnifier);
    EQ.back()->setVisible(higherOrderFacts(network).nodes == 4);
    LQ.back()->setVisible(higherOrderFacts(network).nodes == 4);
}

// Saves the inputs together with the results of the given design. The losses come from the fields
// as text, which keeps the user's own spelling, such as 5pF, instead of a converted number.
std::string HigherOrderDialog::designFileTextOf(const HigherOrderDesign &design) const
{
    DesignDescription file;
    file.network = networkKind(design.inputs.network);
    file.higherOrder = higherOrderTexts(design.inputs);
    // The losses as typed: a text that is no number was refused when the design ran.
    const auto typed = [](const QLineEdit *edit, Quantity quantity) -> std::optional<std::string> {
        const std::string text = edit->text().trimmed().toStdString();
        // An empty or unreadable text is stored as no value. The quantity must be the one the
        // field was created with, or a text accepted there could be dropped here.
        if (text.empty() || !checkQuantityText(text, quantity).passed())
            return std::nullopt;
        return text;
    };
    for (size_t j = 0; j < coilCount(file.network); ++j)
        file.losses.Q[j] = typed(EQ[j], Quantity::Number);
    file.losses.rload = typed(ERload, Quantity::Resistance);
    file.losses.streamer = typed(EStreamer, Quantity::Capacitance);
    const std::vector<ValueFileEntry> results = higherOrderValueEntries(design);
    return designFileText(file, &results);
}

HigherOrderInputs HigherOrderDialog::readControls() const
{
    // The defaults give the multiplier list the length that belongs to the network; the loop below
    // follows that length, which must not exceed the four boxes.
    HigherOrderInputs in = defaultHigherOrderInputs(HigherOrderNetwork(CBnetwork->currentIndex()));
    const QSpinBox *boxes[] = { SEk, SEl, SEm, SEn };
    for (size_t i = 0; i < in.multipliers.size(); ++i)
        in.multipliers[i] = boxes[i]->value();
    in.C1 = readGivenValue(EC1, u"C1"_s);
    // Cuts the label at the first space, so "L2 (H)" gives "L2" as the name in a refusal.
    in.outputCoil = readGivenValue(ELout, LLout->text().section(u' ', 0, 0));
    // Other networks have no such field on view, so their default stays and the hidden text is not
    // checked.
    if (in.network == HigherOrderNetwork::Magnifier)
        in.topLoad = readGivenValue(EC3, u"C3"_s);
    // Both initial values are read in either mode, so the one in the disabled field must be
    // readable too.
    in.v1 = readGivenValue(Ev1, u"v1"_s);
    in.i1 = readGivenValue(Ei1, u"i1"_s);
    in.mode = TransferMode(CBmode->currentIndex());
    return in;
}

// Brings the window to the state without a design: nothing shown, nothing to export. The mode
// table is left alone here, as compute() treats it separately.
void HigherOrderDialog::clearResults()
{
    m_design.reset();
    m_lossy.reset();
    Mreport->clear();
    Llosses->clear();
    Llosses->setVisible(false);
    PBplot->setDesign(std::nullopt);
    for (QPushButton *button : { Bnetlist, Bcsv, Bpicture, Bsave })
        button->setEnabled(false);
}

// The table of allowed modes stays when only the multipliers are refused: it is the list to
// choose from.
void HigherOrderDialog::compute()
{
    // Cleared before anything is read, because each step below can throw and must not leave old
    // results beside new inputs.
    clearResults();
    // readControls() may throw before fillModes() runs, and the rows of the previous inputs would
    // then remain.
    TBmodes->setRowCount(0);
    const HigherOrderInputs inputs = readControls();
    // Comes before the losses and the design, so that a refusal of either leaves the table filled.
    fillModes(inputs);
    const NetworkLossInputs losses = readLosses();
    m_design = designHigherOrder(inputs);
    try {
        showLosses(losses);
    } catch (...) {
        m_design.reset(); // refused losses leave nothing that would pass for the network
        throw;
    }
    QStringList lines;
    for (const std::string &line : higherOrderReport(*m_design))
        lines << QString::fromUtf8(line);
    Mreport->setPlainText(lines.join(u'\n'));
    // Reached only when design and losses were both accepted, so the plot, the report and the
    // buttons belong to the same design.
    PBplot->setDesign(m_design);
    for (QPushButton *button : { Bnetlist, Bcsv, Bpicture, Bsave })
        button->setEnabled(true);
    Llosses->setVisible(!Llosses->text().isEmpty());
}

// Needs only inputs that could be read, not multipliers that are allowed. Columns are found by
// caption, except the refusal, which is expected to be the last one.
void HigherOrderDialog::fillModes(const HigherOrderInputs &given)
{
    const TextTable table = higherOrderModeTextTable(given, SEmaxm->value());
    fillResultTable(TBmodes, table);
    // The given elements are the same in every row, and in the inputs: their columns are left
    // out. The figures fit their columns, the table scrolling sideways when they are wider
    // than its view; the refusal takes the rest of the width, its whole text in the tool tip.
    const std::vector<std::string> kept = givenHigherOrderElements(given.network);
    for (size_t c = 0; c < table.columns.size(); ++c)
        TBmodes->setColumnHidden(
            int(c), std::find(kept.begin(), kept.end(), table.columns[c].caption) != kept.end());
    const int refusal = TBmodes->columnCount() - 1;
    for (int row = 0; row < TBmodes->rowCount(); ++row)
        TBmodes->item(row, refusal)->setToolTip(TBmodes->item(row, refusal)->text());
    TBmodes->resizeColumnsToContents();
    // Runs after the fit to contents, which it corrects: a refusal column fitted to 80 pixels
    // becomes 120, one of 300 stays.
    TBmodes->setColumnWidth(refusal, std::max(TBmodes->columnWidth(refusal), minimumRefusalWidth));
    TBmodes->horizontalHeader()->setStretchLastSection(true);
}

// Takes the first columns of the row as the multipliers, in the order of the boxes, and as many as
// the network has nodes.
void HigherOrderDialog::useModeRow(int row)
{
    QSpinBox *boxes[] = { SEk, SEl, SEm, SEn };
    const size_t count
        = size_t(higherOrderFacts(HigherOrderNetwork(CBnetwork->currentIndex())).nodes);
    for (size_t i = 0; i < count; ++i) {
        if (const QTableWidgetItem *item = TBmodes->item(row, int(i))) {
            // Besides saving refreshes, this protects the loop: compute() empties this very table,
            // so a refresh after the first box would remove the row still being read.
            const QSignalBlocker quiet(boxes[i]);
            // A text that is no number gives 0, which the box raises to its minimum of 1.
            boxes[i]->setValue(item->text().toInt());
        }
    }
    refresh();
}

void HigherOrderDialog::exportTo(const QString &caption, const QString &fileName,
                                 const QString &filter,
                                 const std::function<std::string(const HigherOrderDesign &)> &bytes)
{
    // A click can do nothing without a design, which backs up the disabled buttons.
    if (!m_design)
        return;
    const SaveFileAnswer answer = chooseSaveFile(this, { caption, fileName, { filter } });
    // An empty path means that no file was chosen; the function returns without a message and
    // without making the content.
    if (answer.path.isEmpty())
        return;
    try {
        // The content is complete before the writing function is entered, so a failure while
        // making it leaves an existing file as it was.
        writeFileAtomically(answer.path.toStdString(), bytes(*m_design));
        showStatus(u"Saved %1"_s.arg(answer.path));
    } catch (const Fault &fault) {
        // The path goes in front of the reason. Only a Fault is turned into a message here; other
        // exceptions pass on to the caller.
        showRefusal(answer.path + u": "_s + QString::fromStdString(withFullStop(fault.message())));
    }
}
