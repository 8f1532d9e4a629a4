// SPDX-License-Identifier: GPL-3.0-or-later
#include "driveaction.h"

#include "drivedialog.h"
#include "mainwindow.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

// Adds an entry to the main window's Tools menu and opens its dialog on demand, handing it the
// design on screen.
DriveAction::DriveAction(TFtav &window, const DesignState &state)
    : QObject(&window)
    , m_window(window)
    , m_state(state)
{
    m_action = window.toolsMenu()->addAction(u"&Driven burst\u2026"_s);
    m_action->setObjectName(u"DriveAction"_s);
    connect(m_action, &QAction::triggered, this, &DriveAction::open);
}

void DriveAction::follow(std::optional<DesignKind> design)
{
    if (m_dialog)
        m_dialog->follow(design);
}

void DriveAction::open()
{
    // A dialog made now has missed the earlier follow() calls, so it gets the current design
    // first; compute() is called only if that left no analysis.
    if (!m_dialog) {
        m_dialog = new DriveDialog(m_state, &m_window);
        m_dialog->follow(m_window.currentDesign());
        if (!m_dialog->analysis())
            m_dialog->compute();
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}
