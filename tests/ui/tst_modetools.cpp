// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Mode table and Tools > Coupling from measurements: the menu, the fill in slices,
// the table following the main window's inputs, sorting, the double-click into the multiplier
// boxes, the CSV copy and the coupling dialog.
#include "couplingdialog.h"
#include "mainwindow.h"
#include "modetabledialog.h"
#include "programwindows.h"
#include "radiogroup.h"
#include "windowtest.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

// Drives the real windows the way a user would and compares what they show with what the core
// functions return or with literal figures. The mode table tests open the dialog through its menu
// action, let the event loop finish the fill, then read the model, the header, the clipboard or
// the main window's boxes. A fill is asynchronous, so its rows may be read only after filled() has
// come. The fault-sorting test works on a bare model, and the coupling test needs no waiting
// because its report follows each edit at once.
class TestModeTools : public WindowTest
{
    Q_OBJECT

private slots:
    void menuActions();
    void fillsInSlices();
    void rowsOfTheInputsOnScreen();
    void sorting();
    void sortingKeepsFaultsLast();
    // Qt Test pairs a test with its table by name: the slot with the suffix _data runs first and
    // the test then runs once for each row. Renaming one of the two without the other breaks the
    // pair.
    void doubleClickTakesThePair_data();
    void doubleClickTakesThePair();
    void copyAsCsv();
    void coupling_data();
    void coupling();

private:
    void setUp() override;

    // The helpers stay out of the private slots, since Qt Test would run a slot without arguments
    // as a test.
    ModeTableDialog *showModeTable();
    ModeTableDialog *openFilledTable(int maxL = modeTableDefaultLimit);
};

void TestModeTools::setUp()
{
    m_main->show();
}

ModeTableDialog *TestModeTools::showModeTable()
{
    // The dialog is fetched only after the action has run, so the test takes the same path as the
    // menu. A null result is left to the caller.
    m_windows->tool<ModeTableDialog>().action()->trigger();
    return m_windows->tool<ModeTableDialog>().dialog();
}

// Returns null when there is no dialog or the fill takes over 20 s. QVERIFY can't be used here,
// because on failure it returns without a value, so each caller has to check the pointer itself.
ModeTableDialog *TestModeTools::openFilledTable(int maxL)
{
    ModeTableDialog *dialog = showModeTable();
    if (!dialog)
        return nullptr;
    if (dialog->SEmaxL->value() != maxL)
        dialog->SEmaxL->setValue(maxL); // starts a new fill
    // No events are handled between setValue() and this line, so the spy still sees the end of a
    // fill just started. The filling() test comes first because a table already full sends no
    // further signal, and wait() would run into its timeout.
    QSignalSpy filled(dialog, &ModeTableDialog::filled);
    if (dialog->filling() && !filled.wait(20000))
        return nullptr;
    return dialog;
}

void TestModeTools::menuActions()
{
    QStringList texts;
    // Name and text are joined so that one comparison covers both. The name matters beyond this
    // test: coupling() finds its action by it.
    for (const QAction *action : m_main->toolsMenu()->actions())
        texts << action->objectName() + u" "_s + action->text();
    QVERIFY(texts.contains(u"ModeTableAction &Mode table\u2026"_s));
    QVERIFY(texts.contains(u"CouplingAction &Coupling from measurements\u2026"_s));
}

