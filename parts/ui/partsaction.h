// SPDX-License-Identifier: GPL-3.0-or-later
// PartsAction: Tools > "Real parts…" of the main window, which opens the PartsDialog.
#pragma once

#include "designkinds.h"
#include "designstate.h"

#include <QObject>

#include <optional>

class PartsDialog;
class QAction;
class TFtav;

// The action follows the design on screen, so it is enabled exactly when Plot is, and the
// dialog's Run with it. The one dialog is made on first use and raised afterwards.
class PartsAction : public QObject
{
    Q_OBJECT

public:
    PartsAction(TFtav &window, const DesignState &state);

    QAction *action() const { return m_action; }
    PartsDialog *dialog() const { return m_dialog; } // null until first opened

    void open();
    // The design on screen while its results belong to the inputs; none disables the action.
    void follow(std::optional<DesignKind> design);

private:
    TFtav &m_window;
    const DesignState &m_state;
    QAction *m_action;
    PartsDialog *m_dialog = nullptr;
};
