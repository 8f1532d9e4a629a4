// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainmenu.h"

#include "exportactions.h"
#include "mainwindow.h"
#include "version.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolTip>

using namespace Qt::StringLiterals;

// Builds the menu bar and keeps what the rest of the window needs of it: the File menu, the
// exports, a Tools menu made at the first call of toolsMenu, and the note of the About box. File
// is added first and Help second; toolsMenu later inserts itself before Help and so depends on
// m_help. The constructor also sets this object as event filter of the bar, and eventFilter
// answers tooltip requests from the action of the title under the pointer.
MainMenu::MainMenu(TFtav &window)
    : QObject(&window)
    , m_window(window)
{
    QMenuBar *bar = window.menuBar();
    bar->setObjectName(u"MainMenuBar"_s);

    m_file = bar->addMenu(u"&File"_s);
    m_file->setObjectName(u"FileMenu"_s);
    m_exports = new ExportActions(window);
    m_file->addActions(m_exports->actions());
    m_file->addSeparator();
    QAction *quit = m_file->addAction(u"&Quit"_s);
    quit->setObjectName(u"QuitAction"_s);
    // Ctrl+Q on every desktop, also where the desktop's theme names no Quit key.
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, &window, &QWidget::close);

    m_help = bar->addMenu(u"&Help"_s);
    m_help->setObjectName(u"HelpMenu"_s);
    QAction *about = m_help->addAction(u"&About tav4"_s);
    about->setObjectName(u"AboutAction"_s);
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, &MainMenu::about);
    bar->installEventFilter(this);
}

bool MainMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip || watched != m_window.menuBar())
        return QObject::eventFilter(watched, event);
    const auto *help = static_cast<QHelpEvent *>(event);
    // The position is relative to the bar; where no title lies under it, actionAt gives null.
    const QAction *title = m_window.menuBar()->actionAt(help->pos());
    // A title without a tooltip of its own reports its text without the '&'.
    if (!title || title->toolTip() == QString(title->text()).remove(u'&')) {
        // An unset tooltip of "&File" reads "File" and would only repeat the title. Returning true
        // keeps the bar from handling the event further.
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(help->globalPos(), title->toolTip(), m_window.menuBar());
    return true;
}

QMenu *MainMenu::toolsMenu()
{
    if (!m_tools) {
        // insertMenu takes no ownership, so the menu gets the bar as its parent.
        m_tools = new QMenu(u"&Tools"_s, m_window.menuBar());
        m_tools->setObjectName(u"ToolsMenu"_s);
        m_window.menuBar()->insertMenu(m_help->menuAction(), m_tools);
    }
    return m_tools;
}

int MainMenu::barHeight() const
{
    const QMenuBar *bar = m_window.menuBar();
    // The size hint serves because the window's constructor asks before the bar is laid out, when
    // its actual height is not yet settled.
    return bar->isNativeMenuBar() ? 0 : bar->sizeHint().height();
}

QString MainMenu::aboutText()
{
    return u"tav4 %1\n\n"
           "Designs multiple resonance networks, the lossless LC networks behind resonant "
           "transformers, plots their waveforms and analyses their modes, real parts, losses, "
           "coils and stresses, and the bursts of a bridge-driven primary.\n\n"
           "Licence: GNU General Public License, version 3 or later (GPL-3.0-or-later)."_s.arg(
               QLatin1String(programVersion));
}

QString MainMenu::aboutBoxText() const
{
    return m_aboutNote.isEmpty() ? aboutText() : aboutText() + u"\n\n"_s + m_aboutNote;
}

void MainMenu::about()
{
    QMessageBox::about(&m_window, u"About tav4"_s, aboutBoxText());
}
