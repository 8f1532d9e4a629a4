// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: layout, initial log, AddLine, the Plot protocol, design runs and closing.
#include "faultreport.h"
#include "fonts.h"
#include "mainwindow.h"
#include "radiogroup.h"
#include "textconvert.h"
#include "wavewindow.h"
#include "windowtest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <functional>
#include <limits>
#include <memory>

namespace {

// One expected control at program start. The rows of controlTable drive three tests: controls()
// checks a row's properties, creationOrder() relies on the order of the rows and tabOrder() on the
// tab numbers, so moving a row or renumbering a stop changes what those tests demand.
struct ControlRow
{
    // Compared with the widget's objectName; it also serves as the lookup key and as the data
    // row's tag.
    const char *name;
    // The exact class name from the meta-object, so a subclass with its own Q_OBJECT would not
    // match its base's name here.
    const char *kind;
    // Pixels, counted from the client area's top left corner. For labels the width and height are
    // minimums, for the other kinds exact sizes.
    int left, top, width, height;
    int tab; // -1: no tab stop
    // What controlText() must return for the control, which for a frame or the log box is an empty
    // text.
    const char *text; // UTF-8
    bool enabled;
};

// In creation order.
// clang-format off
const ControlRow controlTable[] = {
    { "Bevel3",  "QFrame",         264, 128, 241, 129, -1, "",                                         true  },
    { "Bevel1",  "QFrame",         264,   8, 241, 113, -1, "",                                         true  },
    { "Bevel2",  "QFrame",           8, 152, 249,  65, -1, "",                                         true  },
    { "Label1",  "QLabel",          16,  16,  29,  13, -1, "L2 (H)",                                   true  },
    { "Label2",  "QLabel",          16,  40,  28,  13, -1, "C1 (F)",                                   true  },
    { "Label3",  "QLabel",          16,  64,  81,  13, -1, "Lower multiplier k",                       true  },
    { "Label4",  "QLabel",          16,  88,  77,  13, -1, "Upper multiplier l",                       true  },
    { "Label6",  "QLabel",         272,  16, 152,  13, -1, "\"Capacitive transformer\" version",       true  },
    { "Label7",  "QLabel",         272,  40, 190,  13, -1, "Fraction of the output capacitance in C3", true  },
    { "Label5",  "QLabel",          16, 200,  28,  13, -1, "C2 (F)",                                   true  },
    { "Lv1",     "QLabel",         312, 144,  55,  13, -1, "Initial v1 (V)",                           true  },
    { "Li1",     "QLabel",         312, 168,  51,  13, -1, "Initial i1 (A)",                           false },
    { "Bevel4",  "QFrame",           8, 104, 249,  41, -1, "",                                         true  },
    { "EL2",     "QLineEdit",      112,   8, 145,  21,  0, "28.2e-3",                                  true  },
    { "EC1",     "QLineEdit",      112,  32, 145,  21,  1, "1e-9",                                     true  },
    { "Memo1",   "QPlainTextEdit",   8, 264, 497, 193,  2, "",                                         true  },
    { "CBK",     "QComboBox",      112,  56, 145,  21,  3, "1",                                        true  },
    { "CBl",     "QComboBox",      112,  80, 145,  21,  4, "2",                                        true  },
    { "Button1", "QPushButton",     16, 112, 169,  25,  5, "Directly coupled low-pass",                true  },
    { "Ea",      "QLineEdit",      272,  56, 121,  21,  6, "0.5",                                      true  },
    { "Button2", "QPushButton",    272,  88, 105,  25,  7, "Asymmetrical design",                      true  },
    { "Button3", "QPushButton",    392,  88, 105,  25,  8, "Symmetrical design",                       true  },
    { "RGLC",    "RadioGroup",       8, 224, 153,  33,  9, "Energy transfer",                          true  },
    { "Button4", "QPushButton",     16, 160, 169,  25, 10, "Transformer-coupled network",              true  },
    { "EC2",     "QLineEdit",      112, 192, 137,  21, 11, "15e-12",                                   true  },
    { "Bplot",   "QPushButton",    272, 224,  89,  25, 12, "Plot",                                     false },
    { "Ev1",     "QLineEdit",      376, 136, 121,  21, 13, "5000",                                     true  },
    { "Ei1",     "QLineEdit",      376, 160, 121,  21, 14, "10",                                       false },
    { "RGr0",    "RadioGroup",     376, 184, 121,  65, 15, "Currents",                                 true  },
};
// clang-format on

QString controlText(QWidget *control)
{
    // Picks the text a user sees on a control by trying the known classes one after the other; a
    // combo box answers with its current text, a radio group with its title.
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *button = qobject_cast<QPushButton *>(control))
        return button->text();
    if (auto *group = qobject_cast<RadioGroup *>(control))
        return group->title();
    // Frames and the log box end up here. The null string equals the table's empty text in a
    // QString comparison; the log's real contents are checked by initialLog().
    return {};
}

