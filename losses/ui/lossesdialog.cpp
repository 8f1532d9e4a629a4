// SPDX-License-Identifier: GPL-3.0-or-later
#include "lossesdialog.h"

#include "engineering.h"
#include "lossplot.h"
#include "lossyresponse.h"
#include "partstext.h"
#include "quantityfield.h"
#include "resulttable.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr int plotPoints = 900; // samples of the traces over the window

QString engineering(double value, const char *unit, int digits)
{
    return QString::fromStdString(EngineeringStr(value, unit, digits));
}

QString percent(long double share)
{
    return QString::number(double(100 * share), 'f', 4) + u" %"_s;
}

QString quality(long double Q)
{
    return std::isinf(Q) ? u"\u221e"_s : QString::number(double(Q), 'g', 6);
}

void setRow(QTableWidget *widget, int row, const QStringList &cells, double tooltip)
{
    for (int column = 0; column < int(cells.size()); ++column) {
        auto *item = new QTableWidgetItem(cells[column]);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(QString::number(tooltip, 'g', 17) + u" s"_s);
        widget->setItem(row, column, item);
    }
}

QLineEdit *numberEdit(const QString &name, const QString &text, const QString &placeholder)
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    return edit;
}

QComboBox *lossKind(const QString &name, const QString &coil)
{
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    combo->addItem(u"Q"_s + coil);
    combo->addItem(u"R"_s + coil + u" (\u03a9)"_s);
    return combo;
}

// The strict number of a field, or none when it is empty; `name` names it in a refusal.
std::optional<long double> fieldValue(const QLineEdit *edit, const char *name)
{
    return quantityFieldValue(edit, QString::fromLatin1(name));
}

// A refusal with the command line's option names read as the fields' names.
QString fieldMessage(const std::string &message)
{
    QString text = QString::fromStdString(message);
    const std::pair<const char *, const char *> names[] = { { "--R1:", "R1:" },
                                                            { "--Q1:", "Q1:" },
                                                            { "--R2:", "R2:" },
                                                            { "--Q2:", "Q2:" },
                                                            { "--rload:", "Load:" },
                                                            { "--streamer:", "Streamers:" },
                                                            { "--target:", "Target share:" } };
    for (const auto &[option, field] : names)
        if (text.startsWith(QLatin1String(option)))
            return QLatin1String(field) + text.mid(qsizetype(std::strlen(option)));
    return text;
}

std::optional<std::string> fieldText(const QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text.toStdString();
}

} // namespace

LossesDialog::LossesDialog(const DesignState &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(u"LossesDialog"_s);
    setWindowTitle(u"Losses and quench"_s);
    setModal(false);
    createInputs();
    createResults();
    createLayout();
    resize(1120, 740);
    setDesign(std::nullopt);
}

void LossesDialog::createInputs()
{
    designLabel = new QLabel;
    designLabel->setObjectName(u"DesignLabel"_s);
    primaryKind = lossKind(u"PrimaryKind"_s, u"1"_s);
    primaryValue = numberEdit(u"PrimaryValue"_s, u"100"_s, tr("lossless"));
    secondaryKind = lossKind(u"SecondaryKind"_s, u"2"_s);
    secondaryValue = numberEdit(u"SecondaryValue"_s, u"100"_s, tr("lossless"));
    loadValue = numberEdit(u"LoadValue"_s, {}, tr("none, or such as 100k\u03a9"));
    streamerValue = numberEdit(u"StreamerValue"_s, {}, tr("none, or such as 5pF"));
    halfcycles = new QSpinBox;
    halfcycles->setObjectName(u"Halfcycles"_s);
    halfcycles->setRange(0, 10000);
    halfcycles->setSpecialValueText(tr("all"));
    targetValue = numberEdit(u"TargetValue"_s, u"0.9"_s, tr("none, or such as 90%"));
    analyseButton = new QPushButton(tr("&Analyse"));
    analyseButton->setObjectName(u"AnalyseButton"_s);
    analyseButton->setDefault(true);
    connect(analyseButton, &QPushButton::clicked, this, &LossesDialog::analyse);
    for (QLineEdit *edit : { primaryValue, secondaryValue, loadValue, streamerValue, targetValue })
        connect(edit, &QLineEdit::returnPressed, this, &LossesDialog::analyse);
    // A coil's loss is a quality factor or a resistance, as its kind says.
    for (const auto &[kind, value] :
         { std::pair(primaryKind, primaryValue), std::pair(secondaryKind, secondaryValue) }) {
        const auto follow = [kind, value] {
            setFieldQuantity(value,
                             kind->currentIndex() == 1 ? Quantity::Resistance : Quantity::Number);
        };
        follow();
        connect(kind, &QComboBox::currentIndexChanged, this, follow);
    }
    setFieldQuantity(loadValue, Quantity::Resistance);
    setFieldQuantity(streamerValue, Quantity::Capacitance);
    setFieldQuantity(targetValue, Quantity::Share);
    const std::pair<QWidget *, const char *> names[]
        = { { primaryKind, "Loss of L1 as" },
            { primaryValue, "Loss of L1" },
            { secondaryKind, "Loss of L2 as" },
            { secondaryValue, "Loss of L2" },
            { loadValue, "Load across the output" },
            { streamerValue, "Streamers in farads" },
            { halfcycles, "Best of the first N peaks" },
            { targetValue, "Target share" } };
    for (const auto &[widget, name] : names)
        widget->setAccessibleName(tr(name));
}