// The fill returns at once and the rows come over several slices, with the window's events
// (here a zero timer of the test) handled in between.
void TestModeTools::fillsInSlices()
{
    // openFilledTable() would not do here: it returns when the fill is over, and this test has to
    // look at the dialog while the fill is pending.
    ModeTableDialog *dialog = showModeTable();
    QVERIFY(!dialog->isModal());
    QVERIFY(dialog->isVisible());
    dialog->SEmaxL->setValue(40);
    QVERIFY(dialog->filling());
    QCOMPARE(dialog->model()->rowCount(), 0);

    QSignalSpy inserted(dialog->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy filled(dialog, &ModeTableDialog::filled);
    // The value -1 stands for a timer that never ran. A count from 0 up to one below the full
    // number proves that the timer's turn came before the last slice.
    int rowsWhenTimerRan = -1;
    QTimer::singleShot(0, this, [&] { rowsWhenTimerRan = dialog->model()->rowCount(); });
    QVERIFY(filled.wait(20000));
    QVERIFY(inserted.count() > 1);
    QVERIFY(rowsWhenTimerRan >= 0 && rowsWhenTimerRan < int(modePairs(false, 40).size()));
    QCOMPARE(dialog->model()->rowCount(), int(modePairs(false, 40).size()));
    // 400 agrees with 20 odd times 20 even numbers up to 40, that is, the pairs made of one odd
    // and one even number.
    QCOMPARE(dialog->statusLabel->text(), u"C1 to C2: 400 pairs, 0 faulted"_s);

    // Closed while it fills, the table stops.
    dialog->fill();
    // No events have run since fill(), so close() is certain to meet an unfinished fill.
    QVERIFY(dialog->filling());
    dialog->close();
    QVERIFY(!dialog->filling());
}

// The table of the design that last completed, with the inputs as they are when it opens.
void TestModeTools::rowsOfTheInputsOnScreen()
{
    m_main->RGLC->setItemIndex(int(TransferMode::EnergyInL1));
    m_main->CBl->setCurrentIndex(1); // 1,3
    m_main->Button4->click();
    // Changed after the design has run, so the table must take the kind of design from that run
    // but the values from the boxes as they now stand.
    m_main->EC2->setText(u"22e-12"_s);
    ModeTableDialog *dialog = openFilledTable();
    QVERIFY(dialog);
    QCOMPARE(dialog->CBdesign->currentIndex(), int(DesignKind::Transformer));
    // The limit 21 has to agree with modeTableDefaultLimit, which openFilledTable() uses when
    // called without an argument.
    const ModeTable expected = buildModeTable(DesignKind::Transformer, m_main->inputTexts(), 21);
    QCOMPARE(dialog->model()->rowCount(), int(expected.rows.size()));
    QCOMPARE(dialog->model()->csv(), modeTableCsv(expected));
    // The cells of the first pair, 1,3, as engineers read them, every digit in the tool tip;
    // the header names the column without a unit, the cells carry it.
    const QModelIndex L1 = dialog->model()->index(0, 2);
    // Six significant digits: 0.000265885714... H becomes 265.886 µH. Column numbers depend on the
    // design: L1 is column 2 here but column 3 in the low-pass table.
    QCOMPARE(L1.data().toString(), u"265.886 \u00b5H"_s);
    QCOMPARE(L1.data(Qt::ToolTipRole).toString(), u"0.00026588571428571428575 H"_s);
    QCOMPARE(dialog->model()->index(0, 3).data().toString(), u"0.755929"_s); // k12
    QCOMPARE(dialog->model()->index(0, 4).data().toString(), u"178.202 kHz"_s);
    QCOMPARE(dialog->model()->index(0, 6).data().toString(), u"3.47645 kV/A"_s);
    QCOMPARE(dialog->model()->index(0, 7).data().toString(), u"1.40290 \u00b5s"_s);
    QCOMPARE(dialog->model()->index(0, 11).data().toString(), u"-988.6 mA"_s);
    QCOMPARE(dialog->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), u"L1"_s);
    QCOMPARE(dialog->model()->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), u"gain"_s);

    // An input edited in the main window fills the table anew with it; k and l leave it.
    QSignalSpy resets(dialog->model(), &QAbstractItemModel::modelReset);
    m_main->CBK->setCurrentIndex(2);
    QCOMPARE(resets.count(), 0);
    // The spy must exist before the edit below, and the expected table is built after it, so that
    // it contains the new C1.
    QSignalSpy filled(dialog, &ModeTableDialog::filled);
    m_main->EC1->setText(u"2e-9"_s);
    QVERIFY(filled.wait(20000));
    QCOMPARE(dialog->model()->csv(),
             modeTableCsv(buildModeTable(DesignKind::Transformer, m_main->inputTexts(), 21)));
}

