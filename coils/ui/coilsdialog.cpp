// SPDX-License-Identifier: GPL-3.0-or-later
#include "coilsdialog.h"

#include "coilerror.h"
#include "coilreport.h"
#include "coilsideview.h"
#include "coiltexts.h"
#include "designs.h"
#include "faults.h"
#include "fitreport.h"
#include "fonts.h"
#include "inplaceworker.h"
#include "mainwindow.h"
#include "networkfit.h"
#include "quantityfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A number the main window reads as typed, the nine significant digits it shows.
QString numberText(long double value)
{
    // The long double is narrowed to double and cut to nine digits, so what reads this text back
    // gets the rounded value: 0.0301234567891 becomes 0.0301234568.
    return QString::number(double(value), 'g', 9);
}

// A length as the dialog writes it: millimetres with their unit, nine significant digits.
QString millimetreText(long double metres)
{
    // The inputs are labelled in metres, so the suffix must stay with the number: 0.0123 becomes
    // 12.3mm.
    return QString::number(double(metres * 1000), 'g', 9) + u"mm"_s;
}

QString joinedLines(const std::vector<std::string> &lines)
{
    QStringList joined;
    for (const std::string &line : lines)
        joined << QString::fromStdString(line);
    return joined.join(u'\n');
}

// The figures of tav4 coil secondary with the base and top load of the set, before those in
// place: the top load over the ground, Q at f2.
SecondaryReportInputs secondaryReportInputs(const CoilSet &set)
{
    SecondaryReportInputs in;
    in.coil = set.secondary;
    in.base = set.base;
    in.topLoad = set.placedTopLoad();
    in.gap = set.gap;
    return in;
}

} // namespace

// Builds the widgets in an order the other methods rely on. compute and clearResults take a null
// fitButton to mean that construction is still under way, so createButtons comes after the worker,
// the inputs, the side view and both labels. The closing refresh then brings in the first figures.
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
    m_worker = new InPlaceWorker(this);
    // The worker's two answers exclude each other: figures clear the refusal, and a refusal drops
    // the figures. showInPlace therefore finds at most one of them to show.
    connect(m_worker, &InPlaceWorker::computed, this, [this](const InPlaceFigures &figures) {
        m_inPlace = figures;
        m_inPlaceRefusal.clear();
        showInPlace();
    });
    connect(m_worker, &InPlaceWorker::refused, this, [this](const QString &message) {
        m_inPlace.reset();
        m_inPlaceRefusal = message;
        showInPlace();
    });
    createSecondaryInputs(group(u"Secondary"_s));
    createTopLoadInputs(group(u"Top load"_s));
    createPrimaryInputs(group(u"Primary"_s));
    inputs->addStretch();
    sideView = new CoilSideView;
    resultsLabel = new QLabel;
    resultsLabel->setObjectName(u"resultsLabel"_s);
    resultsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    resultsLabel->setFont(logFont()); // the figures aligned in columns, as printed
    inPlaceLabel = new QLabel;
    inPlaceLabel->setObjectName(u"inPlaceLabel"_s);
    inPlaceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inPlaceLabel->setFont(logFont());
    createButtons();
    auto *right = new QVBoxLayout;
    right->addWidget(sideView, 1);
    right->addWidget(resultsLabel);
    right->addWidget(inPlaceLabel);
    right->addWidget(statusLabel);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(useButton);
    buttons->addWidget(fitButton);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(inputs);
    layout->addLayout(right, 1);
    refresh();
}

