// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Higher-order networks: the magnifier and the 6th- and 8th-order ladders designed
// for complete transfer, with their report, plot, exports and the table of allowed modes.
#pragma once

#include "higherorder.h"
#include "higherorderlosses.h"

#include <QDialog>

#include <array>
#include <optional>

class HigherOrderPlot;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

class HigherOrderDialog : public QDialog
{
    Q_OBJECT

public:
    explicit HigherOrderDialog(QWidget *parent = nullptr);

    // Designs from the controls: the report, plot and exports on success, the refusal or
    // fault in the status line otherwise.
    void design();
    // Fills the table of every allowed set up to SEmaxm with the given elements.
    void fillModes();
    const std::optional<HigherOrderDesign> &current() const { return m_design; }

    QComboBox *CBnetwork;
    QSpinBox *SEk, *SEl, *SEm, *SEn;
    QLineEdit *EC1, *ELout, *EC3, *Ev1, *Ei1;
    QLabel *LLout, *LC3;
    QComboBox *CBmode;
    // The losses: a Q per coil (empty: none), the load in ohms and the streamers in farads
    // (empty: none); Llosses shows what they leave of the transfer.
    std::array<QLineEdit *, largestCoilCount> EQ;
    std::array<QLabel *, largestCoilCount> LQ;
    QLineEdit *ERload, *EStreamer;
    QLabel *Llosses;
    QPushButton *Bdesign, *Bnetlist, *Bcsv, *Bpicture, *Bsave;
    QLabel *Lstatus;
    QPlainTextEdit *Mreport;
    HigherOrderPlot *PBplot;
    QSpinBox *SEmaxm;
    QTableWidget *TBmodes;

private:
    void createInputs();
    void createLossInputs();
    NetworkLossInputs readLosses() const; // throws std::runtime_error naming the input
    bool showLosses(const NetworkLossInputs &losses); // false: refused
    void createExports();
    void createModeTable();
    void networkChanged();
    void useModeRow(int row);
    void exportTo(const QString &caption, const QString &fileName, const QString &filter,
                  const std::function<std::string(const HigherOrderDesign &)> &bytes);
    HigherOrderInputs readControls() const; // throws DesignInputError-like std::runtime_error
    // The design file of the design, with the losses typed.
    std::string designFileTextOf(const HigherOrderDesign &design) const;

    std::optional<HigherOrderDesign> m_design;
    std::optional<HigherOrderLossyNetwork> m_lossy; // with losses given, not all zero
};