QStringList itemTexts(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Both ends are included: numbers(2, 21) gives 20 texts, "2" to "21". With first greater than last
// the list is empty.
QStringList numbers(int first, int last)
{
    QStringList texts;
    for (int value = first; value <= last; ++value)
        texts << QString::number(value);
    return texts;
}

using Action = std::function<void(TFtav &)>;

} // namespace

// Lets a std::function travel through a test data column and QFETCH. The macro has to stand at
// global scope, hence after the unnamed namespace closes, and before plotProtocol_data() uses the
// type.
Q_DECLARE_METATYPE(Action)

class TestMainWindow : public WindowTest
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order of declaration and calls a slot named with _data
    // first, to fill the rows for its partner. The tests count on the window's start state without
    // restoring it themselves: faultingRun(), for one, leaves an input changed that its next row
    // expects at its start value.
    void window();
    void controls_data();
    void controls();
    void creationOrder();
    void tabOrder();
    void multiplierLists();
    void radioGroups_data();
    void radioGroups();
    void logBox();
    void initialLog();
    void addLine_data();
    void addLine();
    void addLineOnLongLog();
    void inputTexts();
    void plotProtocol_data();
    void plotProtocol();
    void designOnScreen();
    void transferModeSwitch();
    void refusedRun_data();
    void refusedRun();
    void faultingRun_data();
    void faultingRun();
    void completedRun_data();
    void completedRun();
    void faultBox_data();
    void faultBox();
    void closingWaveformWindowHidesIt();
    void closingMainWindowEndsProgram();
};

void TestMainWindow::window()
{
    QCOMPARE(m_main->objectName(), QStringLiteral("Ftav"));
    QCOMPARE(m_main->windowTitle(), QStringLiteral("4th-order multiple resonance networks"));
    QCOMPARE(m_main->pos(), QPoint(95, 138));
    // The client area: 520 x 495 with the frame of 4-pixel borders and a 19-pixel caption.
    // The menu bar lies above it, across the window, and the window grows by its height.
    QCOMPARE(m_main->clientArea()->objectName(), QStringLiteral("ClientArea"));
    // The bar's height depends on font and style, so it is measured instead of written down.
    const int bar = m_main->menuBar()->sizeHint().height();
    // With a height of 0 the size checks below would also pass for a window without a visible menu
    // bar.
    QVERIFY(bar > 0);
    // 520 - 2 * 4 = 512 wide and 495 - 2 * 4 - 19 = 468 high, plus the menu bar.
    QCOMPARE(m_main->size(), QSize(512, 468 + bar));
    // The geometries of the menu bar and the client area are read after the window is exposed,
    // when its layout has been applied.
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    QCOMPARE(m_main->menuBar()->geometry(), QRect(0, 0, 512, bar));
    QCOMPARE(m_main->clientArea()->geometry(), QRect(0, bar, 512, 468));
    QCOMPARE(m_main->font().family(), formFont().family());
    QCOMPARE(m_main->font().pixelSize(), 11);
    QVERIFY(m_main->isWindow());
    QVERIFY(!m_wave->isVisible());
}

void TestMainWindow::controls_data()
{
    // The rows carry an index into controlTable, as an int needs no metatype declaration, and take
    // the control's name as tag so that a failure names the control.
    QTest::addColumn<int>("row");
    for (int row = 0; row < int(std::size(controlTable)); ++row)
        QTest::newRow(controlTable[row].name) << row;
}

