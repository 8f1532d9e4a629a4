// SPDX-License-Identifier: GPL-3.0-or-later
// CoilsAction: Tools > "Coils…" of the main window, which opens the CoilsDialog.
#pragma once

#include "designfile.h"
#include "designkinds.h"
#include "designstate.h"

#include <QObject>

#include <optional>

class CoilsDialog;
class QAction;
class TFtav;

// Always enabled: the coils need no design; Fit follows the design on screen. The one dialog
// is made on first use and raised afterwards. Its L2 and C2 go into the main window's inputs
// as typing them would.
class CoilsAction : public QObject
{
    Q_OBJECT

public:
    CoilsAction(TFtav &window, const DesignState &state);

    QAction *action() const { return m_action; }
    CoilsDialog *dialog() const { return m_dialog; } // null until first opened

    void open();
    CoilsDialog *makeDialog();
    void follow(std::optional<DesignKind> design);
    // The dialog's inputs for a design file; none before the dialog was first opened, so a
    // design saved without the coils is written as before.
    CoilTexts coilTexts() const;
    // The inputs of an opened design file, into the dialog (made, not shown, if need be).
    void setCoilTexts(const CoilTexts &texts);

private:
    TFtav &m_window;
    const DesignState &m_state;
    QAction *m_action;
    CoilsDialog *m_dialog = nullptr;
    std::optional<DesignKind> m_design;
};
