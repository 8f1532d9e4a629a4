// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menu bar: its menus and actions, Quit, the Tools menu made on demand.
#include "mainmenu.h"
#include "mainwindow.h"
#include "windowfixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QStringList menuTitles(const QMenuBar *bar)
{
    QStringList titles;
    for (const QAction *action : bar->actions())
        titles << action->text();
    return titles;
}

QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

class TestMainMenu : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menus();
    void toolsMenuOnDemand();
    void quitClosesTheProgram();
    void aboutText();

private:
    QTemporaryDir m_folder;
};

void TestMainMenu::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(QDir::setCurrent(m_folder.path()));
    catchFaults();
}

void TestMainMenu::init()
{
    m_faults.clear();
    openWindows();
}

void TestMainMenu::cleanup()
{
    closeWindows();
    QVERIFY(m_faults.isEmpty());
}

void TestMainMenu::menus()
{
    // The program's windows carry the mode tools and the real parts, so Tools is there from
    // the start.
    QCOMPARE(menuTitles(m_main->menuBar()), (QStringList { "&File", "&Tools", "&Help" }));
    QCOMPARE(actionTexts(m_main->fileMenu()).constLast(), QStringLiteral("&Quit"));
    QVERIFY(actionTexts(m_main->toolsMenu()).contains(QStringLiteral("&Real parts\u2026")));
    QCOMPARE(m_main->findChild<QAction *>("QuitAction")->shortcut(), QKeySequence("Ctrl+Q"));
    QCOMPARE(actionTexts(m_main->findChild<QMenu *>("HelpMenu")), QStringList { "&About tav4" });
}

void TestMainMenu::toolsMenuOnDemand()
{
    QMenu *tools = m_main->toolsMenu();
    QVERIFY(tools);
    QCOMPARE(m_main->toolsMenu(), tools);
    QCOMPARE(menuTitles(m_main->menuBar()), (QStringList { "&File", "&Tools", "&Help" }));
}

void TestMainMenu::quitClosesTheProgram()
{
    m_main->show();
    m_main->Button1->click();
    m_main->Bplot->click();
    QVERIFY(QTest::qWaitForWindowExposed(m_wave));
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTimer::singleShot(0, m_main,
                       [this] { QTest::keyClick(m_main, Qt::Key_Q, Qt::ControlModifier); });
    // Reached only when the program would go on running.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!m_main->isVisible());
    QCOMPARE(lastClosed.size(), 1);
}

void TestMainMenu::aboutText()
{
    const QString text = MainMenu::aboutText();
    QVERIFY2(text.startsWith("tav4 1.0.0\n"), qPrintable(text));
    QVERIFY(text.contains("4th-order multiple resonance networks"));
    QVERIFY(text.contains("GPL-3.0-or-later"));
}

QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
