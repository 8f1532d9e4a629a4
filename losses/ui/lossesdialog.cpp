// SPDX-License-Identifier: GPL-3.0-or-later
#include "lossesdialog.h"

#include "designlosses.h"
#include "dialogfigures.h"
#include "lossfields.h"
#include "lossplot.h"
#include "lossreport.h"
#include "lossyresponse.h"
#include "quantityfield.h"
#include "resulttable.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Shows how the losses of a design change its energy transfer, as a plot, tables and sentences.
// Changes of the losses, the peak count or the target are connected to refresh; compute turns the
// inputs into a network, analyses it and passes the results to the show methods. showAnalysis also
// keeps the network, from which showReadout answers clicks on the plot until clearResults drops
// it.
constexpr int plotPoints = 900; // samples of the traces over the window

// The share typed as the target, read as tav4 losses reads --target; none when it is empty.
std::optional<long double> targetShare(const QLineEdit *edit)
{
    return quantityFieldValue(edit, u"--target"_s);
}

// The response starts from a current when the energy is in L1 and from a voltage otherwise. The
// plot and the readout both take their starting value from here, so that their figures agree.
long double initialValue(const DesignState &state)
{
    return state.energyInL1 ? state.i1Initial.value() : state.v1Initial.value();
}

} // namespace

// The widget pointers have no initial value, so createLayout, which reads them, must come after
// the two methods that make the widgets.
LossesDialog::LossesDialog(const ToolContext &context)
    : ToolDialog(context, facts)
{
    createInputs();
    createResults();
    createLayout();
    resize(1120, 760);
}

void LossesDialog::createInputs()
{
    lossFields = new LossFields(losses());
    halfcycles = new QSpinBox;
    halfcycles->setObjectName(u"Halfcycles"_s);
    halfcycles->setRange(0, 10000);
    // A spin box shows this text at its minimum, so "all" reads back as 0.
    halfcycles->setSpecialValueText(u"all"_s);
    halfcycles->setAccessibleName(u"Best of the first N peaks"_s);
    targetValue = new QLineEdit(u"0.9"_s);
    targetValue->setObjectName(u"TargetValue"_s);
    targetValue->setPlaceholderText(u"none, or such as 90%"_s);
    setFieldQuantity(targetValue, Quantity::Share);
    targetValue->setAccessibleName(u"Target share"_s);
    // Connected after the range and the default target are set, so that setting them up causes no
    // refresh while the result widgets do not exist yet.
    connect(&losses(), &DesignLosses::changed, this, &LossesDialog::refresh);
    connect(halfcycles, &QSpinBox::valueChanged, this, &LossesDialog::refresh);
    connect(targetValue, &QLineEdit::textChanged, this, &LossesDialog::refresh);
}

