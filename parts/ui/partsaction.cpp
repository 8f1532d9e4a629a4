// SPDX-License-Identifier: GPL-3.0-or-later
#include "partsaction.h"

#include "mainwindow.h"
#include "partsdialog.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

PartsAction::PartsAction(TFtav &window, const DesignState &state)
    : QObject(&window)
    , m_window(window)
    , m_state(state)
{
    m_action = window.toolsMenu()->addAction(u"&Real parts\u2026"_s);
    m_action->setObjectName(u"RealPartsAction"_s);
    m_action->setEnabled(window.Bplot->isEnabled());
    connect(m_action, &QAction::triggered, this, &PartsAction::open);
    // A design run that completes while Plot is already enabled changes the design only.
    connect(&window, &TFtav::designCompleted, this, &PartsAction::follow);
    window.Bplot->installEventFilter(this);
}

std::optional<DesignKind> PartsAction::available() const
{
    if (!m_window.Bplot->isEnabled())
        return std::nullopt;
    return m_window.lastDesign();
}

void PartsAction::follow()
{
    m_action->setEnabled(bool(available()));
    if (m_dialog)
        m_dialog->setDesign(available());
}

bool PartsAction::eventFilter(QObject *watched, QEvent *event)
{
    // The window's own members are not touched for other events: the closing window sends its
    // children hide events from QWidget's destructor, when TFtav is already gone.
    if (event->type() == QEvent::EnabledChange && watched == m_window.Bplot)
        follow();
    return QObject::eventFilter(watched, event);
}

void PartsAction::open()
{
    if (!m_dialog) {
        m_dialog = new PartsDialog(m_state, &m_window);
        m_dialog->setDesign(available());
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}