void TestMainWindow::controls()
{
    QFETCH(int, row);
    const ControlRow &expected = controlTable[row];
    auto *control = m_main->findChild<QWidget *>(QLatin1String(expected.name));
    QVERIFY(control);
    // Positions count from the client area's origin, below the menu bar.
    QCOMPARE(control->parentWidget(), m_main->clientArea());
    // An exact match of the class name also makes the static_cast to QFrame further down valid.
    QCOMPARE(control->metaObject()->className(), expected.kind);
    QCOMPARE(control->mapTo(m_main->clientArea(), QPoint(0, 0)),
             QPoint(expected.left, expected.top));
    if (qobject_cast<QLabel *>(control)) {
        // A label may grow to the right and downwards where its font needs more room.
        QVERIFY(control->width() >= expected.width);
        QVERIFY(control->height() >= expected.height);
        // The size hint is what the text needs in the current font, so a narrower label would cut
        // its text off.
        QVERIFY(control->width() >= control->sizeHint().width());
    } else {
        QCOMPARE(control->size(), QSize(expected.width, expected.height));
    }
    QCOMPARE(controlText(control), QString::fromUtf8(expected.text));
    QCOMPARE(control->isEnabled(), expected.enabled);
    // The name is compared instead of using qobject_cast, because QLabel and QPlainTextEdit derive
    // from QFrame and would pass the cast too.
    if (qstrcmp(expected.kind, "QFrame") == 0) {
        QCOMPARE(static_cast<QFrame *>(control)->frameShadow(), QFrame::Sunken);
        // The frames enclose the areas of other controls, Bevel2 that of Button4 for example, so a
        // frame must not take mouse events meant for something beneath it.
        QVERIFY(control->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    // QLineEdit cuts text at 32767 characters by default. inputTexts() inserts more than a million
    // and expects them back in full.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        QCOMPARE(edit->maxLength(), std::numeric_limits<int>::max());
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // Checked first because lineEdit() returns null for a combo box that is not editable.
        QVERIFY(combo->isEditable());
        QCOMPARE(combo->lineEdit()->maxLength(), std::numeric_limits<int>::max());
    }
}

// Reads the order from the client area's child list, which Qt keeps in creation order until a
// widget is raised or lowered. The same order decides which sibling lies on top. The full lists
// are compared, so an extra or missing widget fails as well as a swapped pair.
void TestMainWindow::creationOrder()
{
    QStringList names;
    for (QObject *child : m_main->clientArea()->children()) {
        // Children that are not widgets, a layout for instance, have no row in the table.
        if (child->isWidgetType())
            names << child->objectName();
    }
    QStringList expected;
    for (const ControlRow &row : controlTable)
        expected << QLatin1String(row.name);
    QCOMPARE(names, expected);
}

void TestMainWindow::tabOrder()
{
    // One place for each tab stop from 0 to 15. The table must use every number once: a gap would
    // leave an empty name here, and a number of 16 or more would index past the end. A new tab
    // stop therefore needs this size and the loop bound below changed with it.
    QStringList expected(16);
    for (const ControlRow &row : controlTable) {
        if (row.tab >= 0)
            expected[row.tab] = QLatin1String(row.name);
    }
    // Every tab stop takes part once the disabled ones are enabled; a radio group is one stop.
    m_main->Bplot->setEnabled(true);
    // Bplot and Ei1 are the tab stops that start disabled, and focus skips disabled widgets.
    m_main->Ei1->setEnabled(true);
    m_main->show();
    // Focus and key events need an active window, which is more than an exposed one.
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    m_main->EL2->setFocus();
    QStringList visited;
    // 17 steps for 16 stops: the last one records where Tab leads from RGr0, which must be EL2
    // again.
    for (int i = 0; i <= 16; ++i) {
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        // Focus may sit on a widget inside a control. From a radio button the loop climbs to its
        // RadioGroup, the direct child of the client area whose name is in the table.
        while (focused->parentWidget() != m_main->clientArea())
            focused = focused->parentWidget();
        visited << focused->objectName();
        // The key goes to the widget that really has the focus, not to the control recorded above.
        // Memo1 passes the focus on as well, since it is set to let Tab change focus; logBox()
        // checks that setting.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, expected + QStringList { QStringLiteral("EL2") });

    // Disabled controls are passed over.
    m_main->Bplot->setEnabled(false);
    m_main->Ei1->setEnabled(false);
    // From EC2 (stop 11) Tab must skip Bplot (12) and reach Ev1 (13), and from there skip Ei1 (14)
    // and reach a button in RGr0 (15).
    m_main->EC2->setFocus();
    QTest::keyClick(m_main->EC2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_main->Ev1);
    QTest::keyClick(m_main->Ev1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->parentWidget(), m_main->RGr0);
}

void TestMainWindow::multiplierLists()
{
    // The first entries, 1 and 2, are also the start values of k and l that other tests rely on.
    QCOMPARE(itemTexts(m_main->CBK), numbers(1, 20));
    QCOMPARE(itemTexts(m_main->CBl), numbers(2, 21));
    QCOMPARE(m_main->CBK->view()->sizeHintForRow(0), 13);
    // Pressing Enter on a typed text keeps the lists as they are.
    m_main->CBK->setEditText(QStringLiteral("33"));
    // By default an editable QComboBox appends a typed text to its list on Return. That would make
    // "33" a 21st item, so the list is compared again while the typed text must stay.
    QTest::keyClick(m_main->CBK, Qt::Key_Return);
    QCOMPARE(itemTexts(m_main->CBK), numbers(1, 20));
    QCOMPARE(m_main->CBK->currentText(), QStringLiteral("33"));
}

void TestMainWindow::radioGroups_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");
    // The index of the item chosen at program start.
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("columns");
    QTest::newRow("RGLC") << "RGLC" << QStringList { "C1 to C2", "L1 to C2" } << 0 << 2;
    QTest::newRow("RGr0") << "RGr0" << QStringList { "A", "mA", QString::fromUtf8("µA") } << 1 << 1;
}

void TestMainWindow::radioGroups()
{
    // Checks a group in three parts: its texts and start selection, the geometry of its buttons,
    // and the signals that a change of selection sends.
    QFETCH(QString, name);
    QFETCH(QStringList, items);
    QFETCH(int, selected);
    QFETCH(int, columns);
    auto *group = m_main->findChild<RadioGroup *>(name);
    QVERIFY(group);
    QStringList texts;
    for (QRadioButton *button : group->buttons())
        texts << button->text();
    QCOMPARE(texts, items);
    QCOMPARE(group->itemIndex(), selected);
    QVERIFY(group->buttons().at(selected)->isChecked());

    // Items fill the columns from the top, side by side in equal cells inside the box.
    const int rows = int((items.size() + columns - 1) / columns);
    // The number of rows is the item count divided by the columns, rounded up: 2 items in 2
    // columns give 1 row, 3 items in 1 column give 3. So i / rows is the column of item i, and (i
    // / rows) * rows the index of the item at its top.
    for (int i = 0; i < items.size(); ++i) {
        const QRect cell = group->buttons().at(i)->geometry();
        const QRect first = group->buttons().at((i / rows) * rows)->geometry();
        QCOMPARE(cell.left(), first.left());
        QVERIFY(group->rect().contains(cell));
        // QRect::bottom() is the last pixel row inside the rectangle, so + 1 means that the cells
        // touch without gap or overlap.
        if (i % rows > 0)
            QCOMPARE(cell.top(), group->buttons().at(i - 1)->geometry().bottom() + 1);
        // The neighbour on the left stands one full column earlier in the list. This applies to
        // item 1 of RGLC; RGr0 has a single column and never gets here.
        if (i >= rows)
            QCOMPARE(cell.left(), group->buttons().at(i - rows)->geometry().right() + 1);
    }

    // Each change of the selection is signalled once, whoever makes it.
    QSignalSpy changes(group, &RadioGroup::itemIndexChanged);
    // The next item, wrapping round at the end: 0 gives 1 in RGLC, 1 gives 2 in RGr0.
    const int other = (selected + 1) % int(items.size());
    group->buttons().at(other)->click();
    group->setItemIndex(selected);
    // The repeated call sets the index already chosen and must stay silent, so three calls give
    // two signals.
    group->setItemIndex(selected);
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(0).at(0).toInt(), other);
    QCOMPARE(changes.at(1).at(0).toInt(), selected);
}

