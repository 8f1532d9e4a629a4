// SPDX-License-Identifier: GPL-3.0-or-later
#include "coilsdialog.h"

#include "coilerror.h"
#include "coilsideview.h"
#include "coiltexts.h"
#include "faults.h"
#include "figuretext.h"
#include "mainwindow.h"
#include "primaryfit.h"
#include "quantityfield.h"
#include "reachablemode.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A number the main window reads as typed, the nine significant digits it shows.
QString numberText(long double value)
{
    return QString::number(double(value), 'g', 9);
}

// A length as the dialog writes it: millimetres with their unit, nine significant digits.
QString millimetreText(long double metres)
{
    return QString::number(double(metres * 1000), 'g', 9) + u"mm"_s;
}

} // namespace

CoilsDialog::CoilsDialog(const ToolContext &context)
    : ToolDialog(context, facts)
{
    auto *inputs = new QVBoxLayout;
    const auto group = [&](const QString &title) {
        auto *box = new QGroupBox(title);
        auto *form = new QFormLayout(box);
        inputs->addWidget(box);
        return form;
    };
    createSecondaryInputs(group(u"Secondary"_s));
    createTopLoadInputs(group(u"Top load"_s));
    createPrimaryInputs(group(u"Primary"_s));
    inputs->addStretch();
    sideView = new CoilSideView;
    resultsLabel = new QLabel;
    resultsLabel->setObjectName(u"resultsLabel"_s);
    resultsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fitLabel = new QLabel;
    fitLabel->setObjectName(u"fitLabel"_s);
    fitLabel->setWordWrap(true);
    createButtons();
    auto *right = new QVBoxLayout;
    right->addWidget(sideView, 1);
    right->addWidget(resultsLabel);
    right->addWidget(statusLabel);
    right->addWidget(fitLabel);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(useButton);
    buttons->addWidget(fitButton);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(inputs);
    layout->addLayout(right, 1);
    refresh();
}

QLineEdit *CoilsDialog::addInput(QFormLayout *form, const char *name, const QString &label,
                                 const char *text)
{
    auto *input = new QLineEdit(QString::fromLatin1(text));
    input->setObjectName(QString::fromLatin1(name));
    // secondaryInnerDiameter is "secondary-inner-diameter" in a design file.
    QString key;
    for (const QChar c : QString::fromLatin1(name))
        key += c.isUpper() ? u"-"_s + c.toLower() : QString(c);
    key.replace(u"top-load"_s, u"topload"_s);
    input->setProperty("coilTextKey", key);
    setFieldQuantity(input, coilTextQuantity(key.toStdString()).value_or(Quantity::Number));
    form->addRow(label, input);
    connect(input, &QLineEdit::textChanged, this, &CoilsDialog::refresh);
    return input;
}

void CoilsDialog::createSecondaryInputs(QFormLayout *form)
{
    secondaryDiameter = addInput(form, "secondaryDiameter", u"Diameter (m)"_s, "160mm");
    secondaryTurns = addInput(form, "secondaryTurns", u"Turns"_s, "1000");
    secondaryLength = addInput(form, "secondaryLength", u"Winding length (m)"_s, "600mm");
    secondaryWire = addInput(form, "secondaryWire", u"Wire (m)"_s, "0.5mm");
    secondaryBase = addInput(form, "secondaryBase", u"Base above ground (m)"_s, "300mm");
}

void CoilsDialog::createTopLoadInputs(QFormLayout *form)
{
    topLoadKind = new QComboBox;
    topLoadKind->setObjectName(u"topLoadKind"_s);
    topLoadKind->addItems({ u"None"_s, u"Sphere"_s, u"Toroid"_s });
    topLoadKind->setCurrentIndex(2);
    form->addRow(u"Kind"_s, topLoadKind);
    connect(topLoadKind, &QComboBox::currentIndexChanged, this, &CoilsDialog::refresh);
    topLoadDiameter = addInput(form, "topLoadDiameter", u"Outside diameter (m)"_s, "609.6mm");
    topLoadTube = addInput(form, "topLoadTube", u"Tube (m)"_s, "152.4mm");
    topLoadGap = addInput(form, "topLoadGap", u"Gap above the coil (m)"_s, "20mm");
}

