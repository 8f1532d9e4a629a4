// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard focus in the radio groups: Tab and Shift+Tab enter a group at its checked item.
#include "mainwindow.h"
#include "radiogroup.h"
#include "windowtest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class TestRadioFocus : public WindowTest
{
    Q_OBJECT

private slots:

    void tabEntersAtCheckedItem_data();
    void tabEntersAtCheckedItem();
    void arrowKeysMoveTheEntry();

private:
    // The window shown and active, every tab stop enabled.
    void showWindow();
};

void TestRadioFocus::showWindow()
{
    m_main->Bplot->setEnabled(true);
    m_main->Ei1->setEnabled(true);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
}

void TestRadioFocus::tabEntersAtCheckedItem_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("checked");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QString>("from"); // the tab stop next to the group on that side

    // clang-format off
    QTest::newRow("RGLC, C1 to C2, Tab")       << "RGLC" << 0 << false << "Button3";
    QTest::newRow("RGLC, L1 to C2, Tab")       << "RGLC" << 1 << false << "Button3";
    QTest::newRow("RGLC, C1 to C2, Shift+Tab") << "RGLC" << 0 << true  << "Button4";
    QTest::newRow("RGLC, L1 to C2, Shift+Tab") << "RGLC" << 1 << true  << "Button4";
    QTest::newRow("RGr0, A, Tab")              << "RGr0" << 0 << false << "Ei1";
    QTest::newRow("RGr0, mA, Tab")             << "RGr0" << 1 << false << "Ei1";
    QTest::newRow("RGr0, µA, Tab")             << "RGr0" << 2 << false << "Ei1";
    QTest::newRow("RGr0, A, Shift+Tab")        << "RGr0" << 0 << true  << "EL2";
    QTest::newRow("RGr0, mA, Shift+Tab")       << "RGr0" << 1 << true  << "EL2";
    QTest::newRow("RGr0, µA, Shift+Tab")       << "RGr0" << 2 << true  << "EL2";
    // clang-format on
}

void TestRadioFocus::tabEntersAtCheckedItem()
{
    QFETCH(QString, group);
    QFETCH(int, checked);
    QFETCH(bool, backwards);
    QFETCH(QString, from);
    auto *radios = m_main->findChild<RadioGroup *>(group);
    auto *neighbour = m_main->findChild<QWidget *>(from);
    QVERIFY(radios && neighbour);
    radios->setItemIndex(checked);
    showWindow();

    const Qt::KeyboardModifiers modifiers = backwards ? Qt::ShiftModifier : Qt::NoModifier;
    neighbour->setFocus();
    QTest::keyClick(neighbour, Qt::Key_Tab, modifiers);
    QCOMPARE(QApplication::focusWidget(), radios->buttons().at(checked));

    // A Space there keeps the selection, and the group stays one tab stop: the next Tab the
    // same way leaves it, and the other way returns to where it came from.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(radios->itemIndex(), checked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
    QVERIFY(!radios->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                    backwards ? Qt::NoModifier : Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), radios->buttons().at(checked));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                    backwards ? Qt::NoModifier : Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), neighbour);
}

void TestRadioFocus::arrowKeysMoveTheEntry()
{
    // The arrow keys select another item; tabbing back into the group then lands on it.
    showWindow();
    m_main->Ei1->setFocus();
    QTest::keyClick(m_main->Ei1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_main->RGr0->buttons().at(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(m_main->RGr0->itemIndex(), 2);
    QCOMPARE(QApplication::focusWidget(), m_main->RGr0->buttons().at(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), m_main->Ei1);
    QTest::keyClick(m_main->Ei1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_main->RGr0->buttons().at(2));
}

QTEST_MAIN(TestRadioFocus)
#include "tst_radiofocus.moc"