void TestModeTools::sorting()
{
    ModeTableDialog *dialog = openFilledTable();
    QVERIFY(dialog);
    ModeTableModel *model = dialog->model();
    const int f1Column = 4; // k, l, C2, L1, f1 for the low-pass design
    QCOMPARE(model->column(f1Column), ModeColumn::F1);
    // A click on the header sorts by that column, a second click the other way round.
    QHeaderView *header = dialog->TVmodes->horizontalHeader();
    // The middle of the section, because a press near its edge would start resizing the column
    // instead of sorting.
    const QPoint centre(header->sectionViewportPosition(f1Column)
                            + header->sectionSize(f1Column) / 2,
                        header->height() / 2);
    // The sequence matters: the first click on a column not yet sorted gives ascending order, and
    // only a repeated click turns it round.
    for (const Qt::SortOrder order : { Qt::AscendingOrder, Qt::DescendingOrder }) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(header->sortIndicatorSection(), f1Column);
        QCOMPARE(header->sortIndicatorOrder(), order);
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row) {
            shown << model->index(row, f1Column).data().toString();
            if (row == 0)
                continue;
            // value() requires an f1 in both rows, so the default inputs must yield one for each
            // pair in the table.
            const long double before = model->row(row - 1).f1.value();
            const long double after = model->row(row).f1.value();
            QVERIFY(order == Qt::AscendingOrder ? before <= after : before >= after);
        }
        // By value, not by the text, where "105 kHz" would come before "31.6 kHz".
        QStringList byText = shown;
        // The texts are sorted in the same direction as the column. If both orders were equal, the
        // check by value above would not tell a numeric sort from a sort by text.
        byText.sort();
        if (order == Qt::DescendingOrder)
            std::reverse(byText.begin(), byText.end());
        QVERIFY(shown != byText);
    }
    // The shown cells follow the rows.
    QCOMPARE(model->index(0, 0).data().toInt(), model->row(0).pair.k);
}

void TestModeTools::sortingKeepsFaultsLast()
{
    ModeTableModel model;
    model.reset(DesignKind::Transformer, false);
    // The faulted row is put second, so it reaches the end only if the sort moves it there. Its L1
    // stays unset.
    std::vector<ModeRow> rows(4);
    rows[0].pair = { 1, 2 };
    rows[0].L1 = 2e-3L;
    rows[1].pair = { 2, 3 };
    rows[1].fault = "Floating point overflow.";
    rows[2].pair = { 1, 4 };
    rows[2].L1 = 999e-6L; // "999.000 µH", after "2.00000 mH" as text
    rows[3].pair = { 3, 4 };
    rows[3].L1 = 3e-3L;
    model.append(rows);
    const auto order = [&] {
        QStringList pairs;
        for (int row = 0; row < model.rowCount(); ++row)
            pairs << u"%1,%2"_s.arg(model.row(row).pair.k).arg(model.row(row).pair.l);
        return pairs.join(' ');
    };
    // Ascending gives 999 µH, 2 mH, 3 mH and then the fault. Descending reverses just the first
    // three; a plain reversal would bring 2,3 to the front.
    model.sort(2, Qt::AscendingOrder); // L1
    QCOMPARE(order(), u"1,4 1,2 3,4 2,3"_s);
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.index(row, 2).data().toString();
    QCOMPARE(shown, (QStringList { u"999.000 \u00b5H"_s, u"2.00000 mH"_s, u"3.00000 mH"_s, {} }));
    model.sort(2, Qt::DescendingOrder);
    QCOMPARE(order(), u"3,4 1,2 1,4 2,3"_s);
    // The last column holds the fault text. Even sorted by it in descending order, where the one
    // non-empty text would come first, the faulted row stays at the bottom. Only the fourth pair
    // is compared, as the other three tie.
    model.sort(int(modeColumns(DesignKind::Transformer).size()) - 1, Qt::DescendingOrder);
    QCOMPARE(order().section(' ', 3), u"2,3"_s);
    QCOMPARE(model.index(3, 2).data().toString(), QString());
    QCOMPARE(model.index(3, int(modeColumns(DesignKind::Transformer).size()) - 1).data().toString(),
             u"Floating point overflow."_s);
}

void TestModeTools::doubleClickTakesThePair_data()
{
    QTest::addColumn<int>("maxL");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    QTest::addColumn<bool>("plotStaysEnabled");
    QTest::addColumn<int>("lIndex"); // the list row of CBl, -1 when typed

    QTest::newRow("a listed pair") << 21 << 3 << 4 << false << 2;
    QTest::newRow("the pair already chosen") << 21 << 1 << 2 << true << 0;
    // The table is filled up to 30 to offer this pair. The l list has no 30, so the number goes in
    // as text, while the current index remains on row 0, that of the l = 2 chosen before.
    QTest::newRow("l beyond the list") << 30 << 1 << 30 << false << 0;
}

