// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolaction.h"

#include "mainwindow.h"

#include <QAction>
#include <QMenu>

// Ties a menu action to a dialog that is built only when first needed. Each design passed to
// follow sets whether the action is enabled, if the tool needs a design, and goes on to the dialog
// once there is one.
ToolAction::ToolAction(TFtav &window, const ToolFacts &facts, std::function<ToolDialog *()> make)
    : QObject(&window)
    , m_window(window)
    , m_needs(facts.needs)
    , m_make(std::move(make))
{
    m_action = window.toolsMenu()->addAction(QString::fromUtf16(facts.menuText));
    m_action->setObjectName(QLatin1String(facts.actionName));
    follow(window.currentDesign());
    connect(m_action, &QAction::triggered, this, &ToolAction::open);
}

ToolDialog *ToolAction::makeDialog()
{
    if (!m_dialog) {
        m_dialog = m_make();
        // A new dialog missed the earlier follow calls, so it is given the current design here.
        m_dialog->follow(m_window.currentDesign());
    }
    return m_dialog;
}

void ToolAction::open()
{
    makeDialog();
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void ToolAction::follow(std::optional<DesignKind> design)
{
    if (m_needs == ToolNeeds::CompletedDesign)
        m_action->setEnabled(design.has_value());
    if (m_dialog)
        m_dialog->follow(design);
}
