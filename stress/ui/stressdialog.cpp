// SPDX-License-Identifier: GPL-3.0-or-later
#include "stressdialog.h"

#include "bankplan.h"
#include "designlosses.h"
#include "engineering.h"
#include "lossfields.h"
#include "lossystress.h"
#include "quantityfield.h"
#include "resulttable.h"
#include "stresserror.h"
#include "stressreport.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Turns the typed bang and capacitor data into two result tables, a line on the banks and a status
// line. The constructor builds the fields and ties each edit, and any change of the losses, to
// refresh. compute reads the fields anew, runs the stress analysis with the losses and then, only
// when a capacitance is given, plans the banks from that result. Missing data leaves compute as an
// exception while the old results are still in place; they are cleared once both analyses are
// done.
QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

QString engineering(double value, const char *unit)
{
    return text(EngineeringStr(value, unit, 4));
}

// A text of the dialog that is no number: the message names the input.
class InputError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The number in `edit` in SI units, none when it is empty.
std::optional<long double> number(const QLineEdit *edit)
{
    return quantityFieldValue(edit, edit->accessibleName());
}

// Turns an empty field into an InputError, so it is for data that must be there once a capacitance
// is given. The message begins with the accessible name, as in "Peak current of the capacitor is
// missing".
long double required(const QLineEdit *edit)
{
    const std::optional<long double> value = number(edit);
    if (!value)
        throw InputError(edit->accessibleName().toStdString()
                         + " of the capacitor is missing: give all of its data or none");
    return *value;
}

} // namespace

StressDialog::StressDialog(const ToolContext &context)
    : ToolDialog(context, facts)
{
    auto *inputs = new QHBoxLayout;
    auto *bang = new QVBoxLayout;
    bang->addWidget(createStressInputs());
    lossFields = new LossFields(losses());
    bang->addWidget(lossFields);
    bang->addStretch(1);
    inputs->addLayout(bang);
    inputs->addWidget(createBankInputs());
    // The stress depends on the losses, so a change of theirs recomputes like an edit.
    connect(&losses(), &DesignLosses::changed, this, &StressDialog::refresh);

    // The tables and the bank label must exist before the layout below takes them.
    createTables();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(designLabel);
    layout->addLayout(inputs);
    layout->addWidget(statusLabel);
    layout->addWidget(elementTable, 1);
    layout->addWidget(bankTable);
    layout->addWidget(bankLabel);
    resize(1000, 760);
}

// The accessible name is also the name that messages use for the field. The edit starts without a
// parent; adding it to a form hands it to that form's group box.
QLineEdit *StressDialog::field(const QString &name, const QString &accessible,
                               const QString &placeholder, Quantity quantity)
{
    auto *edit = new QLineEdit;
    setFieldQuantity(edit, quantity);
    edit->setObjectName(name);
    edit->setAccessibleName(accessible);
    edit->setPlaceholderText(placeholder);
    connect(edit, &QLineEdit::textChanged, this, &StressDialog::refresh);
    return edit;
}

QWidget *StressDialog::createStressInputs()
{
    auto *box = new QGroupBox(u"Bang"_s);
    auto *form = new QFormLayout(box);
    bps = field(u"Bps"_s, u"Bangs per second"_s, u"none: one bang"_s, Quantity::Frequency);
    quench = field(u"Quench"_s, u"Quench instant"_s, u"the energy transfer time"_s, Quantity::Time);
    // addRow makes the label the field's buddy, so the letter after the ampersand moves the focus
    // there.
    form->addRow(u"&Bangs per second:"_s, bps);
    form->addRow(u"&Quench at (s):"_s, quench);
    return box;
}

QWidget *StressDialog::createBankInputs()
{
    auto *box = new QGroupBox(u"Capacitor of the banks"_s);
    auto *form = new QFormLayout(box);
    capacitance = field(u"BankC"_s, u"Capacitance"_s, u"none: no banks"_s, Quantity::Capacitance);
    ratedVoltage = field(u"BankV"_s, u"Rated voltage"_s, QString(), Quantity::Voltage);
    peakCurrent = field(u"BankIpk"_s, u"Peak current"_s, QString(), Quantity::Current);
    rmsCurrent = field(u"BankIrms"_s, u"RMS current"_s, QString(), Quantity::Current);
    esr = field(u"BankEsr"_s, u"ESR"_s, u"or the dissipation factor"_s, Quantity::Resistance);
    dissipationFactor = field(u"BankDf"_s, u"Dissipation factor"_s, u"or the ESR: 0.001 or 0.1%"_s,
                              Quantity::Share);
    dvdt = field(u"BankDvdt"_s, u"dv/dt rating"_s, u"such as 2G or 2000V/us"_s, Quantity::SlewRate);
    // The placeholders 0 and 5 show the defaults that compute takes for empty fields and must
    // change together with them.
    margin = field(u"Margin"_s, u"Safety margin"_s, u"0"_s, Quantity::Percentage);
    tolerance = field(u"Tolerance"_s, u"Capacitance tolerance"_s, u"5"_s, Quantity::Percentage);
    form->addRow(u"C (F):"_s, capacitance);
    form->addRow(u"Rated DC (V):"_s, ratedVoltage);
    form->addRow(u"I peak (A):"_s, peakCurrent);
    form->addRow(u"I rms (A):"_s, rmsCurrent);
    form->addRow(u"ESR (\u03a9):"_s, esr);
    form->addRow(u"Dissipation factor:"_s, dissipationFactor);
    form->addRow(u"dv/dt (V/s):"_s, dvdt);
    form->addRow(u"Safety margin (%):"_s, margin);
    form->addRow(u"Tolerance (%):"_s, tolerance);
    return box;
}

