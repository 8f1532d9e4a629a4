// SPDX-License-Identifier: GPL-3.0-or-later
// StressAction: Tools > "Stress and capacitor bank…" of the main window, which opens the
// StressDialog.
#pragma once

#include "designkinds.h"
#include "designstate.h"

#include <QObject>

#include <optional>

class QAction;
class StressDialog;
class TFtav;

// The action follows the design on screen, so it is enabled exactly when Plot is, and the
// dialog's Compute with it. The one dialog is made on first use and raised afterwards.
class StressAction : public QObject
{
    Q_OBJECT

public:
    StressAction(TFtav &window, const DesignState &state);

    QAction *action() const { return m_action; }
    StressDialog *dialog() const { return m_dialog; } // null until first opened

    void open();
    // The design on screen while its results belong to the inputs; none disables the action.
    void follow(std::optional<DesignKind> design);

private:
    TFtav &m_window;
    const DesignState &m_state;
    QAction *m_action;
    StressDialog *m_dialog = nullptr;
};