// The name does double duty: it is the widget's object name and the source of the key under which
// inputTexts and setInputTexts store and find the text. Renaming an input therefore changes its
// key in design files.
QLineEdit *CoilsDialog::addInput(QFormLayout *form, const char *name, const QString &label,
                                 const char *text)
{
    auto *input = new QLineEdit(QString::fromLatin1(text));
    input->setObjectName(QString::fromLatin1(name));
    // secondaryInnerDiameter is "secondary-inner-diameter" in a design file.
    QString key;
    // Each capital becomes a hyphen and its small letter, so topLoadGap gives top-load-gap; the
    // replacement below then makes it topload-gap, as the keys write top load in one word.
    for (const QChar c : QString::fromLatin1(name))
        key += c.isUpper() ? u"-"_s + c.toLower() : QString(c);
    key.replace(u"top-load"_s, u"topload"_s);
    input->setProperty("coilTextKey", key);
    setFieldQuantity(input, coilTextQuantity(key.toStdString()).value_or(Quantity::Number));
    form->addRow(label, input);
    // Connected after the starting text is set, so that text does not itself call refresh.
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
    inPlaceBox = new QCheckBox(u"L2 and C2 in place"_s);
    inPlaceBox->setObjectName(u"inPlaceBox"_s);
    inPlaceBox->setToolTip(u"Use and Fit take the equivalent L and C of the secondary over the "
                           "ground with its top load; unchecked, its filament sum and the top "
                           "load's capacitance plus Medhurst's"_s);
    inPlaceBox->setChecked(true);
    form->addRow(QString(), inPlaceBox);
    // The box changes which figures Use and Fit take, not the figures themselves: compute requests
    // those in place whether it is ticked or not. Updating the buttons is therefore enough.
    connect(inPlaceBox, &QCheckBox::toggled, this, [this] { updateButtons(); });
}

void CoilsDialog::createTopLoadInputs(QFormLayout *form)
{
    topLoadKind = new QComboBox;
    topLoadKind->setObjectName(u"topLoadKind"_s);
    topLoadKind->addItems({ u"None"_s, u"Sphere"_s, u"Toroid"_s });
    // Index 2 is the toroid. The order of these items is shared with topLoadKindNames and with the
    // index tests in compute, so the three must change together.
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
    // The same order as primaryKindNames; compute enables the angle at index 2, the cone.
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
    fitButton->setToolTip(u"The turns and height that give the L1 and k12 of the "
                          "transformer-coupled design with the main window's inputs and this "
                          "secondary's L2 and C2"_s);
    fitButton->setEnabled(false);
    connect(fitButton, &QPushButton::clicked, this, &CoilsDialog::fitPrimary);
}

namespace {

// Indexed by the combo box's current index: inputTexts writes the name at that index, and
// setInputTexts searches for the name to get the index back. An entry out of step with the box's
// items would save one kind under another's name.
const char *const topLoadKindNames[] = { "none", "sphere", "toroid" };
const char *const primaryKindNames[] = { "spiral", "helix", "cone" };

} // namespace

CoilTexts CoilsDialog::inputTexts() const
{
    CoilTexts texts;
    // The search takes in the line edits of the whole dialog; one without the key property gives
    // an empty key and is left out. The texts are copied trimmed but not parsed, so an input that
    // cannot be read is still kept as typed.
    for (QLineEdit *input : findChildren<QLineEdit *>()) {
        const std::string key = input->property("coilTextKey").toString().toStdString();
        if (!key.empty())
            texts[key] = input->text().trimmed().toStdString();
    }
    // A combo box with nothing selected has index -1; the max turns that into the first name
    // instead of reading before the array.
    texts["topload-kind"] = topLoadKindNames[std::max(0, topLoadKind->currentIndex())];
    texts["primary-kind"] = primaryKindNames[std::max(0, primaryKind->currentIndex())];
    return texts;
}

// Inputs whose key is absent from the texts keep what they hold, and so does a kind whose name is
// unknown. Each text that changes calls refresh by itself, so until the last one is set refresh
// meets a mix of old and new inputs.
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
        // The names arrive by reference and so are still an array here, which std::size needs;
        // passed by value they would decay to a pointer.
        for (size_t i = 0; i < std::size(names); ++i)
            if (text->second == names[i])
                box->setCurrentIndex(int(i));
    };
    choose(topLoadKind, "topload-kind", topLoadKindNames);
    choose(primaryKind, "primary-kind", primaryKindNames);
}