void LossesDialog::createResults()
{
    statusLabel = new QLabel;
    statusLabel->setObjectName(u"StatusLabel"_s);
    statusLabel->setWordWrap(true);
    summaryLabel = new QLabel;
    summaryLabel->setObjectName(u"SummaryLabel"_s);
    summaryLabel->setWordWrap(true);
    summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inverseLabel = new QLabel;
    inverseLabel->setObjectName(u"InverseLabel"_s);
    inverseLabel->setWordWrap(true);
    inverseLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    readoutLabel = new QLabel(tr("Click the plot to read the response at a time."));
    readoutLabel->setObjectName(u"ReadoutLabel"_s);
    readoutLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    plot = new LossPlot;
    connect(plot, &LossPlot::timePicked, this, &LossesDialog::showReadout);
    peaksTable = resultTable(u"PeaksTable"_s, { tr("Peak"), tr("Time"), tr("Share") });
    zerosTable = resultTable(u"ZerosTable"_s, { tr("C1 current zero"), tr("Trapped share") });
    modesTable = resultTable(u"ModesTable"_s, { tr("Frequency"), tr("Q") });
}

void LossesDialog::createLayout()
{
    auto *inputs = new QGroupBox(tr("Losses"));
    auto *form = new QFormLayout(inputs);
    auto *primary = new QHBoxLayout;
    primary->addWidget(primaryKind);
    primary->addWidget(primaryValue, 1);
    auto *secondary = new QHBoxLayout;
    secondary->addWidget(secondaryKind);
    secondary->addWidget(secondaryValue, 1);
    form->addRow(tr("Primary L1"), primary);
    form->addRow(tr("Secondary L2"), secondary);
    form->addRow(tr("&Load across the output (\u03a9)"), loadValue);
    form->addRow(tr("&Streamers (F)"), streamerValue);
    form->addRow(tr("Best of the first &N peaks"), halfcycles);
    form->addRow(tr("&Target share"), targetValue);
    form->addRow(analyseButton);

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
    left->addWidget(inputs);
    left->addWidget(summaryLabel);
    left->addWidget(inverseLabel);
    left->addLayout(tables, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(plot, 1);
    right->addWidget(readoutLabel);
    right->addWidget(statusLabel);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);
}

void LossesDialog::setDesign(std::optional<DesignKind> kind)
{
    m_kind = kind;
    analyseButton->setEnabled(kind.has_value());
    if (!kind) {
        designLabel->setText(tr("No completed design: press a design button first."));
        return;
    }
    QString title = QString::fromLatin1(networkTitle(*kind));
    title[0] = title[0].toUpper();
    designLabel->setText(tr("%1 design, energy in %2, mode %3,%4")
                             .arg(title, m_state.energyInL1 ? u"L1"_s : u"C1"_s)
                             .arg(m_state.k)
                             .arg(m_state.l));
    analyse();
}

LossTexts LossesDialog::lossTexts() const
{
    LossTexts texts;
    (primaryKind->currentIndex() == 1 ? texts.R[0] : texts.Q[0]) = fieldText(primaryValue);
    (secondaryKind->currentIndex() == 1 ? texts.R[1] : texts.Q[1]) = fieldText(secondaryValue);
    texts.rload = fieldText(loadValue);
    texts.streamer = fieldText(streamerValue);
    return texts;
}

void LossesDialog::setLossTexts(const LossTexts &texts)
{
    const auto show = [](QLineEdit *edit, const std::optional<std::string> &text) {
        edit->setText(text ? QString::fromStdString(*text) : QString());
    };
    primaryKind->setCurrentIndex(texts.R[0] ? 1 : 0);
    show(primaryValue, texts.R[0] ? texts.R[0] : texts.Q[0]);
    secondaryKind->setCurrentIndex(texts.R[1] ? 1 : 0);
    show(secondaryValue, texts.R[1] ? texts.R[1] : texts.Q[1]);
    show(loadValue, texts.rload);
    show(streamerValue, texts.streamer);
}

LossInputs LossesDialog::readInputs() const
{
    LossInputs inputs;
    const bool primaryR = primaryKind->currentIndex() == 1;
    const bool secondaryR = secondaryKind->currentIndex() == 1;
    (primaryR ? inputs.R1 : inputs.Q1) = fieldValue(primaryValue, primaryR ? "R1" : "Q1");
    (secondaryR ? inputs.R2 : inputs.Q2) = fieldValue(secondaryValue, secondaryR ? "R2" : "Q2");
    inputs.rload = fieldValue(loadValue, "Load");
    if (const std::optional<long double> farads = fieldValue(streamerValue, "Streamers"))
        inputs.streamer = *farads;
    checkLossInputs(inputs);
    return inputs;
}

