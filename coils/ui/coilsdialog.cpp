// SPDX-License-Identifier: GPL-3.0-or-later
#include "coilsdialog.h"

#include "coilerror.h"
#include "coilsideview.h"
#include "coiltexts.h"
#include "engineering.h"
#include "faults.h"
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

QString engineering(long double value, const char *unit)
{
    return QString::fromStdString(EngineeringStr(double(value), unit, 6));
}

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

CoilsDialog::CoilsDialog(const DesignState &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(u"CoilsDialog"_s);
    setWindowTitle(u"Coils"_s);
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
    statusLabel = new QLabel;
    statusLabel->setObjectName(u"statusLabel"_s);
    statusLabel->setWordWrap(true);
    createButtons();
    auto *right = new QVBoxLayout;
    right->addWidget(sideView, 1);
    right->addWidget(resultsLabel);
    right->addWidget(statusLabel);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(useButton);
    buttons->addWidget(fitButton);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(inputs);
    layout->addLayout(right, 1);
    recompute();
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
    connect(input, &QLineEdit::textChanged, this, &CoilsDialog::recompute);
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
    connect(topLoadKind, &QComboBox::currentIndexChanged, this, &CoilsDialog::recompute);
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
    connect(primaryKind, &QComboBox::currentIndexChanged, this, &CoilsDialog::recompute);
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

void CoilsDialog::setDesign(std::optional<DesignKind> kind)
{
    m_design = kind;
    fitButton->setEnabled(kind == DesignKind::Transformer && m_figures.has_value());
}

CoilSet CoilsDialog::readCoilSet() const
{
    return coilSetFromCoilTexts(inputTexts(), coilInputName);
}

void CoilsDialog::recompute()
{
    if (!fitButton) // the inputs are still being made
        return;
    topLoadTube->setEnabled(topLoadKind->currentIndex() == 2);
    topLoadDiameter->setEnabled(topLoadKind->currentIndex() > 0);
    topLoadGap->setEnabled(topLoadKind->currentIndex() > 0);
    primaryAngle->setEnabled(primaryKind->currentIndex() == 2);
    QString refusal;
    try {
        const CoilSet set = readCoilSet();
        m_figures = coilFigures(set);
        sideView->setCoilSet(set);
        showFigures(*m_figures);
    } catch (const InputTextError &error) {
        refusal = QString::fromStdString(error.message());
    } catch (const Fault &fault) {
        refusal = QString::fromStdString(fault.message());
    }
    if (!refusal.isEmpty()) {
        m_figures.reset();
        sideView->setCoilSet(std::nullopt);
        resultsLabel->clear();
    }
    statusLabel->setText(refusal);
    useButton->setEnabled(m_figures.has_value());
    fitButton->setEnabled(m_design == DesignKind::Transformer && m_figures.has_value());
}

void CoilsDialog::showFigures(const CoilFigures &f)
{
    QStringList lines {
        u"L2 = "_s + engineering(f.L2, "H") + u"  (current sheet "_s + engineering(f.L2Sheet, "H")
            + u")"_s,
        u"C2 = "_s + engineering(f.C2, "F") + u"  (top load "_s
            + engineering(f.topLoadCapacitance, "F") + u" + self "_s
            + engineering(f.selfCapacitance, "F") + u")"_s,
        u"f2 = "_s + engineering(f.f2, "Hz") + u"  (bare coil "_s
            + engineering(f.selfResonance, "Hz") + u")"_s,
        u"L1 = "_s + engineering(f.L1, "H") + u"   M = "_s + engineering(f.M, "H"),
        u"k12 = "_s + QString::number(double(f.k12), 'f', 6),
        u"Q2 = "_s + QString::number(double(f.Q2), 'f', 0) + u"   Q1 = "_s
            + QString::number(double(f.Q1), 'f', 0) + u"  (at f2, skin effect only)"_s,
    };
    resultsLabel->setText(lines.join(u'\n'));
}

void CoilsDialog::useElements()
{
    if (m_figures)
        emit elementsChosen(numberText(m_figures->L2), numberText(m_figures->C2));
}

void CoilsDialog::fitPrimary()
{
    try {
        const CoilSet set = readCoilSet();
        const long double L1 = m_state.L1.value();
        const long double k12 = std::fabs(m_state.k12.value());
        const PrimaryFit fit = ::fitPrimary(set.secondary, set.primary, L1, k12);
        if (!fit.found) {
            QString text = QString::fromStdString(fit.reason) + u"."_s;
            const std::optional<ReachableMode> nearest = m_designInputs && fit.turns > 0
                ? nearestReachableMode(m_designInputs(), set.secondary, set.primary, k12,
                                       fit.largestK12)
                : std::nullopt;
            if (nearest)
                text += u" The nearest mode it reaches is k=%1, l=%2 (k12 %3): %4 turns at %5."_s
                            .arg(nearest->pair.k)
                            .arg(nearest->pair.l)
                            .arg(double(nearest->k12), 0, 'f', 4)
                            .arg(double(nearest->fit.turns), 0, 'f', 4)
                            .arg(engineering(nearest->fit.height, "m"));
            else
                text += u" It reaches no mode with l up to 21."_s;
            statusLabel->setText(text);
            return;
        }
        primaryTurns->setText(numberText(fit.turns));
        primaryHeight->setText(millimetreText(fit.height));
        statusLabel->setText(u"Fitted: "_s + QString::number(double(fit.turns), 'f', 4)
                             + u" turns, the secondary "_s + engineering(fit.height, "m")
                             + u" above the primary"_s);
    } catch (const InputTextError &error) {
        statusLabel->setText(QString::fromStdString(error.message()));
    } catch (const Fault &fault) {
        statusLabel->setText(QString::fromStdString(fault.message()));
    }
}