bool CoilsDialog::inPlacePending() const
{
    return m_worker->pending();
}

CoilSet CoilsDialog::readCoilSet() const
{
    // Reads the inputs through the same texts a design file holds. An input that is refused
    // throws: fitPrimary catches that itself, while compute lets it pass to its caller.
    return coilSetFromCoilTexts(inputTexts(), coilInputName);
}

void CoilsDialog::compute()
{
    if (!fitButton) // the inputs are still being made
        return;
    // The fields are enabled before the inputs are read, so they match the chosen kinds even when
    // reading the set throws.
    topLoadTube->setEnabled(topLoadKind->currentIndex() == 2);
    topLoadDiameter->setEnabled(topLoadKind->currentIndex() > 0);
    topLoadGap->setEnabled(topLoadKind->currentIndex() > 0);
    primaryAngle->setEnabled(primaryKind->currentIndex() == 2);
    const CoilSet set = readCoilSet();
    // m_set follows only once the figures have been computed, so a throw here leaves the earlier
    // pair together; showFigures reads the two as one.
    m_figures = coilFigures(set);
    m_set = set;
    sideView->setCoilSet(set);
    // Requested before showInPlace, which asks the worker whether an answer is pending. m_inPlace
    // is not reset: the earlier figures stay on show, greyed, until the new answer replaces them.
    m_worker->request(set.secondaryInPlace());
    showInPlace();
    showStatus(design() == DesignKind::Transformer
                   ? QString()
                   : u"Fit primary needs a transformer-coupled design on screen."_s);
}

void CoilsDialog::clearResults()
{
    if (!fitButton)
        return;
    m_figures.reset();
    m_inPlace.reset();
    m_inPlaceRefusal.clear();
    // Cancelled before showInPlace reads the pending state. m_set keeps its old value, which does
    // no harm, as showFigures returns before reading it when m_figures is empty.
    m_worker->cancel();
    sideView->setCoilSet(std::nullopt);
    showInPlace();
}

void CoilsDialog::showInPlace()
{
    const bool pending = inPlacePending();
    sideView->setProfile(m_figures && m_inPlace ? m_inPlace->voltage : std::vector<ProfilePoint> {},
                         pending);
    // Greyed while pending: the figures of the inputs before the edit.
    inPlaceLabel->setEnabled(!pending);
    // Writes inPlaceLabel itself when there are figures in place, so the branches below cover just
    // the other cases: no figures at all, or none in place yet, because they are pending or were
    // refused.
    showFigures();
    if (!m_figures) {
        inPlaceLabel->clear();
    } else if (!m_inPlace) {
        inPlaceLabel->setText(pending ? u"In place: computing\u2026"_s
                                      : u"In place: "_s + m_inPlaceRefusal);
    }
    updateButtons();
}

void CoilsDialog::updateButtons()
{
    // In place, Use and Fit wait for the figures of the inputs now.
    const bool ready = m_figures && (!inPlaceBox->isChecked() || (m_inPlace && !inPlacePending()));
    // With the box ticked, a refusal leaves both buttons disabled; unticking it enables Use at
    // once with the lumped figures, and Fit too if the design is a transformer.
    useButton->setEnabled(ready);
    fitButton->setEnabled(design() == DesignKind::Transformer && ready);
}