void TestMainWindow::logBox()
{
    QPlainTextEdit *log = m_main->Memo1;
    QCOMPARE(log->font().family(), logFont().family());
    QCOMPARE(log->font().pixelSize(), 11);
    // QFontInfo describes the font that was actually matched, whereas QFont only holds the
    // request.
    QVERIFY(QFontInfo(log->font()).fixedPitch());
    QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(log->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(!log->isReadOnly());
    // Off by default in QPlainTextEdit, where Tab would type a tab character into the log and the
    // walk in tabOrder() would stop here.
    QVERIFY(log->tabChangesFocus());
}

void TestMainWindow::initialLog()
{
    // clang-format off
    const QString expected = QStringLiteral(
        "4th-order multiple resonance networks\n"
        "tav4, a design program for multiple resonance networks\n"
        "Version 2.0.0, December 2026\n"
        "This program design 4th-order multiple resonance networks\n"
        "that work as a Tesla resonant transformer, and plots the\n"
        "signal waveforms. Four designs are possible:\n"
        "Directly coupled low-pass multiple resonance network:\n"
        "Energy initially in C1 or L1 is transferred to C2.\n"
        "+------+--L2--+\n"
        "|      |      |\n"
        "C1     L1     C2\n"
        "|      |      |\n"
        "+------+------+\n"
        "Transformer-coupled network (Tesla coil or induction coil):\n"
        "Energy initially in C1 or L1 is transferred to C2.\n"
        "        k12\n"
        "+------+   +------+\n"
        "|      |   |      |\n"
        "C1     L1  L2     C2\n"
        "|      |   |      |\n"
        "+------+   +------+\n"
        "Capacitive transformer multiple resonance network:\n"
        "Asymmetrical design: Energy in C1+C2 or L1 is transferred\n"
        "to C3+C2//C1\n"
        "Symmetrical design: Energy in C1+C2 or L1 is transferred\n"
        "to C2+C3,or energy in C1+C2//C3 is transferred to C3+C2//C1\n"
        "(The waveforms plotted correspond to the first case).\n"
        "+------+--C2--+------+\n"
        "|      |      |      |\n"
        "C1     L1     L2     C3\n"
        "|      |      |      |\n"
        "+------+------+------+");
    // clang-format on
    QCOMPARE(m_main->Memo1->toPlainText(), expected);
    // toPlainText() also turns a line separator inside a block into a line break, so the block
    // count is needed to show that each of the 32 lines is a paragraph of its own.
    QCOMPARE(m_main->Memo1->document()->blockCount(), 32);
    // The static function must supply the same lines as those shown, without line breaks of their
    // own at the ends.
    QCOMPARE(TFtav::initialLog().join(QLatin1Char('\n')), expected);
}

void TestMainWindow::addLine_data()
{
    // A row gives the log before the call, the caret as anchor and position, the line to add and
    // the whole log afterwards. Wherever the caret stands, the line must go to the end.
    QTest::addColumn<QString>("log");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("caret at the start")     << "one\ntwo" << 0 << 0 << "three" << "one\ntwo\nthree";
    // Positions 1 to 6 select "ne", the line break and "tw". Text inserted at the caret would
    // replace them; the expected log keeps them.
    QTest::newRow("selection in the middle") << "one\ntwo" << 1 << 6 << "three" << "one\ntwo\nthree";
    QTest::newRow("caret at the end")       << "one\ntwo" << 7 << 7 << "three" << "one\ntwo\nthree";
    // An empty line still adds a paragraph, seen as a line break at the end.
    QTest::newRow("empty line")             << "one\ntwo" << 2 << 2 << ""      << "one\ntwo\n";
    // The log already ends in an empty paragraph. The new line does not fill it but follows it,
    // which leaves a blank line between the two.
    QTest::newRow("log ends in a line break") << "one\n"  << 0 << 0 << "two"   << "one\n\ntwo";
    // With nothing in the log the line becomes the first paragraph, with no line break before it.
    QTest::newRow("log emptied by the user") << ""        << 0 << 0 << "one"   << "one";
    QTest::newRow("Latin-1 text")           << "one"      << 0 << 0 << QString::fromUtf8("L1 = 5 µH") << QString::fromUtf8("one\nL1 = 5 µH");
    // clang-format on
}

void TestMainWindow::addLine()
{
    QFETCH(QString, log);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QPlainTextEdit *memo = m_main->Memo1;
    m_main->show();
    // The caret's rectangle is compared with the viewport at the end, which needs a window that is
    // laid out.
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    memo->setPlainText(log);
    QTextCursor caret(memo->document());
    caret.setPosition(anchor);
    // KeepAnchor leaves the anchor in place and moves the caret, which makes a selection unless
    // both are equal.
    caret.setPosition(position, QTextCursor::KeepAnchor);
    memo->setTextCursor(caret);
    memo->verticalScrollBar()->setValue(0);

    m_main->AddLine(line);

    QCOMPARE(memo->toPlainText(), expected);
    QVERIFY(!memo->textCursor().hasSelection());
    // Caret positions count a paragraph break as one character, as the plain text does, so the end
    // of the log is the length of the expected text: 13 for "one", "two" and "three".
    QCOMPARE(memo->textCursor().position(), int(expected.size()));
    QVERIFY(memo->viewport()->rect().contains(memo->cursorRect()));
}

void TestMainWindow::addLineOnLongLog()
{
    // Lines append at the end of a long log as of a short one; the benchmarks time it.
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    // Adds 300 lines, then handles the pending events, so that layout and painting of the new
    // lines belong to the work too.
    const auto appendLines = [this] {
        for (int i = 0; i < 300; ++i)
            m_main->AddLine(QStringLiteral("w0 (rad/s) =   1234567.8901234 line %1").arg(i));
        QApplication::processEvents();
    };
    appendLines();
    QStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines
            << QStringLiteral("k = %1, l = %2, C2 (F) = 1.50000000000000E-0011").arg(i).arg(i + 1);
    // Replaces everything, the first 300 lines included. Only the second batch is left to count:
    // 100000 + 300 = 100300 blocks, the last one numbered 299.
    m_main->Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    QApplication::processEvents();
    appendLines();
    QCOMPARE(m_main->Memo1->document()->blockCount(), 100300);
    QCOMPARE(m_main->Memo1->document()->lastBlock().text(),
             QStringLiteral("w0 (rad/s) =   1234567.8901234 line 299"));
}

void TestMainWindow::inputTexts()
{
    // A pasted text of any length reaches the conversions whole, in Latin-1.
    const QString huge = QString(1'000'000, QLatin1Char('0')) + QStringLiteral("5e-3");
    m_main->EL2->clear();
    // insert() acts like a paste and respects maxLength, so a limit would show as a shorter text
    // below.
    m_main->EL2->insert(huge);
    m_main->CBK->lineEdit()->clear();
    m_main->CBK->lineEdit()->insert(huge);
    // The micro sign exists in Latin-1 as the single byte B5; the euro sign does not and must
    // arrive as a question mark.
    m_main->Ev1->setText(QString::fromUtf8("5 µV €"));
    m_main->RGLC->setItemIndex(1);

    const InputTexts texts = m_main->inputTexts();
    // Latin-1 uses one byte per character, so the sizes match at 1,000,004.
    QCOMPARE(texts.L2.size(), size_t(huge.size()));
    QCOMPARE(texts.k.size(), size_t(huge.size()));
    // This input, like C1, a, C2 and i1, was not touched and gives its start text. i1 was never
    // edited either, but is read whichever transfer mode is chosen.
    QCOMPARE(texts.l, std::string("2"));
    QCOMPARE(texts.C1, std::string("1e-9"));
    QCOMPARE(texts.a, std::string("0.5"));
    QCOMPARE(texts.transferMode, TransferMode::EnergyInL1);
    QCOMPARE(texts.C2, std::string("15e-12"));
    // The hex escape ends at V, which is no hex digit; a letter from A to F there would be taken
    // into the number.
    QCOMPARE(texts.v1, std::string("5 \xb5V ?"));
    QCOMPARE(texts.i1, std::string("10"));

    designButton(1)->click();
    // Leading zeros do not change the value, so the long text must convert to exactly the same
    // number as the short one. Nothing else of the run is checked, as Ev1 holds a text that is no
    // number.
    QVERIFY(m_state->L2 == textToExtended("5e-3"));
}

void TestMainWindow::plotProtocol_data()
{
    // A row sets Bplot by hand, performs the action and states whether Bplot is enabled afterwards
    // and how many faults were reported.
    QTest::addColumn<bool>("enabledBefore");
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("enabledAfter");
    QTest::addColumn<int>("faults");

    // Builds an action that leaves the input's text as it was. Plot must go off all the same: the
    // edit itself counts, not a difference in the final value.
    const auto typeAndDelete = [](const char *name) {
        return Action([name](TFtav &main) {
            auto *input = main.findChild<QWidget *>(QLatin1String(name));
            // Ei1 is disabled at program start and would ignore the keys.
            input->setEnabled(true);
            // With the caret at the end, Backspace removes exactly the 7 typed before it.
            QTest::keyClick(input, Qt::Key_End);
            QTest::keyClick(input, Qt::Key_7);
            QTest::keyClick(input, Qt::Key_Backspace);
        });
    };
    // clang-format off
    QTest::newRow("at start") << false << Action([](TFtav &) {}) << false << 0;
    for (const char *name : { "EL2", "EC1", "CBK", "CBl", "Ea", "EC2", "Ev1", "Ei1" })
        QTest::newRow(qPrintable(QStringLiteral("type and delete in %1").arg(name)))
                << true << typeAndDelete(name) << false << 0;
    QTest::newRow("paste into EC1") << true << Action([](TFtav &main) {
        main.EC1->insert(QStringLiteral("2")); }) << false << 0;
    QTest::newRow("choose a CBK list item") << true << Action([](TFtav &main) {
        QTest::keyClick(main.CBK, Qt::Key_Down); }) << false << 0;
    // Index 5 is the text "7", as the list starts at 2.
    QTest::newRow("choose a CBl list item") << true << Action([](TFtav &main) {
        main.CBl->setCurrentIndex(5); }) << false << 0;
    QTest::newRow("switch to L1 to C2") << true << Action([](TFtav &main) {
        main.RGLC->buttons().at(1)->click(); }) << false << 0;
    // The unit is no input of a design, so the values on screen stay valid and Plot stays on.
    QTest::newRow("change the current unit") << true << Action([](TFtav &main) {
        main.RGr0->buttons().at(2)->click(); }) << true << 0;
    QTest::newRow("press Plot") << true << Action([](TFtav &main) {
        main.Bplot->click(); }) << true << 0;
    QTest::newRow("completed run") << false << Action([](TFtav &main) {
        main.Button1->click(); }) << true << 0;
    // Low-pass completes with a = 1 and turns Plot on; the asymmetrical design then faults on the
    // same value. Plot stays on, because the earlier completed run can still be plotted.
    QTest::newRow("fault after a completed run") << false << Action([](TFtav &main) {
        main.Ea->setText(QStringLiteral("1"));
        main.Button1->click();
        main.Button2->click(); }) << true << 1;
    // Bplot is enabled after the edit, since the edit would turn it off again. The row then shows
    // that a refused run leaves Plot as it found it; the next row shows the same for a fault.
    QTest::newRow("refused run") << false << Action([](TFtav &main) {
        main.CBl->setEditText(QStringLiteral("3"));
        main.Bplot->setEnabled(true);
        main.Button2->click(); }) << true << 0;
    QTest::newRow("run stopped by a fault") << false << Action([](TFtav &main) {
        main.EC1->setText(QStringLiteral("1e99999"));
        main.Bplot->setEnabled(true);
        main.Button3->click(); }) << true << 1;
    // clang-format on
}

void TestMainWindow::plotProtocol()
{
    QFETCH(bool, enabledBefore);
    QFETCH(Action, action);
    QFETCH(bool, enabledAfter);
    QFETCH(int, faults);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    // Set directly, without a run, so that a row can start from either state.
    m_main->Bplot->setEnabled(enabledBefore);
    action(*m_main);
    QCOMPARE(m_main->Bplot->isEnabled(), enabledAfter);
    QCOMPARE(takeFaults().size(), faults);
}

// The signals say what happened, once each, and the accessors answer the same: the design
// pressed, the run that completed, the inputs that changed after it, Plot.
void TestMainWindow::designOnScreen()
{
    TFtav &main = *m_main;
    QSignalSpy changed(&main, &TFtav::designChanged);
    QSignalSpy completed(&main, &TFtav::designCompleted);
    QSignalSpy stale(&main, &TFtav::designStale);
    QSignalSpy plot(&main, &TFtav::plotRequested);
    // The accessors differ: design() is the design chosen, run or not; currentDesign() is the
    // completed one while its inputs are unchanged; lastDesign() keeps the completed one after
    // they change.
    QCOMPARE(main.design(), DesignKind::LowPass);
    QCOMPARE(main.currentDesign(), std::nullopt);

    main.Button4->click();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<DesignKind>(), DesignKind::Transformer);
    QCOMPARE(completed.size(), 1);
    QCOMPARE(completed.at(0).at(0).value<DesignKind>(), DesignKind::Transformer);
    QCOMPARE(main.currentDesign(), DesignKind::Transformer);
    main.Bplot->click();
    QCOMPARE(plot.size(), 1);

    main.EL2->setText(QStringLiteral("30e-3"));
    main.EC1->setText(QStringLiteral("2e-9")); // already stale: said once
    QCOMPARE(stale.size(), 1);
    QCOMPARE(main.currentDesign(), std::nullopt);
    QCOMPARE(main.lastDesign(), DesignKind::Transformer);

    main.CBl->setEditText(QStringLiteral("3")); // k = 1, l = 3: refused, nothing completes
    main.Button2->click();
    // Pressing the button selects the design before the run is judged, so design() moves on
    // although the run is refused, while the completed design stays.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(main.design(), DesignKind::Asymmetrical);
    QCOMPARE(completed.size(), 1);
    QCOMPARE(main.lastDesign(), DesignKind::Transformer);

    // Selecting by call signals the change like a button does, but runs nothing.
    main.setDesign(DesignKind::Symmetrical);
    QCOMPARE(changed.size(), 3);
    QCOMPARE(main.design(), DesignKind::Symmetrical);
    // Still 1: the edit of CBl came when the design was already stale.
    QCOMPARE(stale.size(), 1);
    QCOMPARE(m_faults, QStringList());
}