void StressDialog::createTables()
{
    elementTable
        = resultTable(u"ElementTable"_s,
                      { u"Element"_s, u"Value"_s, u"|v| peak"_s, u"|i| peak"_s, u"|dv/dt|"_s,
                        u"|di/dt|"_s, u"Charge"_s, u"Energy"_s, u"I rms"_s, u"Dissipated"_s },
                      QHeaderView::ResizeToContents);
    bankTable = resultTable(u"BankTable"_s,
                            { u"Bank"_s, u"Series \u00d7 parallel"_s, u"Capacitance"_s, u"For"_s,
                              u"Off by"_s, u"V peak"_s, u"I peak"_s, u"I rms"_s, u"dv/dt"_s,
                              u"ESR"_s, u"Heating"_s, u"Series set by"_s, u"Parallel set by"_s },
                            QHeaderView::ResizeToContents);
    bankTable->setToolTip(u"Columns from V peak on: per capacitor of the bank"_s);
    // Room for the five elements and the three banks of the capacitive designs.
    const auto rows = [](QTableWidget *t, int count) {
        // Header, rows, the frame on both sides and 2 pixels to spare: with a header of 25, rows
        // of 30 and a frame of 1, five rows take 25 + 150 + 2 + 2 = 179.
        return t->horizontalHeader()->sizeHint().height()
            + count * t->verticalHeader()->defaultSectionSize() + 2 * t->frameWidth() + 2;
    };
    elementTable->setMinimumHeight(rows(elementTable, 5));
    bankTable->setMinimumHeight(rows(bankTable, 3));
    // An equal minimum and maximum fix this table's height, which leaves spare height to the
    // element table.
    bankTable->setMaximumHeight(rows(bankTable, 3));
    bankLabel = new QLabel;
    bankLabel->setObjectName(u"BankLabel"_s);
    bankLabel->setWordWrap(true);
}

void StressDialog::clearResults()
{
    elementTable->setRowCount(0);
    bankTable->setRowCount(0);
    bankLabel->clear();
}

void StressDialog::compute()
{
    StressSettings settings;
    settings.bps = number(bps);
    settings.quench = number(quench);
    const LossInputs lossInputs = losses().inputs();
    std::optional<CapacitorRating> rating;
    BankRequirements requirements;
    // These are fractions: an empty tolerance counts as 0.05, the 5 of the placeholder in percent.
    requirements.margin = number(margin).value_or(0);
    requirements.tolerance = number(tolerance).value_or(0.05L);
    // The capacitance decides whether banks are planned; without it the ratings below are not
    // read.
    if (number(capacitance)) {
        rating = CapacitorRating {};
        rating->capacitance = required(capacitance);
        rating->voltage = required(ratedVoltage);
        rating->peakCurrent = required(peakCurrent);
        rating->rmsCurrent = required(rmsCurrent);
        // Either of these two may be empty, so neither goes through required; checkRating sees
        // what was given.
        rating->esr = number(esr);
        rating->dissipationFactor = number(dissipationFactor);
        rating->dvdt = required(dvdt);
        checkRating(*rating, requirements);
        if (!settings.bps)
            throw InputError("The banks need the bangs per second: the rms current and the "
                             "heating depend on them");
    }
    // design() must hold a design here, which is why the dialog asks for
    // ToolNeeds::CompletedDesign.
    const StressResult result = lossyDesignStress(*design(), state(), lossInputs, settings);
    std::optional<BankPlan> plan;
    if (rating)
        plan = planBanks(*design(), state(), result, *rating, requirements, lossInputs);
    clearResults();
    fillResultTable(elementTable, elementStressTable(result));
    if (plan) {
        // The member bankTable hides the function of the same name, hence the leading colons.
        fillResultTable(bankTable, ::bankTable(*plan));
        bankLabel->setText(text(bankEfficiencyLine(*plan) + "."));
    } else {
        bankLabel->setText(u"Give a capacitor's data for the banks of the design's capacitors."_s);
    }
    QString status = u"One bang of %1, initial energy %2"_s.arg(
        engineering(result.duration, "s"), engineering(result.initialEnergy, "J"));
    // The power and the load's share are optional values and add their words only when present.
    if (result.power)
        status += u"; %1 at the rate"_s.arg(engineering(*result.power, "W"));
    if (result.loadDissipated)
        status += u"; the load takes %1 per bang"_s.arg(engineering(*result.loadDissipated, "J"));
    // Built from the same loss inputs as the analysis, so the line names the losses behind these
    // results.
    showStatus(status + u". "_s + lossesUsedLine(lossyNetwork(*design(), state(), lossInputs)));
}
