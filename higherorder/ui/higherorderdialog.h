// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Higher-order networks: the magnifier and the 6th- and 8th-order ladders designed
// for complete transfer, with their report, plot, exports and the table of allowed modes.
#pragma once

#include "higherorder.h"
#include "higherorderlosses.h"
#include "tooldialog.h"

#include <array>
#include <functional>
#include <optional>

class HigherOrderPlot;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// A network of its own, not the main window's design: every change of its inputs designs it
// at once (the report, plot, exports and the table of allowed modes), or clears them and
// says in the status line which input is refused and why.
class HigherOrderDialog : public ToolDialog
{
    Q_OBJECT

public:
    static constexpr ToolFacts facts { u"&Higher-order networks\u2026", "HigherOrderAction",
                                       "FhigherOrder", u"Higher-order networks",
                                       ToolNeeds::Nothing };

    explicit HigherOrderDialog(const ToolContext &context);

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
    QPushButton *Bnetlist, *Bcsv, *Bpicture, *Bsave;
    QPlainTextEdit *Mreport;
    HigherOrderPlot *PBplot;
    QSpinBox *SEmaxm;
    QTableWidget *TBmodes = nullptr;

protected:
    void compute() override;
    void clearResults() override;

private:
    void createInputs();
    void createLossInputs();
    NetworkLossInputs readLosses() const; // throws std::runtime_error naming the input
    void showLosses(const NetworkLossInputs &losses); // throws LossError
    // Fills the table of every allowed set up to SEmaxm with the given elements.
    void fillModes(const HigherOrderInputs &given);
    void createExports();
    void createModeTable();
    void connectInputs();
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
