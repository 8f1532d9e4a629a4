// SPDX-License-Identifier: GPL-3.0-or-later
// StressDialog: what each element of the last completed design withstands per bang, and the
// capacitor banks from one capacitor's data sheet, in a non-modal dialog.
#pragma once

#include "designkinds.h"
#include "designstate.h"

#include "quantitytext.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// Every input is a strict number text with an optional SI prefix; an empty optional input
// (rate, quench instant, losses, the bank's data) leaves it out. Compute shows the element
// table, and the banks when the capacitor's data is given; a refused input or a fault shows
// in the status line and leaves the tables as they were.
class StressDialog : public QDialog
{
    Q_OBJECT

public:
    StressDialog(const DesignState &state, QWidget *parent = nullptr);

    // The design the state holds, or none while Plot is disabled (Compute is disabled then).
    void setDesign(std::optional<DesignKind> kind);

    QLabel *designLabel;
    QLineEdit *bps;
    QLineEdit *quench;
    QLineEdit *Q1;
    QLineEdit *Q2;
    QLineEdit *rload;
    QLineEdit *streamer;
    QLineEdit *capacitance;
    QLineEdit *ratedVoltage;
    QLineEdit *peakCurrent;
    QLineEdit *rmsCurrent;
    QLineEdit *esr;
    QLineEdit *dissipationFactor;
    QLineEdit *dvdt;
    QLineEdit *margin;
    QLineEdit *tolerance;
    QPushButton *computeButton;
    QLabel *statusLabel;
    QTableWidget *elementTable;
    QTableWidget *bankTable;
    QLabel *bankLabel;

public slots:
    void compute();

private:
    QWidget *createStressInputs();
    QWidget *createBankInputs();
    void createTables();
    QLineEdit *field(const QString &name, const QString &accessible, const QString &placeholder,
                     Quantity quantity);
    void showStatus(const QString &text, bool error = false);

    const DesignState &m_state;
    std::optional<DesignKind> m_kind;
};
