// SPDX-License-Identifier: GPL-3.0-or-later
// CouplingDialog: Tools > Coupling from measurements, k12 and the nearest modes of a built
// transformer-coupled network, recomputed at every change of its inputs.
#pragma once

#include "tooldialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Its transfer mode follows the main window's; the report always belongs to the inputs, and an
// input that cannot be read clears it and is named in the status line.
class CouplingDialog : public ToolDialog
{
    Q_OBJECT

public:
    static constexpr ToolFacts facts { u"&Coupling from measurements\u2026", "CouplingAction",
                                       "CouplingDialog", u"Coupling from measurements",
                                       ToolNeeds::Nothing };

    explicit CouplingDialog(const ToolContext &context);

    // Items of CBsource and CBmode.
    enum Source { Resonances = 0, Elements = 1 };

    QComboBox *CBsource; // the resonances f1 and f2, or the four element values
    QLineEdit *Ef1;
    QLineEdit *Ef2;
    QLineEdit *EL1; // with the resonances: optional, gives L1 in henries
    QLineEdit *EC1;
    QLineEdit *EL2;
    QLineEdit *EC2;
    QLineEdit *EFA;
    QLineEdit *EFB;
    QComboBox *CBmode; // "C1 to C2", "L1 to C2", as the main window's RGLC
    QPlainTextEdit *Mreport;

protected:
    // Reads the inputs strictly (SI prefixes allowed) and shows the report.
    void compute() override;
    void clearResults() override;

private:
    void enableSource();
    void followTransferMode();
};
