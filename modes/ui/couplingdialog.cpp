// SPDX-License-Identifier: GPL-3.0-or-later
// CouplingDialog: Tools > Coupling from measurements, k12 and the nearest modes of a built
// transformer-coupled network, recomputed at every change of its inputs.
#include "couplingdialog.h"

#include "couplingreport.h"
#include "fonts.h"
#include "mainwindow.h"
#include "quantityfield.h"
#include "radiogroup.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The value of a strictly read text of its quantity; an empty optional text gives 0. A text
// that cannot be read is refused naming its input.
Extended readInput(const QLineEdit *edit, const QString &name, bool optional = false)
{
    // Only an empty text falls back to 0; a text that is present but unreadable is still refused.
    if (optional)
        return Extended(quantityFieldValue(edit, name).value_or(0));
    return Extended(requiredQuantityFieldValue(edit, name));
}

} // namespace

CouplingDialog::CouplingDialog(const ToolContext &context)
    : ToolDialog(context, facts)
{
    // Makes one input field: named, given its quantity, and connected so that every change of its
    // text recomputes the report.
    const auto edit = [this](const char *name, Quantity quantity) {
        auto *control = new QLineEdit(this);
        control->setObjectName(QLatin1String(name));
        setFieldQuantity(control, quantity);
        connect(control, &QLineEdit::textChanged, this, &CouplingDialog::refresh);
        return control;
    };
    CBsource = new QComboBox(this);
    CBsource->setObjectName(u"CBsource"_s);
    // The order must match the enum Source, because the current index is compared with Elements.
    CBsource->addItems({ u"Resonances f1 and f2"_s, u"Element values"_s });
    Ef1 = edit("Ef1", Quantity::Frequency);
    Ef2 = edit("Ef2", Quantity::Frequency);
    EL1 = edit("EL1", Quantity::Inductance);
    EC1 = edit("EC1", Quantity::Capacitance);
    EL2 = edit("EL2", Quantity::Inductance);
    EC2 = edit("EC2", Quantity::Capacitance);
    EFA = edit("EFA", Quantity::Frequency);
    EFB = edit("EFB", Quantity::Frequency);
    CBmode = new QComboBox(this);
    CBmode->setObjectName(u"CBmode"_s);
    // The order must match the main window's RGLC, whose index followTransferMode copies, and
    // compute, which takes index 1 as energy in L1.
    CBmode->addItems({ u"C1 to C2"_s, u"L1 to C2"_s });
    Mreport = new QPlainTextEdit(this);
    Mreport->setObjectName(u"Mreport"_s);
    Mreport->setReadOnly(true);
    Mreport->setFont(logFont());
    Mreport->setAccessibleName(u"Coupling report"_s);

    auto *form = new QFormLayout;
    const std::pair<QString, QWidget *> rows[] = {
        { u"Each side alone"_s, CBsource },
        { u"f1 of L1-C1 (Hz)"_s, Ef1 },
        { u"f2 of L2-C2 (Hz)"_s, Ef2 },
        { u"L1 (H)"_s, EL1 },
        { u"C1 (F)"_s, EC1 },
        { u"L2 (H)"_s, EL2 },
        { u"C2 (F)"_s, EC2 },
        { u"Lower split frequency FA (Hz)"_s, EFA },
        { u"Upper split frequency FB (Hz)"_s, EFB },
        { u"Energy transfer"_s, CBmode },
    };
    for (const auto &[caption, control] : rows) {
        auto *label = new QLabel(caption, this);
        // The name is built from the control's own, so Ef1 gets the label LEf1Caption; the
        // controls must have their object names before this loop.
        label->setObjectName(u"L"_s + control->objectName() + u"Caption"_s);
        label->setBuddy(control);
        control->setAccessibleName(caption);
        form->addRow(label, control);
    }
    auto *hint = new QLabel(u"Numbers as 244.7kHz, 405uH, 1.5nF or 1.5e-9; f1 and f2 each "
                            "measured with the other side removed; L1 optional with them."_s,
                            this);
    hint->setObjectName(u"Lhint"_s);
    hint->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(statusLabel);
    layout->addWidget(Mreport, 1);
    resize(960, 540); // the report's lines of the nearest pairs whole

    // The mode is taken over before the signals are connected, so setting it does not yet start a
    // computation. The call of enableSource at the end sets which fields are enabled and runs the
    // first refresh.
    followTransferMode();
    connect(CBsource, &QComboBox::currentIndexChanged, this, &CouplingDialog::enableSource);
    connect(CBmode, &QComboBox::currentIndexChanged, this, &CouplingDialog::refresh);
    connect(&window(), &TFtav::inputsEdited, this, &CouplingDialog::followTransferMode);
    enableSource();
}