// The lines of tav4 coil secondary (with --base and --topload), tav4 coil primary at f2 and
// tav4 coil coupling. The secondary's lines in place (pending or not) are aligned with its
// others, as the command line prints them together.
void CoilsDialog::showFigures()
{
    if (!m_figures) {
        resultsLabel->clear();
        return;
    }
    const CoilFigures &f = *m_figures;
    const SecondaryReportInputs inputs = secondaryReportInputs(m_set);
    CoilReport secondary = lumpedSecondaryReport(inputs);
    // The count marks where the report is cut again. The lines in place are appended to the same
    // report and formatted with the rest for common columns; with 12 lumped lines and 5 appended,
    // the first 12 go to resultsLabel and the last 5 to inPlaceLabel.
    const size_t lumped = secondary.lines.size();
    if (m_inPlace)
        addSecondaryInPlace(inputs, *m_inPlace, secondary);
    const std::vector<std::string> secondaryLines = coilLinesText(secondary.lines);
    std::vector<std::string> lines { "Secondary" };
    const auto add = [&lines](auto first, auto last) {
        for (; first != last; ++first)
            lines.push_back("  " + *first);
    };
    add(secondaryLines.begin(), secondaryLines.begin() + std::ptrdiff_t(lumped));
    lines.push_back("Primary at f2");
    const std::vector<std::string> primary
        = coilLinesText(primaryReport(m_set.primary, f.f2).lines);
    add(primary.begin(), primary.end());
    lines.push_back("Coupling");
    const std::vector<std::string> coupling
        = coilLinesText(coilCouplingReport(CoilCoupling { f.L1, f.L2, f.M, f.k12 }).lines);
    add(coupling.begin(), coupling.end());
    resultsLabel->setText(joinedLines(lines));
    if (!m_inPlace)
        return;
    // The vector is refilled, not replaced by a new one, because add holds a reference to it.
    lines = { inPlacePending() ? "In place (pending)" : "In place" };
    add(secondaryLines.begin() + std::ptrdiff_t(lumped), secondaryLines.end());
    inPlaceLabel->setText(joinedLines(lines));
}

// Pairs the given set with the figures last received, without checking that they belong together.
// That rests on updateButtons, which keeps Fit disabled while an answer is pending and the box is
// ticked.
SecondaryForDesign CoilsDialog::chosenSecondary(const CoilSet &set) const
{
    if (inPlaceBox->isChecked() && m_inPlace)
        return secondaryForDesign(set.secondaryInPlace(), *m_inPlace);
    return secondaryForDesign(set.wholeSecondary(false));
}

// The texts go into the main window as if typed: its own change handling follows.
void CoilsDialog::useElements()
{
    if (!m_figures)
        return;
    const bool inPlace = inPlaceBox->isChecked() && m_inPlace;
    // All the window's texts are read and just two replaced, so its other inputs go back
    // unchanged.
    InputTexts texts = window().inputTexts();
    texts.L2 = numberText(inPlace ? m_inPlace->L : m_figures->L2).toLatin1().toStdString();
    texts.C2 = numberText(inPlace ? m_inPlace->C : m_figures->C2).toLatin1().toStdString();
    window().setInputTexts(texts);
}

// The lines of tav4 coil fit in the status line, the turns and height into the inputs.
void CoilsDialog::fitPrimary()
{
    try {
        const CoilSet set = readCoilSet();
        const SecondaryForDesign secondary = chosenSecondary(set);
        // Follows the choice made in chosenSecondary, so the fit gets the whole secondary and its
        // L2 and C2 on the same basis, in place or lumped.
        const WholeSecondary whole = set.wholeSecondary(secondary.inPlace.has_value());
        DesignDescription description;
        description.network = NetworkKind::Transformer;
        description.texts = window().inputTexts();
        const FitFigures fit = fitPrimaryToNetwork(description, whole, secondary, set.primary);
        if (!fit.fit.found) {
            showStatus(joinedLines(fitRefusalLines(fit)));
            // Leaves before the inputs are touched: a fit that is not found keeps the primary as
            // it was.
            return;
        }
        const QString lines = joinedLines(fitLines(fit));
        primaryTurns->setText(numberText(fit.fit.turns));
        primaryHeight->setText(millimetreText(fit.fit.height));
        // Shown after both inputs are set, because their changes call refresh, and compute sets an
        // empty status for a transformer design, which would wipe these lines.
        showStatus(lines + u"\nUse L2 and C2 puts L2 and C2 into the main window."_s);
    } catch (const std::exception &error) {
        showRefusal(QString::fromStdString(withFullStop(error.what())));
    }
}