void TestMainWindow::transferModeSwitch()
{
    TFtav &main = *m_main;
    main.Ev1->setText(QStringLiteral("4000"));
    main.RGLC->buttons().at(1)->click();
    QVERIFY(main.Li1->isEnabled() && main.Ei1->isEnabled());
    QVERIFY(!main.Lv1->isEnabled() && !main.Ev1->isEnabled());
    // Disabling the voltage field must not clear it, so the value is there when the mode is
    // switched back.
    QCOMPARE(main.Ev1->text(), QStringLiteral("4000"));

    // The first switch turned Plot off or found it off; enabling it here makes the second switch
    // prove that it turns Plot off itself.
    main.Bplot->setEnabled(true);
    main.RGLC->buttons().at(0)->click();
    QVERIFY(!main.Li1->isEnabled() && !main.Ei1->isEnabled());
    QVERIFY(main.Lv1->isEnabled() && main.Ev1->isEnabled());
    QVERIFY(!main.Bplot->isEnabled());
}

void TestMainWindow::refusedRun_data()
{
    QTest::addColumn<int>("button");
    // The item index of RGLC: 0 for energy in C1, 1 for energy in L1. The mode decides the message
    // as well as the verdict: k = 1 and l = 2 are refused in mode 1, yet complete in mode 0, as
    // completedRun() shows.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("l");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("low-pass, C1, 1 and 3")     << 1 << 0 << "1" << "3" << refusalEnergyInC1;
    QTest::newRow("asymmetrical, L1, defaults") << 2 << 1 << "1" << "2" << refusalEnergyInL1;
    QTest::newRow("symmetrical, C1, 3 and 3")  << 3 << 0 << "3" << "3" << refusalEnergyInC1;
    QTest::newRow("transformer, L1, 1 and 5")  << 4 << 1 << "1" << "5" << refusalEnergyInL1;
    // clang-format on
}

