// SPDX-License-Identifier: GPL-3.0-or-later
// DriveAction: Tools > "Driven burst…" of the main window, which opens the DriveDialog.
#pragma once

#include "designkinds.h"
#include "designstate.h"

#include <QObject>

#include <optional>

class DriveDialog;
class QAction;
class TFtav;

// The dialog takes its network from its own fields, so the action is always enabled; it
// follows the design on screen so that a transformer design fills the network. The one
// dialog is made on first use and raised afterwards.
class DriveAction : public QObject
{
    Q_OBJECT

public:
    DriveAction(TFtav &window, const DesignState &state);

    QAction *action() const { return m_action; }
    DriveDialog *dialog() const { return m_dialog; } // null until first opened

    void open();
    void follow(std::optional<DesignKind> design);

private:
    TFtav &m_window;
    const DesignState &m_state;
    QAction *m_action;
    DriveDialog *m_dialog = nullptr;
};
