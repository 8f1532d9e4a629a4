// SPDX-License-Identifier: GPL-3.0-or-later
// StressDialog: Tools > "Stress and capacitor bank…": what each element of the design on
// screen withstands per bang with the losses of the design, and the capacitor banks from one
// capacitor's data sheet.
#pragma once

#include "quantitytext.h"
#include "tooldialog.h"

class LossFields;
class QLabel;
class QLineEdit;
class QTableWidget;

// Every input is a strict number text with an optional SI prefix; an empty optional input
// (rate, quench instant, the bank's data) leaves it out. The element table always shows, the
// banks when the capacitor's data is given.
class StressDialog : public ToolDialog
{
    Q_OBJECT

public:
    static constexpr ToolFacts facts { u"&Stress and capacitor bank\u2026", "StressAction",
                                       "StressDialog", u"Stress and capacitor bank",
                                       ToolNeeds::CompletedDesign };

    explicit StressDialog(const ToolContext &context);

    QLineEdit *bps;
    QLineEdit *quench;
    LossFields *lossFields;
    QLineEdit *capacitance;
    QLineEdit *ratedVoltage;
    QLineEdit *peakCurrent;
    QLineEdit *rmsCurrent;
    QLineEdit *esr;
    QLineEdit *dissipationFactor;
    QLineEdit *dvdt;
    QLineEdit *margin;
    QLineEdit *tolerance;
    QTableWidget *elementTable;
    QTableWidget *bankTable;
    QLabel *bankLabel;

protected:
    void compute() override;
    void clearResults() override;

private:
    QWidget *createStressInputs();
    QWidget *createBankInputs();
    void createTables();
    QLineEdit *field(const QString &name, const QString &accessible, const QString &placeholder,
                     Quantity quantity);
};