void TestMainWindow::refusedRun()
{
    QFETCH(int, button);
    QFETCH(int, mode);
    QFETCH(QString, k);
    QFETCH(QString, l);
    QFETCH(QString, message);
    m_main->RGLC->setItemIndex(mode);
    m_main->CBK->setEditText(k);
    m_main->CBl->setEditText(l);
    // Taken after the inputs are set, so that the comparison covers just the button press. One
    // line, the refusal, may be added and nothing else.
    const QString before = m_main->Memo1->toPlainText();

    designButton(button)->click();

    QCOMPARE(m_main->Memo1->toPlainText(), before + QLatin1Char('\n') + message);
    QVERIFY(m_faults.isEmpty());
    // The refusal comes after the inputs were read, so the state holds the refused values of k, l
    // and the mode.
    QCOMPARE(m_state->k, k.toInt());
    QCOMPARE(m_state->l, l.toInt());
    QCOMPARE(m_state->energyInL1, mode == 1);
    QVERIFY(!m_main->Bplot->isEnabled());
}

void TestMainWindow::faultingRun_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("input");
    // clang-format off
    QTest::newRow("low-pass, L2")     << 1 << "EL2";
    QTest::newRow("asymmetrical, C1") << 2 << "EC1";
    QTest::newRow("symmetrical, a")   << 3 << "Ea";
    QTest::newRow("transformer, v1")  << 4 << "Ev1";
    // clang-format on
}