void LossesDialog::analyse()
{
    if (!m_kind)
        return;
    try {
        const LossInputs inputs = readInputs();
        std::optional<long double> target = fieldValue(targetValue, "Target share");
        const LossyNetwork network = lossyNetwork(*m_kind, m_state, inputs);
        const size_t count = size_t(halfcycles->value());
        std::optional<InverseAnswers> answers;
        if (target)
            answers = inverseAnswers(network, *target, count);
        showAnalysis(network, analyzeLosses(network, count));
        showInverse(answers);
        showStatus(tr("Analysed %1 with R1 = %2 and R2 = %3.")
                       .arg(designKinds[size_t(*m_kind)].name,
                            engineering(double(network.R1), "\u03a9", 6),
                            engineering(double(network.R2), "\u03a9", 6)));
    } catch (const LossError &error) {
        showStatus(fieldMessage(error.what()), true);
    } catch (const std::exception &error) {
        showStatus(QString::fromStdString(error.what()), true);
    }
}

void LossesDialog::showAnalysis(const LossyNetwork &network, const LossAnalysis &a)
{
    m_network = network;
    const long double initial
        = m_state.energyInL1 ? m_state.i1Initial.value() : m_state.v1Initial.value();
    const LossyResponse response(network, initial);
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
    summary << tr("Share at T = %1: %2")
                   .arg(engineering(double(a.transferTime), "s", 7), percent(a.shareAtT));
    if (a.best)
        summary << tr("Best peak: %1 at %2 (peak %3)")
                       .arg(percent(a.best->share), engineering(double(a.best->time), "s", 7))
                       .arg(a.bestIndex);
    if (a.bestQuench)
        summary << tr("Best quench: %1 trapped at %2")
                       .arg(percent(a.bestQuench->trapped),
                            engineering(double(a.bestQuench->time), "s", 7));
    summaryLabel->setText(summary.join(u'\n'));

    peaksTable->setRowCount(int(a.peaks.size()));
    for (size_t i = 0; i < a.peaks.size(); ++i)
        setRow(peaksTable, int(i),
               { QString::number(i + 1), engineering(double(a.peaks[i].time), "s", 7),
                 percent(a.peaks[i].share) },
               double(a.peaks[i].time));
    zerosTable->setRowCount(int(a.currentZeros.size()));
    for (size_t i = 0; i < a.currentZeros.size(); ++i)
        setRow(zerosTable, int(i),
               { engineering(double(a.currentZeros[i].time), "s", 7),
                 percent(a.currentZeros[i].trapped) },
               double(a.currentZeros[i].time));
    modesTable->setRowCount(int(a.modes.size()));
    for (size_t i = 0; i < a.modes.size(); ++i)
        setRow(modesTable, int(i),
               { engineering(double(a.modes[i].frequency), "Hz", 7), quality(a.modes[i].quality) },
               double(a.modes[i].frequency));
    readoutLabel->setText(tr("Click the plot to read the response at a time."));
}

void LossesDialog::showInverse(const std::optional<InverseAnswers> &answers)
{
    if (!answers) {
        inverseLabel->setText(tr("Give a target share for the quality it needs."));
        return;
    }
    const auto value = [](const std::optional<long double> &answer, bool ohms) {
        if (!answer)
            return tr("not reached");
        return ohms ? engineering(double(*answer), "\u03a9", 6) : quality(*answer);
    };
    inverseLabel->setText(tr("For a best share of %1: Q2 at least %2 with L1 as given, or Q at "
                             "least %3 on both coils.\nLoad that halves the best share %4 "
                             "without load: %5")
                              .arg(percent(answers->target), value(answers->smallestOutputQ, false),
                                   value(answers->smallestEqualQ, false),
                                   percent(answers->unloadedShare),
                                   value(answers->halvingLoad, true)));
}

void LossesDialog::showReadout(double t)
{
    if (!m_network)
        return;
    const long double initial
        = m_state.energyInL1 ? m_state.i1Initial.value() : m_state.v1Initial.value();
    const LossyResponse response(*m_network, initial);
    const long double sign = m_network->designed ? m_network->designed->sign : 1;
    const LossyState x = response.at(t);
    readoutLabel->setText(tr("t = %1: share %2, v1 %3, i1 %4, v2 %5, i2 %6")
                              .arg(engineering(t, "s", 6),
                                   percent(response.outputEnergy(x) / response.initialEnergy()),
                                   engineering(double(sign * x.v1), "V", 5),
                                   engineering(double(sign * x.i1), "A", 5),
                                   engineering(double(sign * x.v2), "V", 5),
                                   engineering(double(sign * x.i2), "A", 5)));
}

void LossesDialog::showStatus(const QString &text, bool error)
{
    statusLabel->setText(text);
    statusLabel->setStyleSheet(error ? u"color: #c00000"_s : QString());
}
