// SPDX-License-Identifier: GPL-3.0-or-later
// CouplingDialog: Tools > Coupling from measurements, k12 and the nearest modes of a built
// transformer-coupled network, recomputed at every change of its inputs.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class CouplingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CouplingDialog(QWidget *parent = nullptr);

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

    // Reads the inputs strictly (SI prefixes allowed) and shows the report, or which input
    // cannot be read.
    void compute();

private:
    void enableSource();
};