void TestMainWindow::faultingRun()
{
    QFETCH(int, button);
    QFETCH(QString, input);
    // Far beyond what even an 80-bit extended number can hold, about 1.2e4932, so the conversion
    // overflows.
    m_main->findChild<QLineEdit *>(input)->setText(QStringLiteral("1e99999"));
    const QString before = m_main->Memo1->toPlainText();

    designButton(button)->click();

    QCOMPARE(takeFaults(), QStringList { QStringLiteral("Floating point overflow.") });
    // A fault stops the run before it writes to the log.
    QCOMPARE(m_main->Memo1->toPlainText(), before);
    // The inputs before the faulting one were stored.
    QCOMPARE(m_state->k, 1);
    QCOMPARE(m_state->l, 2);

    // The window goes on handling events.
    m_main->findChild<QLineEdit *>(input)->setText(QStringLiteral("1"));
    // With energy in L1 the start values k = 1 and l = 2 are refused. The refusal in the log
    // proves that the run got past the input that faulted before.
    m_main->RGLC->setItemIndex(1);
    designButton(button)->click();
    QCOMPARE(m_main->Memo1->document()->lastBlock().text(), QLatin1String(refusalEnergyInL1));
}

void TestMainWindow::completedRun_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("file");
    // clang-format off
    QTest::newRow("low-pass")     << 1 << "vond4.val";
    QTest::newRow("asymmetrical") << 2 << "vond4ct1.val";
    QTest::newRow("symmetrical")  << 3 << "vond4ct2.val";
    QTest::newRow("transformer")  << 4 << "vondt4.val";
    // clang-format on
}

