// SPDX-License-Identifier: GPL-3.0-or-later
#include "lossesdialog.h"

#include "designlosses.h"
#include "dialogfigures.h"
#include "lossfields.h"
#include "lossplot.h"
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

constexpr int plotPoints = 900; // samples of the traces over the window

void setRow(QTableWidget *widget, int row, const QStringList &cells, double tooltip)
{
    for (int column = 0; column < int(cells.size()); ++column) {
        auto *item = new QTableWidgetItem(cells[column]);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(QString::number(tooltip, 'g', 17) + u" s"_s);
        widget->setItem(row, column, item);
    }
}

// The share typed as the target, read as tav4 losses reads --target; none when it is empty.
std::optional<long double> targetShare(const QLineEdit *edit)
{
    return quantityFieldValue(edit, u"--target"_s);
}

long double initialValue(const DesignState &state)
{
    return state.energyInL1 ? state.i1Initial.value() : state.v1Initial.value();
}

} // namespace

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
    halfcycles->setSpecialValueText(u"all"_s);
    halfcycles->setAccessibleName(u"Best of the first N peaks"_s);
    targetValue = new QLineEdit(u"0.9"_s);
    targetValue->setObjectName(u"TargetValue"_s);
    targetValue->setPlaceholderText(u"none, or such as 90%"_s);
    setFieldQuantity(targetValue, Quantity::Share);
    targetValue->setAccessibleName(u"Target share"_s);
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

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);
}

void LossesDialog::compute()
{
    const LossInputs inputs = losses().inputs();
    const std::optional<long double> target = targetShare(targetValue);
    const LossyNetwork network = lossyNetwork(*design(), state(), inputs);
    const size_t count = size_t(halfcycles->value());
    std::optional<InverseAnswers> answers;
    if (target)
        answers = inverseAnswers(network, *target, count);
    const LossAnalysis analysis = analyzeLosses(network, count);
    showAnalysis(network, analysis);
    showQuench(network, analysis);
    showInverse(answers);
    showStatus(lossesUsedText(network));
}

void LossesDialog::clearResults()
{
    m_network.reset();
    plot->setTraces({});
    for (QLabel *label : { summaryLabel, quenchLabel, inverseLabel, readoutLabel })
        label->clear();
    for (QTableWidget *table : { peaksTable, zerosTable, modesTable })
        table->setRowCount(0);
}

void LossesDialog::showAnalysis(const LossyNetwork &network, const LossAnalysis &a)
{
    m_network = network;
    const LossyResponse response(network, initialValue(state()));
    const long double sign = network.designed ? network.designed->sign : 1;
    LossPlot::Traces traces;
    const long double window = analysisWindow * network.transferTime;
    for (int i = 0; i <= plotPoints; ++i) {
        const long double t = window * i / plotPoints;
        const LossyState x = response.at(t);
        traces.t.push_back(double(t));
        traces.share.push_back(double(response.outputEnergy(x) / response.initialEnergy()));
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

    QStringList summary;
    summary << u"Share at T = %1: %2"_s.arg(figureText(double(a.transferTime), "s", 7),
                                            figureShare(a.shareAtT));
    if (a.best)
        summary << u"Best peak: %1 at %2 (peak %3)"_s
                       .arg(figureShare(a.best->share), figureText(double(a.best->time), "s", 7))
                       .arg(a.bestIndex);
    summaryLabel->setText(summary.join(u'\n'));

    peaksTable->setRowCount(int(a.peaks.size()));
    for (size_t i = 0; i < a.peaks.size(); ++i)
        setRow(peaksTable, int(i),
               { QString::number(i + 1), figureText(double(a.peaks[i].time), "s", 7),
                 figureShare(a.peaks[i].share) },
               double(a.peaks[i].time));
    zerosTable->setRowCount(int(a.currentZeros.size()));
    for (size_t i = 0; i < a.currentZeros.size(); ++i)
        setRow(zerosTable, int(i),
               { figureText(double(a.currentZeros[i].time), "s", 7),
                 figureShare(a.currentZeros[i].trapped), figureShare(a.currentZeros[i].inC1) },
               double(a.currentZeros[i].time));
    modesTable->setRowCount(int(a.modes.size()));
    for (size_t i = 0; i < a.modes.size(); ++i)
        setRow(modesTable, int(i),
               { figureText(double(a.modes[i].frequency), "Hz", 7),
                 figureQuality(a.modes[i].quality) },
               double(a.modes[i].frequency));
    readoutLabel->setText(u"Click the plot to read the response at a time."_s);
}

// A gap in series with C1 opens at a zero of its current; what stays is the energy outside
// C1. The asymmetrical design's output has C1 in series with C2 in it, so its output share
// counts energy in C1 that a quench gives up.
void LossesDialog::showQuench(const LossyNetwork &network, const LossAnalysis &a)
{
    if (!a.bestQuench) {
        quenchLabel->setText(u"The current through C1 has no zero within 1.5 T: no instant "
                             "for a gap to quench."_s);
        return;
    }
    QString text
        = u"Best quench: %1 left in the network at %2, the energy outside C1 when a "
          "gap in series with C1 opens at a zero of its current."_s.arg(
              figureShare(a.bestQuench->trapped), figureText(double(a.bestQuench->time), "s", 7));
    if (network.kind == DesignKind::Asymmetrical)
        text
            += u" C1 lies in series with C2 on the output: it holds %1 then, which counts in "
               "the output share but is lost to the quench."_s.arg(figureShare(a.bestQuench->inC1));
    else if (a.bestQuench->inC1 >= 0.5e-3L) // a share that shows against the best peak
        text += u" C1 still holds %1 then, which the quench loses."_s.arg(
            figureShare(a.bestQuench->inC1));
    quenchLabel->setText(text);
}

void LossesDialog::showInverse(const std::optional<InverseAnswers> &answers)
{
    if (!answers) {
        inverseLabel->setText(u"Give a target share for the quality it needs."_s);
        return;
    }
    const QString target = figureShare(answers->target);
    QStringList sentences;
    sentences << (answers->smallestOutputQ
                      ? u"A best share of %1 needs Q2 of at least %2 with the loss of L1 as "
                        "given."_s.arg(target, figureQuality(*answers->smallestOutputQ))
                      : u"No Q2 up to %1 reaches a best share of %2 with the loss of L1 as "
                        "given."_s.arg(figureQuality(inverseHighestQ), target));
    sentences << (answers->smallestEqualQ
                      ? u"With one Q on both coils it needs Q of at least %1."_s.arg(
                          figureQuality(*answers->smallestEqualQ))
                      : u"With one Q on both coils no Q up to %1 reaches it, the load and the "
                        "streamers as given."_s.arg(figureQuality(inverseHighestQ)));
    const QString unloaded = figureShare(answers->unloadedShare);
    sentences << (answers->halvingLoad
                      ? u"A load of %1 across the output halves the best share without a load, "
                        "%2."_s.arg(figureText(double(*answers->halvingLoad), "\u03a9", 6),
                                    unloaded)
                      : u"No load from 10\u207b\u2076 to 10\u2079 times the output's impedance "
                        "halves the best share without a load, %1."_s.arg(unloaded));
    inverseLabel->setText(sentences.join(u' '));
}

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