void CoilsDialog::createPrimaryInputs(QFormLayout *form)
{
    primaryKind = new QComboBox;
    primaryKind->setObjectName(u"primaryKind"_s);
    primaryKind->addItems({ u"Flat spiral"_s, u"Helix"_s, u"Cone"_s });
    form->addRow(u"Kind"_s, primaryKind);
    connect(primaryKind, &QComboBox::currentIndexChanged, this, &CoilsDialog::refresh);
    primaryInnerDiameter = addInput(form, "primaryInnerDiameter", u"Inner diameter (m)"_s, "250mm");
    primaryTurns = addInput(form, "primaryTurns", u"Turns (a tap)"_s, "15");
    primaryPitch = addInput(form, "primaryPitch", u"Pitch (m)"_s, "10mm");
    primaryWire = addInput(form, "primaryWire", u"Wire or tube (m)"_s, "6mm");
    primaryAngle = addInput(form, "primaryAngle", u"Cone angle (\u00b0)"_s, "30");
    primaryHeight = addInput(form, "primaryHeight", u"Secondary above the primary (m)"_s, "10mm");
}

void CoilsDialog::createButtons()
{
    useButton = new QPushButton(u"Use L2 and C2"_s);
    useButton->setObjectName(u"useButton"_s);
    useButton->setToolTip(u"Put this secondary's L2 and C2 into the main window's inputs"_s);
    connect(useButton, &QPushButton::clicked, this, &CoilsDialog::useElements);
    fitButton = new QPushButton(u"Fit primary to the design"_s);
    fitButton->setObjectName(u"fitButton"_s);
    fitButton->setToolTip(u"The turns and height that give the last transformer-coupled "
                          "design's L1 and k12"_s);
    fitButton->setEnabled(false);
    connect(fitButton, &QPushButton::clicked, this, &CoilsDialog::fitPrimary);
}

namespace {

const char *const topLoadKindNames[] = { "none", "sphere", "toroid" };
const char *const primaryKindNames[] = { "spiral", "helix", "cone" };

} // namespace

CoilTexts CoilsDialog::inputTexts() const
{
    CoilTexts texts;
    for (QLineEdit *input : findChildren<QLineEdit *>()) {
        const std::string key = input->property("coilTextKey").toString().toStdString();
        if (!key.empty())
            texts[key] = input->text().trimmed().toStdString();
    }
    texts["topload-kind"] = topLoadKindNames[std::max(0, topLoadKind->currentIndex())];
    texts["primary-kind"] = primaryKindNames[std::max(0, primaryKind->currentIndex())];
    return texts;
}

void CoilsDialog::setInputTexts(const CoilTexts &texts)
{
    for (QLineEdit *input : findChildren<QLineEdit *>()) {
        const auto text = texts.find(input->property("coilTextKey").toString().toStdString());
        if (text != texts.end())
            input->setText(QString::fromStdString(text->second));
    }
    const auto choose = [&](QComboBox *box, const char *key, const auto &names) {
        const auto text = texts.find(key);
        if (text == texts.end())
            return;
        for (size_t i = 0; i < std::size(names); ++i)
            if (text->second == names[i])
                box->setCurrentIndex(int(i));
    };
    choose(topLoadKind, "topload-kind", topLoadKindNames);
    choose(primaryKind, "primary-kind", primaryKindNames);
}

CoilSet CoilsDialog::readCoilSet() const
{
    return coilSetFromCoilTexts(inputTexts(), coilInputName);
}