void TestMainWindow::completedRun()
{
    QFETCH(int, button);
    QFETCH(QString, file);
    // A file left by an earlier run would satisfy the exists() check below. The name is relative,
    // so it means the current directory.
    QFile::remove(file);
    const int linesBefore = m_main->Memo1->document()->blockCount();

    designButton(button)->click();

    QVERIFY(m_faults.isEmpty());
    QVERIFY(m_main->Bplot->isEnabled());
    // More than one new line, so results must come before the closing "Values saved as" line.
    QVERIFY(m_main->Memo1->document()->blockCount() > linesBefore + 1);
    QCOMPARE(m_main->Memo1->document()->lastBlock().text(),
             QStringLiteral("Values saved as ") + file);
    QVERIFY(QFile::exists(file));
    QVERIFY(!m_main->Memo1->textCursor().hasSelection());
    QVERIFY(m_main->Memo1->textCursor().atEnd());

    // Plot shows the waveform window of this design.
    m_main->Bplot->click();
    QVERIFY(m_wave->isVisible());
}

void TestMainWindow::faultBox_data()
{
    // The rows fit one rule: a full stop is added when the last character has a code above that of
    // the full stop. "w" and "8" do; ")" lies below it and stays as it is, as does a full stop. An
    // empty message stays empty.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("float fault")         << "Floating point overflow" << "Floating point overflow.";
    QTest::newRow("file error number")   << "I/O error 28"            << "I/O error 28.";
    QTest::newRow("ends in a full stop") << "Stopped."                << "Stopped.";
    QTest::newRow("ends below the stop") << "Stopped (disk full)"     << "Stopped (disk full)";
    QTest::newRow("empty")               << ""                        << "";
    // clang-format on
}

void TestMainWindow::faultBox()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    // Takes out the installed reporter, so that reportFault() opens the real message box, and
    // keeps it to be put back.
    const FaultReporter installed = setFaultReporter({});
    QString caption;
    QString shown;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton *> buttons;
    // reportFault() does not return while the box is open, so the check is queued beforehand and
    // runs inside the box's own event loop. It copies what it needs, because the box may be gone
    // afterwards.
    QTimer::singleShot(0, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            shown = box->text();
            icon = box->icon();
            buttons = box->buttons();
            box->button(QMessageBox::Ok)->click();
        }
    });
    // Closes after two seconds a box that the check above missed, so that nothing can wait for a
    // click.
    const BoxGuard guard;

    reportFault(message.toStdString());
    // Put back before the checks, because a failing QCOMPARE returns from the function at once and
    // would leave the later tests without their reporter.
    setFaultReporter(installed);

    QCOMPARE(caption, QStringLiteral("tav4"));
    QCOMPARE(shown, text);
    QCOMPARE(icon, QMessageBox::Critical);
    // Only the length of the list is used; the button pointers may no longer be valid once the box
    // has closed.
    QCOMPARE(buttons.size(), 1);
}

void TestMainWindow::closingWaveformWindowHidesIt()
{
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    // Enabled by hand: showing the waveform window takes no completed run.
    m_main->Bplot->setEnabled(true);
    m_main->Bplot->click();
    QVERIFY(m_wave->isVisible());

    QVERIFY(m_wave->close());
    QVERIFY(!m_wave->isVisible());
    QVERIFY(m_main->isVisible());
    QVERIFY(m_main->Bplot->isEnabled());
    // The main window is still visible, so Qt must not report the last window as closed, which
    // would by default end the program.
    QCOMPARE(lastClosed.size(), 0);

    // The window was hidden, not destroyed, so the same object can be shown again.
    m_main->Bplot->click();
    QVERIFY(m_wave->isVisible());
}

void TestMainWindow::closingMainWindowEndsProgram()
{
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    m_main->show();
    m_main->Button1->click(); // a design to plot
    m_main->Bplot->click();
    QVERIFY(m_wave->isVisible());

    // Queued before exec(), which blocks until the program ends. The waveform window is still open
    // then and must not keep the program running.
    QTimer::singleShot(0, m_main, &QWidget::close);
    // Reached only when the program would go on running.
    QTimer guard;
    guard.setSingleShot(true);
    // Exit code 1 ends the loop after five seconds and fails the comparison with 0 below, where
    // the test would otherwise hang.
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(lastClosed.size(), 1);
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included after it
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
