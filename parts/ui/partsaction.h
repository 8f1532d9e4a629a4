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

// The action is enabled exactly when Plot is: it follows the enabled state of Bplot, and
// the dialog's Run with it. The one dialog is made on first use and raised afterwards.
class PartsAction : public QObject
{
    Q_OBJECT

public:
    PartsAction(TFtav &window, const DesignState &state);

    QAction *action() const { return m_action; }
    PartsDialog *dialog() const { return m_dialog; } // null until first opened

    void open();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(); // the availability of Plot
    std::optional<DesignKind> available() const;

    TFtav &m_window;
    const DesignState &m_state;
    QAction *m_action;
    PartsDialog *m_dialog = nullptr;
};