void CoilsDialog::compute()
{
    if (!fitButton) // the inputs are still being made
        return;
    topLoadTube->setEnabled(topLoadKind->currentIndex() == 2);
    topLoadDiameter->setEnabled(topLoadKind->currentIndex() > 0);
    topLoadGap->setEnabled(topLoadKind->currentIndex() > 0);
    primaryAngle->setEnabled(primaryKind->currentIndex() == 2);
    fitLabel->clear();
    const CoilSet set = readCoilSet();
    m_figures = coilFigures(set);
    sideView->setCoilSet(set);
    showFigures(*m_figures);
    useButton->setEnabled(true);
    const bool transformer = design() == DesignKind::Transformer;
    fitButton->setEnabled(transformer);
    showStatus(transformer ? QString()
                           : u"Fit primary needs a transformer-coupled design on screen."_s);
}

void CoilsDialog::clearResults()
{
    if (!fitButton)
        return;
    m_figures.reset();
    sideView->setCoilSet(std::nullopt);
    resultsLabel->clear();
    fitLabel->clear();
    useButton->setEnabled(false);
    fitButton->setEnabled(false);
}

void CoilsDialog::showFigures(const CoilFigures &f)
{
    QStringList lines {
        u"L2 = "_s + figureText(f.L2, "H", 6) + u"  (current sheet "_s
            + figureText(f.L2Sheet, "H", 6) + u")"_s,
        u"C2 = "_s + figureText(f.C2, "F", 6) + u"  (top load "_s
            + figureText(f.topLoadCapacitance, "F", 6) + u" + self "_s
            + figureText(f.selfCapacitance, "F", 6) + u")"_s,
        u"f2 = "_s + figureText(f.f2, "Hz", 6) + u"  (bare coil "_s
            + figureText(f.selfResonance, "Hz", 6) + u")"_s,
        u"L1 = "_s + figureText(f.L1, "H", 6) + u"   M = "_s + figureText(f.M, "H", 6),
        u"k12 = "_s + QString::number(double(f.k12), 'f', 6),
        u"Q2 = "_s + QString::number(double(f.Q2), 'f', 0) + u"   Q1 = "_s
            + QString::number(double(f.Q1), 'f', 0) + u"  (at f2, skin effect only)"_s,
    };
    resultsLabel->setText(lines.join(u'\n'));
}

// The texts go into the main window as if typed: its own change handling follows.
void CoilsDialog::useElements()
{
    if (!m_figures)
        return;
    InputTexts texts = window().inputTexts();
    texts.L2 = numberText(m_figures->L2).toLatin1().toStdString();
    texts.C2 = numberText(m_figures->C2).toLatin1().toStdString();
    window().setInputTexts(texts);
}

void CoilsDialog::fitPrimary()
{
    try {
        const CoilSet set = readCoilSet();
        const long double L1 = state().L1.value();
        const long double k12 = std::fabs(state().k12.value());
        const PrimaryFit fit = ::fitPrimary(set.secondary, set.primary, L1, k12);
        if (!fit.found) {
            QString text = QString::fromStdString(fit.reason) + u"."_s;
            const std::optional<ReachableMode> nearest = fit.turns > 0
                ? nearestReachableMode(window().inputTexts(), set.secondary, set.primary, k12,
                                       fit.largestK12)
                : std::nullopt;
            if (nearest)
                text += u" The nearest mode it reaches is k=%1, l=%2 (k12 %3): %4 turns at %5."_s
                            .arg(nearest->pair.k)
                            .arg(nearest->pair.l)
                            .arg(double(nearest->k12), 0, 'f', 4)
                            .arg(double(nearest->fit.turns), 0, 'f', 4)
                            .arg(figureText(nearest->fit.height, "m", 6));
            else
                text += u" It reaches no mode with l up to 21."_s;
            fitLabel->setText(text);
            return;
        }
        primaryTurns->setText(numberText(fit.turns));
        primaryHeight->setText(millimetreText(fit.height));
        fitLabel->setText(u"Fitted: "_s + QString::number(double(fit.turns), 'f', 4)
                          + u" turns, the secondary "_s + figureText(fit.height, "m", 6)
                          + u" above the primary"_s);
    } catch (const InputTextError &error) {
        fitLabel->setText(QString::fromStdString(withFullStop(error.message())));
    } catch (const Fault &fault) {
        fitLabel->setText(QString::fromStdString(withFullStop(fault.message())));
    }
}
