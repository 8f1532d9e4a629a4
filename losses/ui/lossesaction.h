// SPDX-License-Identifier: GPL-3.0-or-later
// LossesAction: Tools > "Losses and quench…" of the main window, which opens the LossesDialog.
#pragma once

#include "designfile.h"
#include "designkinds.h"
#include "designstate.h"

#include <QObject>

#include <optional>

class LossesDialog;
class QAction;
class TFtav;

// The action follows the design on screen, so it is enabled exactly when Plot is, and the
// dialog's Analyse with it. The one dialog is made on first use and raised afterwards.
class LossesAction : public QObject
{
    Q_OBJECT

public:
    LossesAction(TFtav &window, const DesignState &state);

    QAction *action() const { return m_action; }
    LossesDialog *dialog() const { return m_dialog; } // null until first opened

    // The losses of the dialog as a design file keeps them; none before it was first opened.
    LossTexts lossTexts() const;
    // Fills the dialog (made if need be, not shown) with the losses of a design file.
    void setLossTexts(const LossTexts &texts);

    void open();
    // The design on screen while its results belong to the inputs; none disables the action.
    void follow(std::optional<DesignKind> design);

private:
    LossesDialog *makeDialog();

    TFtav &m_window;
    const DesignState &m_state;
    QAction *m_action;
    LossesDialog *m_dialog = nullptr;
};
