// SPDX-License-Identifier: GPL-3.0-or-later
#include "lossesaction.h"

#include "lossesdialog.h"
#include "mainwindow.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

// Ties a menu action to a single dialog that is made on first need, either by opening it or by
// loading loss texts; until then a design change reaches the action alone and lossTexts() gives
// empty texts.
LossesAction::LossesAction(TFtav &window, const DesignState &state)
    : QObject(&window)
    , m_window(window)
    , m_state(state)
{
    m_action = window.toolsMenu()->addAction(u"&Losses and quench\u2026"_s);
    m_action->setObjectName(u"LossesAction"_s);
    m_action->setEnabled(window.currentDesign().has_value());
    connect(m_action, &QAction::triggered, this, &LossesAction::open);
}

void LossesAction::follow(std::optional<DesignKind> design)
{
    m_action->setEnabled(design.has_value());
    if (m_dialog)
        m_dialog->setDesign(design);
}

LossTexts LossesAction::lossTexts() const
{
    return m_dialog ? m_dialog->lossTexts() : LossTexts {};
}

void LossesAction::setLossTexts(const LossTexts &texts)
{
    makeDialog()->setLossTexts(texts);
}

LossesDialog *LossesAction::makeDialog()
{
    if (!m_dialog) {
        m_dialog = new LossesDialog(m_state, &m_window);
        // A dialog made late has missed the earlier follow() calls, so it takes the design from
        // the window here.
        m_dialog->setDesign(m_window.currentDesign());
    }
    return m_dialog;
}

void LossesAction::open()
{
    makeDialog();
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}
