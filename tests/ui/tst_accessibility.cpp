// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in both windows and in the fault box.
#include "faultreport.h"
#include "mainwindow.h"
#include "radiogroup.h"
#include "wavewindow.h"
#include "windowtest.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// The interface belongs to Qt's own cache, so callers must not delete it. The result is null when
// Qt has no interface for the object, and callers check that or go through accessibleName().
QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Puts a readable marker in place of a missing interface, so that a QCOMPARE on the name fails
// with "<no interface>" in its message instead of the test crashing on a null pointer.
QString accessibleName(QObject *object)
{
    QAccessibleInterface *iface = accessible(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

} // namespace

// The inherited slots open fresh windows before each data row and each plain test function, so
// m_main and m_wave start at their defaults and a row may leave its window changed.
class TestAccessibility : public WindowTest
{
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void radioGroups_data();
    void radioGroups();
    void faultBox();
    void waveformWindow();

private:
};

void TestAccessibility::controls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("label"); // the label that names it, if any

    // The role column is an int, so the enum values are turned into ints here and controls() casts
    // the role it reads in the same way.
    const int edit = QAccessible::EditableText;
    const int combo = QAccessible::ComboBox;
    const int button = QAccessible::Button;
    // clang-format off
    QTest::newRow("EL2")     << "EL2"     << "L2 (H)"                                   << edit   << "Label1";
    QTest::newRow("EC1")     << "EC1"     << "C1 (F)"                                   << edit   << "Label2";
    QTest::newRow("CBK")     << "CBK"     << "Lower multiplier k"                       << combo  << "Label3";
    QTest::newRow("CBl")     << "CBl"     << "Upper multiplier l"                       << combo  << "Label4";
    QTest::newRow("Ea")      << "Ea"      << "Fraction of the output capacitance in C3" << edit   << "Label7";
    QTest::newRow("EC2")     << "EC2"     << "C2 (F)"                                   << edit   << "Label5";
    QTest::newRow("Ev1")     << "Ev1"     << "Initial v1 (V)"                           << edit   << "Lv1";
    QTest::newRow("Ei1")     << "Ei1"     << "Initial i1 (A)"                           << edit   << "Li1";
    // An empty label column means that no QLabel names the control. controls() then ends after the
    // role and the name.
    QTest::newRow("Memo1")   << "Memo1"   << "Log"                                      << edit   << "";
    QTest::newRow("Button1") << "Button1" << "Directly coupled low-pass"                << button << "";
    QTest::newRow("Button2") << "Button2" << "Asymmetrical design"                      << button << "";
    QTest::newRow("Button3") << "Button3" << "Symmetrical design"                       << button << "";
    QTest::newRow("Button4") << "Button4" << "Transformer-coupled network"              << button << "";
    QTest::newRow("Bplot")   << "Bplot"   << "Plot"                                     << button << "";
    // clang-format on
}

void TestAccessibility::controls()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, label);
    // The control column is the widget's object name. A renamed widget gives null here and fails
    // the next check.
    auto *widget = m_main->findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *iface = accessible(widget);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    if (auto *box = qobject_cast<QComboBox *>(widget)) {
        // Qt on X11 and Wayland reports a combo box's text as its name and names it through
        // its label; the line edit that takes the typing carries the name itself.
        QCOMPARE(box->accessibleName(), name);
        QCOMPARE(iface->text(QAccessible::Value), box->currentText());
        // A combo box that is not editable has no line edit. The name then reads "<no interface>"
        // and the comparison fails, so this also holds the boxes to being editable.
        QCOMPARE(accessibleName(box->lineEdit()), name);
    } else {
        QCOMPARE(iface->text(QAccessible::Name), name);
    }

    if (label.isEmpty())
        return;
    auto *caption = m_main->findChild<QLabel *>(label);
    QVERIFY(caption);
    // The buddy is the link from which Qt derives the Label relation checked below; a caption
    // merely placed beside its input would not be announced with it.
    QCOMPARE(caption->buddy(), widget);
    // The label is announced as the input's label, and gives the window no accelerator.
    const auto labels = iface->relations(QAccessible::Label);
    // An interface can report several relations, so one whose object is this caption is enough.
    QVERIFY(std::any_of(labels.cbegin(), labels.cend(),
                        [&](const auto &relation) { return relation.first->object() == caption; }));
    // In a label with a buddy, QLabel turns an ampersand before a letter into an Alt shortcut for
    // that letter.
    QVERIFY(!caption->text().contains(QLatin1Char('&')));
}