void CouplingDialog::followTransferMode()
{
    // A mode chosen in this dialog lasts until the main window next reports edited inputs. Qt
    // signals a changed index only when it differs, so the report is recomputed from here only
    // when the mode really changes.
    CBmode->setCurrentIndex(window().RGLC->itemIndex());
}

void CouplingDialog::enableSource()
{
    const bool elements = CBsource->currentIndex() == Elements;
    Ef1->setEnabled(!elements);
    Ef2->setEnabled(!elements);
    // EL1 is missing on purpose: it is needed with the element values and optional with the
    // resonances, so it stays enabled for both.
    for (QLineEdit *input : { EC1, EL2, EC2 })
        input->setEnabled(elements);
    // The other source reads other fields, so the report shown no longer belongs to the inputs.
    refresh();
}

void CouplingDialog::clearResults()
{
    Mreport->clear();
}

void CouplingDialog::compute()
{
    // Nothing typed yet is no refusal: the dialog says what it needs.
    const bool elements = CBsource->currentIndex() == Elements;
    // The fields the chosen source cannot do without. EL1 is absent from the second list because
    // it is optional there: typing only L1 still counts as nothing given.
    const std::vector<const QLineEdit *> needed = elements
        ? std::vector<const QLineEdit *> { EL1, EC1, EL2, EC2, EFA, EFB }
        : std::vector<const QLineEdit *> { Ef1, Ef2, EFA, EFB };
    // Only when all of them are blank does the prompt appear. One filled field is enough to go on,
    // and a required field still empty is then refused by name in readInput.
    if (std::all_of(needed.begin(), needed.end(),
                    [](const QLineEdit *edit) { return edit->text().trimmed().isEmpty(); })) {
        clearResults();
        showStatus(elements ? u"Give the four element values and the two split frequencies."_s
                            : u"Give the resonance of each side alone and the two split "
                              "frequencies."_s);
        return;
    }
    CouplingMeasurement m;
    std::string refusal;
    if (elements) {
        // The four elements are turned into the resonances in m. A text that comes back non-empty
        // says why that was not possible.
        refusal = setResonancesFromElements(m, readInput(EL1, u"L1"_s), readInput(EC1, u"C1"_s),
                                            readInput(EL2, u"L2"_s), readInput(EC2, u"C2"_s));
    } else {
        m.f1 = readInput(Ef1, u"f1"_s);
        m.f2 = readInput(Ef2, u"f2"_s);
        // An empty L1 is passed on as 0.
        m.L1 = readInput(EL1, u"L1"_s, true);
    }
    // Read even after a refusal above, since the report is built from the whole measurement.
    m.fA = readInput(EFA, u"FA"_s);
    m.fB = readInput(EFB, u"FB"_s);
    m.energyInL1 = CBmode->currentIndex() == 1;
    CouplingResult result;
    // A refusal from the element values skips the calculation but travels in the result, so
    // couplingReport receives it the same way as one from couplingFromMeasurements.
    result.refusal = refusal;
    if (refusal.empty())
        result = couplingFromMeasurements(m);
    QStringList lines;
    for (const std::string &line : couplingReport(m, result))
        lines << QString::fromStdString(line);
    Mreport->setPlainText(lines.join(u'\n'));
    // Removes the prompt or message an earlier pass may have left beside the new report.
    showStatus(QString());
}