void TestModeTools::doubleClickTakesThePair()
{
    QFETCH(int, maxL);
    QFETCH(int, k);
    QFETCH(int, l);
    QFETCH(bool, plotStaysEnabled);
    QFETCH(int, lIndex);
    // A completed design enables Plot. Only from that state can the test see whether taking a pair
    // counts as a changed input.
    m_main->Button1->click();
    QVERIFY(m_main->Bplot->isEnabled());
    ModeTableDialog *dialog = openFilledTable(maxL);
    QVERIFY(dialog);
    int row = 0;
    while (row < dialog->model()->rowCount()
           && !(dialog->model()->row(row).pair == MultiplierPair { k, l }))
        ++row;
    // Stops here if the pair is absent, since row would then lie one past the end.
    QVERIFY(row < dialog->model()->rowCount());

    QSignalSpy kEdits(m_main->CBK, &QComboBox::editTextChanged);
    QTableView *view = dialog->TVmodes;
    // The view needs its final layout before positions are taken from it. visualRect() is in
    // viewport coordinates, so the row is scrolled into view first; otherwise the clicks would
    // miss it.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    view->scrollTo(dialog->model()->index(row, 0));
    const QPoint cell = view->visualRect(dialog->model()->index(row, 1)).center();
    // A double-click is a click and then the second press.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);

    QCOMPARE(m_main->CBK->currentText(), QString::number(k));
    QCOMPARE(m_main->CBl->currentText(), QString::number(l));
    QCOMPARE(m_main->CBK->currentIndex(), k - 1); // the list row of k
    QCOMPARE(m_main->CBl->currentIndex(), lIndex);
    QCOMPARE(m_main->Bplot->isEnabled(), plotStaysEnabled);
    // One edit when k goes from 1 to 3, none when it is already 1: the box must not be cleared and
    // refilled, nor rewritten with the same value.
    QCOMPARE(kEdits.count(), k == 1 ? 0 : 1);
    // The next design runs the pair taken.
    m_main->Button1->click();
    // The boxes hold only text; the pair reaches the state through the design run just made.
    QCOMPARE(m_state->k, k);
    QCOMPARE(m_state->l, l);
}

void TestModeTools::copyAsCsv()
{
    ModeTableDialog *dialog = openFilledTable();
    QVERIFY(dialog);
    // The copy has to follow the order on screen, not the order in which the rows were filled in.
    dialog->TVmodes->sortByColumn(1, Qt::DescendingOrder); // l
    dialog->Bcopy->click();
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), dialog->model()->rowCount() + 1);
    // A table without rows yields just the header line, which serves as the expected text;
    // trimmed() removes its line end.
    QCOMPARE(lines.first(),
             QString::fromStdString(modeTableCsv(ModeTable { DesignKind::LowPass, false, {} }))
                 .trimmed());
    QVERIFY(lines.at(1).startsWith(u"2,21,"_s)); // stable: l = 21 in the order of k
    QCOMPARE(lines.at(1).split(',').size(), int(modeColumns(DesignKind::LowPass).size()));
}

