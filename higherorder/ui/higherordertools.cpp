// SPDX-License-Identifier: GPL-3.0-or-later
#include "higherordertools.h"

#include "higherorderdialog.h"
#include "mainwindow.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

// Adds the menu action and connects it to show, which makes the dialog on the first call and
// brings that same one to the front on later calls.
HigherOrderTools::HigherOrderTools(TFtav &main)
    : QObject(&main)
    , m_main(main)
{
    m_action = main.toolsMenu()->addAction(u"&Higher-order networks\u2026"_s);
    m_action->setObjectName(u"HigherOrderAction"_s);
    connect(m_action, &QAction::triggered, this, &HigherOrderTools::show);
}

HigherOrderDialog *HigherOrderTools::show()
{
    // The first results are prepared once, before the dialog becomes visible.
    if (!m_dialog) {
        m_dialog = new HigherOrderDialog(&m_main);
        m_dialog->design();
        m_dialog->fillModes();
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
    return m_dialog;
}