void LossesDialog::createResults()
{
    const auto textLabel = [](const QString &name) {
        auto *label = new QLabel;
        label->setObjectName(name);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    summaryLabel = textLabel(u"SummaryLabel"_s);
    quenchLabel = textLabel(u"QuenchLabel"_s);
    inverseLabel = textLabel(u"InverseLabel"_s);
    readoutLabel = textLabel(u"ReadoutLabel"_s);
    plot = new LossPlot;
    connect(plot, &LossPlot::timePicked, this, &LossesDialog::showReadout);
    peaksTable = resultTable(u"PeaksTable"_s, { u"Peak"_s, u"Time"_s, u"Share"_s });
    zerosTable = resultTable(u"ZerosTable"_s,
                             { u"C1 current zero"_s, u"Left in the network"_s, u"In C1"_s });
    modesTable = resultTable(u"ModesTable"_s, { u"Frequency"_s, u"Q"_s });
}

void LossesDialog::createLayout()
{
    auto *question = new QFormLayout;
    question->addRow(u"Best of the first &N peaks"_s, halfcycles);
    question->addRow(u"&Target share"_s, targetValue);

    // The network has four states, so at most two lossy modes: their table is as high as two
    // rows, never scrolled; the peaks and the zeros share the rest.
    const int rowsHeight = 2 * modesTable->verticalHeader()->defaultSectionSize();
    // The frame counts twice, for its top and its bottom edge; without it the second row would be
    // cut off, and with the scroll bar off it could not be scrolled into view.
    modesTable->setFixedHeight(modesTable->horizontalHeader()->sizeHint().height() + rowsHeight
                               + 2 * modesTable->frameWidth());
    modesTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *tables = new QVBoxLayout;
    tables->addWidget(peaksTable, 1);
    tables->addWidget(zerosTable, 1);
    tables->addWidget(modesTable);

    auto *left = new QVBoxLayout;
    left->addWidget(designLabel);
    left->addWidget(lossFields);
    left->addLayout(question);
    left->addWidget(statusLabel);
    left->addWidget(summaryLabel);
    left->addWidget(quenchLabel);
    left->addWidget(inverseLabel);
    left->addLayout(tables, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(plot, 1);
    right->addWidget(readoutLabel);

    // The widgets made without a parent get the dialog as parent and owner when the nested layouts
    // are added to this one.
    auto *layout = new QHBoxLayout(this);
    // The stretch factors share the width about 2 to 3 in favour of the plot.
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);
}

// The target, the network, the inverse answers and the analysis are all worked out before the
// first show method runs, so an exception from any of them leaves no half-updated mixture of old
// and new results.
void LossesDialog::compute()
{
    const LossInputs inputs = losses().inputs();
    const std::optional<long double> target = targetShare(targetValue);
    const LossyNetwork network = lossyNetwork(*design(), state(), inputs);
    const size_t count = size_t(halfcycles->value());
    std::optional<InverseAnswers> answers;
    // An empty target field skips this work; `answers` then stays empty, and showInverse asks for
    // a target instead.
    if (target)
        answers = inverseAnswers(network, *target, count);
    const LossAnalysis analysis = analyzeLosses(network, count);
    showAnalysis(network, analysis);
    showQuench(network, analysis);
    showInverse(answers);
    showStatus(lossesUsedLine(network));
}

void LossesDialog::clearResults()
{
    // Without the network showReadout returns at once, so a click on the emptied plot cannot bring
    // back figures of an old analysis.
    m_network.reset();
    plot->setTraces({});
    for (QLabel *label : { summaryLabel, quenchLabel, inverseLabel, readoutLabel })
        label->clear();
    for (QTableWidget *table : { peaksTable, zerosTable, modesTable })
        table->setRowCount(0);
}

// Samples the response for the plot, then fills the summary and the tables from the same analysis,
// so that the marks on the curves and the table rows describe the same peaks and zeros.
void LossesDialog::showAnalysis(const LossyNetwork &network, const LossAnalysis &a)
{
    // A copy is kept because the network passed in is a local variable of compute, while clicks on
    // the plot come later.
    m_network = network;
    const LossyResponse response(network, initialValue(state()));
    // The sign turns the four waves but not the share, which is a ratio of energies. A network
    // without a design keeps the waves as computed.
    const long double sign = network.designed ? network.designed->sign : 1;
    LossPlot::Traces traces;
    const long double window = analysisWindow * network.transferTime;
    // The bound is inclusive, giving 901 samples: i = 0 is the start, 450 the middle and 900 the
    // end of the window.
    for (int i = 0; i <= plotPoints; ++i) {
        // Evaluated from the left in long double; i / plotPoints on its own would be an integer
        // division, 0 up to the last sample.
        const long double t = window * i / plotPoints;
        const LossyState x = response.at(t);
        traces.t.push_back(double(t));
        traces.share.push_back(double(response.outputEnergy(x) / response.initialEnergy()));
        // This order fixes which wave each index of traces.waves holds.
        const long double values[] = { x.v1, x.i1, x.v2, x.i2 };
        for (size_t w = 0; w < 4; ++w)
            traces.waves[w].push_back(double(sign * values[w]));
    }
    for (const SharePeak &peak : a.peaks) {
        traces.peaks.push_back(double(peak.time));
        traces.peakShares.push_back(double(peak.share));
    }
    for (const QuenchInstant &zero : a.currentZeros)
        traces.zeros.push_back(double(zero.time));
    traces.transferTime = double(network.transferTime);
    plot->setTraces(std::move(traces));

    QStringList summary { QString::fromStdString(shareAtTransferTimeLine(a)) };
    // An analysis may have no best peak; the summary is then the transfer-time line alone.
    if (const std::optional<std::string> best = bestPeakLine(a))
        summary << QString::fromStdString(*best);
    summaryLabel->setText(summary.join(u'\n'));
    fillResultTable(peaksTable, sharePeakTable(a));
    fillResultTable(zerosTable, currentZeroTable(a));
    fillResultTable(modesTable, lossyModeTable(a));
    // Replaces a readout that belonged to the previous analysis.
    readoutLabel->setText(u"Click the plot to read the response at a time."_s);
}

// A gap in series with C1 opens at a zero of its current; what stays is the energy outside
// C1. The asymmetrical design's output has C1 in series with C2 in it, so its output share
// counts energy in C1 that a quench gives up.
void LossesDialog::showQuench(const LossyNetwork &network, const LossAnalysis &a)
{
    quenchLabel->setText(
        QString::fromStdString(bestQuenchLine(a, network.kind == DesignKind::Asymmetrical)));
}

// The target is optional, so missing answers are a normal case and give a prompt, not an error.
void LossesDialog::showInverse(const std::optional<InverseAnswers> &answers)
{
    if (!answers) {
        inverseLabel->setText(u"Give a target share for the quality it needs."_s);
        return;
    }
    QStringList sentences;
    for (const std::string &sentence : inverseAnswerLines(*answers, 2))
        sentences << QString::fromStdString(sentence);
    inverseLabel->setText(sentences.join(u' '));
}

// Evaluates the response anew at the picked time instead of reading the nearest plotted sample, so
// the figures do not depend on the spacing of the samples. The starting value and the sign are
// chosen as in showAnalysis, which keeps the readout in line with the curves.
void LossesDialog::showReadout(double t)
{
    if (!m_network)
        return;
    const LossyResponse response(*m_network, initialValue(state()));
    const long double sign = m_network->designed ? m_network->designed->sign : 1;
    const LossyState x = response.at(t);
    readoutLabel->setText(u"t = %1: share %2, v1 %3, i1 %4, v2 %5, i2 %6"_s.arg(
        figureText(t, "s", 6), figureShare(response.outputEnergy(x) / response.initialEnergy()),
        figureText(double(sign * x.v1), "V", 5), figureText(double(sign * x.i1), "A", 5),
        figureText(double(sign * x.v2), "V", 5), figureText(double(sign * x.i2), "A", 5)));
}
