// SPDX-License-Identifier: GPL-3.0-or-later
// LossFields: the losses of the design on screen as a group of fields (a Q or an R for each
// coil, the load and the streamers), shown by every Tools dialog that takes losses.
#pragma once

#include "lossynetwork.h"
#include "networklosses.h"

#include <QGroupBox>

class DesignLosses;
class QComboBox;
class QLineEdit;

// Every field edits the one DesignLosses, and every LossFields shows it at once: an edit in
// one dialog is in all of them. The texts are read as the command line reads its options
// (the streamers in farads, "5p").
class LossFields : public QGroupBox
{
    Q_OBJECT

public:
    explicit LossFields(DesignLosses &losses, QWidget *parent = nullptr);

    QComboBox *primaryKind; // "Q1" or "R1 (Ω)"
    QLineEdit *primaryValue; // empty: lossless
    QComboBox *secondaryKind;
    QLineEdit *secondaryValue;
    QLineEdit *loadValue; // ohms, empty: none
    QLineEdit *streamerValue; // farads, empty: none

private:
    void store(); // the fields into the set
    void showTexts(); // the set into the fields

    DesignLosses &m_losses;
};

// What the losses are, as a dialog's figures say they used them, in the words of tav4 losses:
// "Losses: R1 = 39.8278 Ω (Q1 = 100), R2 = 88.5061 Ω (Q2 = 100), load 1.00000 MΩ, streamers
// 5.000 pF." or "Losses: lossless."
QString lossesUsedLine(const NetworkLosses &losses);
QString lossesUsedLine(const LossyNetwork &network);
