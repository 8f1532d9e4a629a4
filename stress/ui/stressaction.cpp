// SPDX-License-Identifier: GPL-3.0-or-later
#include "stressaction.h"

#include "mainwindow.h"
#include "stressdialog.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

// Adds the menu entry and keeps it and its single dialog in step with the design on screen. The
// entry starts out enabled only if the window already has a design; follow updates it later.
StressAction::StressAction(TFtav &window, const DesignState &state)
    : QObject(&window)
    , m_window(window)
    , m_state(state)
{
    m_action = window.toolsMenu()->addAction(u"&Stress and capacitor bank\u2026"_s);
    m_action->setObjectName(u"StressAction"_s);
    m_action->setEnabled(window.currentDesign().has_value());
    connect(m_action, &QAction::triggered, this, &StressAction::open);
}

void StressAction::follow(std::optional<DesignKind> design)
{
    m_action->setEnabled(design.has_value());
    if (m_dialog)
        m_dialog->setDesign(design);
}

void StressAction::open()
{
    // follow passes over a dialog not yet made, so a new one gets the current design here.
    if (!m_dialog) {
        m_dialog = new StressDialog(m_state, &m_window);
        m_dialog->setDesign(m_window.currentDesign());
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}