void TestModeTools::coupling_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QStringList>("texts"); // f1, f2, L1, C1, L2, C2, FA, FB
    QTest::addColumn<QString>("firstLine"); // of the report, or the status line of a refusal
    QTest::addColumn<QString>("pairLine"); // the line of the nearest pair, when there is one
    QTest::addColumn<bool>("refused"); // no report

    // The figures can be checked by hand. k12² = 1 - (f1 f2 / (FA FB))² = 1 - (61199.47 /
    // 75773.04)² = 0.347672, so k12 = 0.589637. FB/FA = 1.97042 is 1.4788 % below the 2 of pair
    // 1,2. L1 has to grow by (250.1 / 244.7)² = 1.044623 to bring f1 down to f2.
    QTest::newRow("resonances") << int(CouplingDialog::Resonances)
                                << QStringList { "250.1k", "244.7k", "405u",   "",
                                                 "",       "",       "196.1k", "386.4k" }
                                << u"k12 = 0.589637"_s
                                << u"  1,2: FB/FA off by -1.4788 %, k12 needed 0.600000 (off by "
                                   "-0.010363), f1 needed 244.7000 kHz, L1 x 1.044623 = "
                                   "423.0722 \u00b5H"_s
                                << false;
    // Both circuits have the same LC product, 423u x 1n = 28.2m x 15p = 4.23e-13, hence f1 = f2 =
    // 244.709 kHz. FA and FB are that frequency divided by the roots of 1.6 and 0.4, which gives
    // k12 = 0.6 and all deviations zero.
    QTest::newRow("element values")
        << int(CouplingDialog::Elements)
        << QStringList { "", "", "423u", "1n", "28.2m", "15p", "193.4595k", "386.9189k" }
        << u"k12 = 0.600000"_s
        << u"  1,2: FB/FA off by -0.0000 %, k12 needed 0.600000 (off by +0.000000), f1 needed "
           "244.7090 kHz, L1 x 1.000000 = 423.0000 \u00b5H"_s
        << false;
    // Same quantities as the row before, so the expected lines are identical: a unit that fits its
    // quantity changes nothing.
    QTest::newRow("element values with their units")
        << int(CouplingDialog::Elements)
        << QStringList { "", "", "423uH", "1nF", "28.2mH", "15pF", "193.4595kHz", "386.9189kHz" }
        << u"k12 = 0.600000"_s
        << u"  1,2: FB/FA off by -0.0000 %, k12 needed 0.600000 (off by +0.000000), f1 needed "
           "244.7090 kHz, L1 x 1.000000 = 423.0000 \u00b5H"_s
        << false;
    QTest::newRow("a unit of another quantity")
        << int(CouplingDialog::Resonances)
        << QStringList { "250.1kH", "244.7k", "", "", "", "", "196.1k", "386.4k" }
        << u"f1 \"250.1kH\": H is not a unit of a frequency; write 250.1kHz or 250.1k."_s
        << QString() << true;
    // Positions count from 1: the comma is the fourth character of "250,1k".
    QTest::newRow("unusable text")
        << int(CouplingDialog::Resonances)
        << QStringList { "250,1k", "244.7k", "", "", "", "", "196.1k", "386.4k" }
        << u"f1 \"250,1k\": unusable character ',' at position 4; write a frequency as 300kHz, "
           "300k or 3e5."_s
        << QString() << true;
    // FB is required, while the four element boxes may stay empty when the resonances are given.
    QTest::newRow("empty FB") << int(CouplingDialog::Resonances)
                              << QStringList { "250.1k", "244.7k", "", "", "", "", "196.1k", "" }
                              << u"FB \"\": no number; write a frequency as 300kHz, 300k or 3e5."_s
                              << QString() << true;
    // FA and FB are swapped. Each text is readable, so this is not a refusal: the message stands
    // as the first line of the report, not in the status line.
    QTest::newRow("inconsistent")
        << int(CouplingDialog::Resonances)
        << QStringList { "250.1k", "244.7k", "", "", "", "", "386.4k", "196.1k" }
        << u"Inconsistent measurements: FA < FB fails: FA is the lower of the two split frequencies"_s
        << QString() << false;
}

void TestModeTools::coupling()
{
    QFETCH(int, source);
    QFETCH(QStringList, texts);
    QFETCH(QString, firstLine);
    QFETCH(QString, pairLine);
    QFETCH(bool, refused);
    // Set before the dialog opens, to a value other than the first, so that the dialog is seen to
    // take it over. The expected reports are for mode 0, which is therefore chosen again below.
    m_main->RGLC->setItemIndex(int(TransferMode::EnergyInL1));
    m_main->findChild<QAction *>(u"CouplingAction"_s)->trigger();
    auto *dialog = m_main->findChild<CouplingDialog *>();
    QVERIFY(dialog && dialog->isVisible() && !dialog->isModal());
    QCOMPARE(dialog->CBmode->currentIndex(), 1); // as the main window's transfer mode
    dialog->CBmode->setCurrentIndex(0);
    dialog->CBsource->setCurrentIndex(source);
    // The order must be that of the texts column in coupling_data(), and no row may hold more than
    // these eight texts.
    QLineEdit *const edits[] = { dialog->Ef1, dialog->Ef2, dialog->EL1, dialog->EC1,
                                 dialog->EL2, dialog->EC2, dialog->EFA, dialog->EFB };
    for (int i = 0; i < texts.size(); ++i)
        edits[i]->setText(texts.at(i));
    // Read directly after the last setText(): no button is pressed and no event is awaited.
    QCOMPARE(refused ? dialog->statusLabel->text()
                     : dialog->Mreport->toPlainText().section('\n', 0, 0),
             firstLine);
    QCOMPARE(dialog->Mreport->toPlainText().isEmpty(), refused);
    // The nearest pair is on the fifth line of the report. Refused and inconsistent rows leave
    // pairLine empty and skip this.
    if (!pairLine.isEmpty())
        QCOMPARE(dialog->Mreport->toPlainText().section('\n', 4, 4), pairLine);
}

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included below it.
QTEST_MAIN(TestModeTools)
#include "tst_modetools.moc"