void TestAccessibility::radioGroups_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("selected");

    QTest::newRow("RGLC") << "RGLC"
                          << "Energy transfer" << QStringList { "C1 to C2", "L1 to C2" } << 0;
    // Item 1, "mA", is the one a fresh window has checked. Children 0 and 2 must therefore report
    // themselves unchecked.
    QTest::newRow("RGr0") << "RGr0"
                          << "Currents" << QStringList { "A", "mA", QStringLiteral("\u00b5A") }
                          << 1;
}

void TestAccessibility::radioGroups()
{
    QFETCH(QString, group);
    QFETCH(QString, caption);
    QFETCH(QStringList, items);
    QFETCH(int, selected);
    auto *box = m_main->findChild<RadioGroup *>(group);
    QVERIFY(box);
    QAccessibleInterface *iface = accessible(box);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), caption);
    QCOMPARE(iface->role(), QAccessible::Grouping);

    // The buttons are the group's children in the tree, in item order, each named by its item.
    QStringList names;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        QVERIFY(child);
        // Each accessible child has to be a radio button, so an extra child such as a separate
        // title label would fail here.
        QCOMPARE(child->role(), QAccessible::RadioButton);
        QCOMPARE(child->parent()->object(), box);
        QCOMPARE(bool(child->state().checked), i == selected);
        names << child->text(QAccessible::Name);
    }
    // Comparing whole lists checks the number of children as well as their order: RGLC must have
    // exactly two.
    QCOMPARE(names, items);
}

void TestAccessibility::faultBox()
{
    // Takes out the reporter that collects texts, so that reportFault() shows its real message
    // box. The earlier reporter is kept to be put back.
    const FaultReporter installed = setFaultReporter({});
    QString name;
    QString description;
    // These variables are filled while the box is open, because it is gone when they are compared.
    // Their starting values match none of the expected ones, so a box that was never found fails
    // the test.
    QAccessible::Role role = QAccessible::NoRole;
    QString okName;
    // Queued: it runs inside the box's own event loop.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (QAccessibleInterface *iface = accessible(box)) {
            name = iface->text(QAccessible::Name);
            role = iface->role();
        }
        // Both names are read before the click, which ends the box's event loop and lets
        // reportFault() return.
        okName = accessibleName(box->button(QMessageBox::Ok));
        box->button(QMessageBox::Ok)->click();
    });
    // Closes after two seconds a box that the call above missed, so that nothing waits for a click.
    const BoxGuard guard;

    // Blocks until the box closes. The lambda's references to the local variables are therefore
    // still good when it runs.
    reportFault("Floating point division by zero");
    // Put back before the comparisons, since a failing QCOMPARE returns from the function at once.
    setFaultReporter(installed);

    // The box ends the text with a full stop that the reported text does not have.
    QCOMPARE(name, QStringLiteral("Floating point division by zero."));
    QCOMPARE(role, QAccessible::AlertMessage);
    QCOMPARE(okName, QStringLiteral("OK"));
}

void TestAccessibility::waveformWindow()
{
    auto *plot = m_wave->findChild<QWidget *>(QStringLiteral("PaintBox1"));
    auto *status = m_wave->findChild<QStatusBar *>(QStringLiteral("SBwave"));
    QVERIFY(plot && status);
    QCOMPARE(accessibleName(plot), QStringLiteral("Waveforms plot"));
    QCOMPARE(accessible(status)->role(), QAccessible::StatusBar);

    // Faults of this run go to a local list, which must still be empty at the end.
    QStringList faults;
    const FaultReporter installed
        = setFaultReporter([&faults](const QString &text) { faults << text; });
    // Plot is enabled by a completed design run, so the run comes first and the check below stops
    // the test if it was refused.
    m_main->Button1->click();
    QVERIFY(m_main->Bplot->isEnabled());
    m_main->Bplot->click();
    QVERIFY(QTest::qWaitForWindowExposed(m_wave));
    plot->grab(); // a paint sets the transform the readout inverts

    // Every click reads its readout out through the status bar's name.
    for (const QPoint at : { QPoint(80, 263), QPoint(300, 40) }) {
        // The positions are in the plot's own coordinates. Two different points show that the name
        // follows each new message and does not stay at the first one.
        QTest::mouseClick(plot, Qt::LeftButton, {}, at);
        QVERIFY(status->currentMessage().endsWith(QStringLiteral(" V/mA")));
        QCOMPARE(accessibleName(status), status->currentMessage());
    }
    setFaultReporter(installed);
    QCOMPARE(faults, QStringList());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
