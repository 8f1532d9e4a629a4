// SPDX-License-Identifier: GPL-3.0-or-later
// File > Open design, Save design and Save design as: the round trip through a file, bad
// files leaving the window as it was, the discard question, closing, and failed saves.
#include "designfileactions.h"
#include "filebytes.h"
#include "fileobstacles.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "radiogroup.h"
#include "windowtest.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>

// Runs the File menu's open, save and save-as actions on a real main window and compares inputs,
// log and files before and after. setUp clears the counters and canned answers and has
// answerDialogs install them in place of the dialogs; a test then sets an answer, triggers an
// action and reads the counters. windowState folds the inputs, the mode, the unit and Plot into
// one text, so that one comparison shows whether an action touched the window. Tests that expect a
// refusal take its message with takeFaults, and the others end by checking that m_faults is empty.
class TestDesignFileActions : public WindowTest
{
    Q_OBJECT

private slots:

    void menuAndShortcuts();
    void roundTrip_data();
    void roundTrip();
    void resultsOnlyWithTheirInputs();
    void openingDisablesPlot();
    void badFileChangesNothing_data();
    void badFileChangesNothing();
    void discardQuestion();
    void closingAsksNothing();
    void failedSaveKeepsEarlierFile();
    void fileNameShownOutsideTheCaption();

private:
    void setUp() override;

    // Looked up anew at each call, so that after roundTrip has closed and reopened the windows it
    // reaches the actions of the new ones.
    DesignFileActions &files() { return m_windows->designFiles(); }
    // The dialogs answer from these members and count their calls.
    void answerDialogs();
    QStringList logLinesFrom(int first) const;

    // The path the open dialog answers with. It stays empty in menuAndShortcuts, where the dialog
    // is called but names no file.
    QString m_openChoice;
    QString m_saveChoice;
    // The answer to the discard question: false cancels the opening, true lets it go on.
    bool m_discard = false;
    int m_opens = 0;
    int m_saves = 0;
    int m_questions = 0;
};

namespace {

// Everything of the window a design file touches: the texts of the eight inputs, the mode,
// the unit and Plot, as one text that QCOMPARE shows whole.
QString windowState(const TFtav &main)
{
    // The Plot part is a fixed phrase, so that a test can turn the state before an opening into
    // the expected one by replacing "Plot enabled" with "Plot disabled".
    return QStringList { main.EL2->text(),
                         main.EC1->text(),
                         main.CBK->currentText(),
                         main.CBl->currentText(),
                         main.Ea->text(),
                         main.EC2->text(),
                         main.Ev1->text(),
                         main.Ei1->text(),
                         u"mode %1"_qs.arg(main.RGLC->itemIndex()),
                         u"unit %1"_qs.arg(main.RGr0->itemIndex()),
                         main.Bplot->isEnabled() ? u"Plot enabled"_qs : u"Plot disabled"_qs }
        .join(u" | "_qs);
}

// A design of its own, away from the defaults, with Plot enabled by a completed run.
void setNonDefaultInputs(TFtav &main)
{
    // Only the inputs are set here. Plot becomes enabled when the caller clicks Button1
    // afterwards, so that click has to follow this call.
    main.EL2->setText(u"1e-3"_qs);
    main.CBl->setEditText(u"4"_qs);
    main.Ev1->setText(u"12 \u00b5V"_qs);
    main.RGr0->setItemIndex(int(CurrentUnit::Amperes));
}

} // namespace

// Needs the windows open already, because answerDialogs reaches the actions through m_windows.
void TestDesignFileActions::setUp()
{
    m_openChoice.clear();
    m_saveChoice.clear();
    m_discard = false;
    m_opens = m_saves = m_questions = 0;
    answerDialogs();
}

void TestDesignFileActions::answerDialogs()
{
    // The three callbacks capture this and read the members when called, so a test may change an
    // answer after they are installed. The counters also prove the opposite case, that a dialog
    // was not asked for.
    files().setDialogs({ [this] {
                            ++m_opens;
                            return m_openChoice;
                        },
                         [this](const QString &) {
                             ++m_saves;
                             return m_saveChoice;
                         },
                         [this] {
                             ++m_questions;
                             return m_discard;
                         } });
}

// Collects the text of each block from number first to the end of the log. Block numbers start at
// 0, so a blockCount() taken before a run is the number of the first line appended after it.
QStringList TestDesignFileActions::logLinesFrom(int first) const
{
    QStringList lines;
    for (QTextBlock block = m_main->Memo1->document()->findBlockByNumber(first); block.isValid();
         block = block.next())
        lines << block.text();
    return lines;
}

void TestDesignFileActions::menuAndShortcuts()
{
    const QList<QAction *> actions = m_main->fileMenu()->actions();
    // Three design actions, a separator and Quit make five. The check comes first because the at()
    // calls below need those positions to exist; further actions may stand between the separator
    // and Quit.
    QVERIFY(actions.size() >= 5);
    QCOMPARE(actions.at(0), files().openAction());
    QCOMPARE(actions.at(1), files().saveAction());
    QCOMPARE(actions.at(2), files().saveAsAction());
    QVERIFY(actions.at(3)->isSeparator());
    QCOMPARE(actions.constLast()->objectName(), u"QuitAction"_qs);
    QCOMPARE(files().openAction()->text(), u"&Open design\u2026"_qs);
    QCOMPARE(files().saveAction()->text(), u"&Save design"_qs);
    QCOMPARE(files().saveAsAction()->text(), u"Save design &as\u2026"_qs);
    QCOMPARE(files().openAction()->objectName(), u"OpenDesignAction"_qs);

    // Ctrl+S saves, at first through the dialog; Ctrl+O opens.
    m_main->show();
    m_main->activateWindow();
    // Shortcuts of a window respond only while it is active, so key clicks sent earlier could be
    // lost.
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    m_saveChoice = QDir(scratchFolder()).filePath(u"keys.tav4"_qs);
    QTest::keyClick(m_main, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_saves, 1);
    QVERIFY(QFile::exists(m_saveChoice));
    QTest::keyClick(m_main, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_saves, 1); // the file is known now
    // Save as asks for a name although the file is known by now, hence the second call of the save
    // dialog.
    QTest::keyClick(m_main, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_saves, 2);
    // m_openChoice is still empty, so the dialog is counted but no file is named, and the last
    // check wants no fault from that.
    QTest::keyClick(m_main, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(m_opens, 1);
    QVERIFY(m_faults.isEmpty());
}

void TestDesignFileActions::roundTrip_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    // Ordered by button number: button 1 is names[0], "lowpass". roundTrip uses the same number
    // for designButton and, less one, for designKinds, so the three orders have to agree. Four
    // buttons in two modes give eight rows.
    const char *const names[] = { "lowpass", "asymmetrical", "symmetrical", "transformer" };
    for (int button = 1; button <= 4; ++button) {
        for (int mode = 0; mode <= 1; ++mode)
            QTest::addRow("%s, %s", names[button - 1], mode ? "L1 to C2" : "C1 to C2")
                << button << mode << QString::fromLatin1(names[button - 1]);
    }
}

void TestDesignFileActions::roundTrip()
{
    QFETCH(int, button);
    QFETCH(int, mode);
    QFETCH(QString, name);
    m_main->RGLC->setItemIndex(mode);
    m_main->CBl->setEditText(mode ? u"3"_qs : u"2"_qs);
    m_main->EC2->setText(u"2.2e-9"_qs); // couples the transformer below 1
    // The tab, the quotation mark, the backslash and U+0001 all have to be escaped in a JSON
    // string, so this text comes back unchanged only if writing and reading agree on the escapes.
    m_main->Ea->setText(u"0.25 \t\"\\\u0001"_qs); // junk kept as typed: reads as 25
    // The micro sign is one byte in Latin-1 but two in UTF-8, so a mix-up of encodings between
    // saving and opening would show in this field.
    m_main->Ev1->setText(u"5 \u00b5V"_qs);
    m_main->RGr0->setItemIndex(mode ? int(CurrentUnit::Microamperes) : int(CurrentUnit::Amperes));
    // Taken just before the click, so that the report holds the lines of this run and none logged
    // earlier.
    int logStart = m_main->Memo1->blockCount();
    designButton(button)->click();
    QVERIFY2(m_main->Bplot->isEnabled(), qPrintable(m_faults.join(u' ')));
    const QStringList report = logLinesFrom(logStart);
    const QString valueFile = QString::fromLatin1(designKinds[size_t(button - 1)].valueFileName);
    const QByteArray values = fileBytes(valueFile);
    // Not const, because the replace() in the later comparison changes it in place.
    QString saved = windowState(*m_main);

    m_saveChoice = QDir(scratchFolder()).filePath(u"round trip.tav4"_qs);
    files().saveDesign();
    QCOMPARE(m_saves, 1);
    QVERIFY(fileBytes(m_saveChoice).contains("\"design\": \"" + name.toLatin1() + "\""));

    // A fresh program opens it: the same inputs, Plot disabled, nothing run.
    closeWindows();
    // With the value file gone, its absence after opening proves that no design was run, and its
    // return after the click below proves that the second run wrote it.
    QVERIFY(QFile::remove(valueFile));
    openWindows();
    // The reopened windows have not been given the canned answers yet. setUp would install them
    // too, but it would also clear m_saveChoice, which the next line needs, and the save count.
    answerDialogs();
    m_openChoice = m_saveChoice;
    logStart = m_main->Memo1->blockCount();
    files().openDesign();
    // The inputs of a fresh window are unchanged, so nothing would be lost and the question is not
    // asked.
    QCOMPARE(m_questions, 0);
    QCOMPARE(windowState(*m_main), saved.replace(u"Plot enabled"_qs, u"Plot disabled"_qs));
    QCOMPARE(m_main->Memo1->blockCount(), logStart);
    QVERIFY(!QFile::exists(valueFile));
    QVERIFY(!files().inputsChanged());
    // The initial value edit follows the mode as a choice would make it.
    QCOMPARE(m_main->Ev1->isEnabled(), mode == 0);
    QCOMPARE(m_main->Ei1->isEnabled(), mode == 1);

    designButton(button)->click();
    // Opening added no log line, so logStart still marks the first line of this run. The same
    // report and the same bytes in the value file show that the reloaded inputs are equivalent to
    // the saved ones in the calculation too.
    QCOMPARE(logLinesFrom(logStart), report);
    QCOMPARE(fileBytes(valueFile), values);
    QVERIFY(m_faults.isEmpty());
}

void TestDesignFileActions::resultsOnlyWithTheirInputs()
{
    const QString path = QDir(scratchFolder()).filePath(u"results.tav4"_qs);
    m_main->Button4->click();
    QVERIFY(files().saveDesignFile(path));
    // Matches the line break and the indentation as well, so a change to the layout of the written
    // file fails here.
    QVERIFY(fileBytes(path).contains("\"results\": {\n        \"C2\": \"1.50000000000000E-0011\""));
    // A run of another design refused: the state is the transformer's, the design not.
    m_main->RGLC->setItemIndex(1);
    // This run is refused, but it still makes lowpass the design that is saved. The transformer's
    // results must then stay out of the file, or they would stand beside a design that did not
    // produce them.
    m_main->Button1->click();
    QVERIFY(files().saveDesignFile(path));
    QVERIFY(fileBytes(path).contains("\"design\": \"lowpass\""));
    QVERIFY(!fileBytes(path).contains("results"));
    QVERIFY(m_faults.isEmpty());
}

void TestDesignFileActions::openingDisablesPlot()
{
    const QString path = QDir(scratchFolder()).filePath(u"same.tav4"_qs);
    m_main->Button2->click();
    QVERIFY(files().saveDesignFile(path));
    QVERIFY(m_main->Bplot->isEnabled());
    const QString before = windowState(*m_main);
    const int logLines = m_main->Memo1->blockCount();
    // The file holds the very texts on screen, yet the design state is not the file's.
    QVERIFY(files().openDesignFile(path));
    // replace() works in place and before is const, so the expected text is made from a copy.
    QCOMPARE(windowState(*m_main),
             QString(before).replace(u"Plot enabled"_qs, u"Plot disabled"_qs));
    QCOMPARE(m_main->Memo1->blockCount(), logLines);
    QVERIFY(m_faults.isEmpty());
}

void TestDesignFileActions::badFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes"); // "<missing>", "<folder>": no file, a folder
    QTest::addColumn<QString>("problem"); // after: Design file "PATH"
    // The text of a default design, which the rows below damage in one place each, so that the
    // expected message can have only one cause.
    const QByteArray good = QByteArray::fromStdString(designFileText(DesignFile()));
    // Works on a copy, so good stays intact for the next row. The lambda's return type drops the
    // reference that replace() returns, so a value leaves it and not a reference to the local
    // bytes. If from does not occur, the file stays valid and the row fails because it opens.
    const auto with = [&good](const char *from, const QByteArray &to) {
        QByteArray bytes = good;
        return bytes.replace(from, to);
    };
    // clang-format off
    QTest::newRow("missing file") << QByteArray("<missing>")
        << u" cannot be read: No such file or directory."_qs;
    QTest::newRow("folder") << QByteArray("<folder>") << u" is a folder, not a design file."_qs;
    QTest::newRow("not JSON") << QByteArray("L2=1e-3\n")
        << u" is not JSON: a syntax error at line 1, column 1."_qs;
    QTest::newRow("value file") << QByteArray("C2  3.60000000000000E-0010\r\n")
        << u" is not JSON: a syntax error at line 1, column 1."_qs;
    QTest::newRow("newer format") << with("\"format\": 2", "\"format\": 3")
        << u" is format 3, written by a newer tav4; this tav4 reads formats 1 to 2."_qs;
    QTest::newRow("unknown design") << with("lowpass", "highpass")
        << u" names the unknown design \"highpass\"; the designs are lowpass, asymmetrical,"
           " symmetrical, transformer, magnifier, ladder6 and ladder8."_qs;
    // The lambda is called on the spot to build a ladder description. The file itself is well
    // formed; it is refused because the window has no place for that network.
    QTest::newRow("a higher-order network") << QByteArray::fromStdString(designFileText([] {
        DesignDescription ladder;
        ladder.network = NetworkKind::Ladder6;
        return ladder;
    }())) << u" holds a ladder6 design: run tav4 design ladder6 --file FILE."_qs;
    // The comma is removed together with the field, so the rest is still valid JSON and the
    // missing field is what gets reported.
    QTest::newRow("missing input") << with("\"v1\": \"5000\",", "")
        << u" has no \"inputs.v1\" field."_qs;
    // Five bytes for each opening, one digit and 100,000 closing braces make 600,001 bytes. That
    // is below 1 MiB, so the size check lets it pass and the nesting check has to refuse it.
    QTest::newRow("100,000 nested objects") << QByteArray("{\"a\":").repeated(100000) + '1' + QByteArray(100000, '}')
        << u" nests objects and arrays more than 3 deep, deeper than a design file does."_qs;
    // Without its quotation marks 1e-9 is still a valid JSON number, so the type of the field is
    // refused and not the syntax.
    QTest::newRow("input as number") << with("\"1e-9\"", "1e-9")
        << u": the \"inputs.C1\" field is not a text."_qs;
    QTest::newRow("mode as number") << with("\"c1\"", "0")
        << u": the \"mode\" field is not a text."_qs;
    // 2 << 20 is 2,097,152 digits, twice the 1,048,576 bytes of 1 MiB, in a file that is otherwise
    // valid.
    QTest::newRow("field of megabytes") << with("\"10\"", '"' + QByteArray(2 << 20, '1') + '"')
        << u" is larger than 1 MiB, more than a design file can be."_qs;
    // The bytes CE A9 are correct UTF-8 for U+03A9, so decoding succeeds and the refusal comes
    // from the limit of the inputs, which end at U+00FF.
    QTest::newRow("beyond Latin-1") << with("\"10\"", "\"10 \xce\xa9\"")
        << u": the \"inputs.i1\" field holds the character U+03A9, which the inputs cannot"
           " hold; they take Latin-1 only."_qs;
    // B5 is a continuation byte in UTF-8 and cannot begin a character. The A after it is written
    // as \x41 because a plain A would be read as one more digit of the hex escape.
    QTest::newRow("Latin-1 encoded") << with("\"10\"", "\"10 \xb5\x41\"")
        << u" is not UTF-8 text: an ill-formed byte at line 14, column 19."_qs;
    // clang-format on
}

void TestDesignFileActions::badFileChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    const QString path = QDir(scratchFolder()).filePath(u"b\u00e4d.tav4"_qs); // a UTF-8 file name
    // An earlier run may have left a file or a folder of this name. remove() clears the one and
    // rmdir() the other, and the call that does not apply fails without effect, so neither result
    // is checked.
    QFile::remove(path);
    QDir(scratchFolder()).rmdir(u"b\u00e4d.tav4"_qs);
    if (bytes == "<folder>")
        QVERIFY(QDir(scratchFolder()).mkdir(u"b\u00e4d.tav4"_qs));
    else if (bytes != "<missing>")
        QVERIFY(writeFileBytes(path, bytes));
    setNonDefaultInputs(*m_main);
    // The run enables Plot, so a refused file that disabled it would show in the comparison of the
    // states.
    m_main->Button1->click();
    QVERIFY(m_main->Bplot->isEnabled());
    const QString before = windowState(*m_main);
    const int logLines = m_main->Memo1->blockCount();

    m_openChoice = path;
    // The inputs differ from the defaults, so the question comes up; it has to be answered with
    // discard or the bad file would never be read.
    m_discard = true;
    files().openAction()->trigger();
    QCOMPARE(m_questions, 1);
    QCOMPARE(takeFaults(), QStringList { u"Design file \""_qs + path + u'"' + problem });
    QCOMPARE(windowState(*m_main), before);
    QCOMPARE(m_main->Memo1->blockCount(), logLines);
    QVERIFY(files().inputsChanged());
    // A refused file must not become the current one, or the next save would overwrite it without
    // asking.
    QVERIFY(files().fileName().isEmpty());
    QDir(scratchFolder()).rmdir(u"b\u00e4d.tav4"_qs);
}

void TestDesignFileActions::discardQuestion()
{
    const QString path = QDir(scratchFolder()).filePath(u"question.tav4"_qs);
    QVERIFY(files().saveDesignFile(path));
    m_openChoice = path;

    // Unchanged since the save: no question.
    files().openDesign();
    QCOMPARE(m_questions, 0);
    QCOMPARE(m_opens, 1);

    // A text typed and deleted again is no change.
    QTest::keyClicks(m_main->EC1, u"7"_qs);
    // Changes are judged by the texts as they stand, not by whether a key was pressed.
    QTest::keyClick(m_main->EC1, Qt::Key_Backspace);
    files().openDesign();
    QCOMPARE(m_questions, 0);

    // Changed: Cancel keeps everything and chooses no file.
    QTest::keyClicks(m_main->EC1, u"7"_qs);
    const QString changed = windowState(*m_main);
    m_discard = false;
    files().openDesign();
    QCOMPARE(m_questions, 1);
    // Still 2: the question comes before the file dialog, so a cancel means that no file is asked
    // for.
    QCOMPARE(m_opens, 2);
    QCOMPARE(windowState(*m_main), changed);

    // Discard opens the file.
    m_discard = true;
    files().openDesign();
    QCOMPARE(m_questions, 2);
    QCOMPARE(m_opens, 3);
    QCOMPARE(m_main->EC1->text(), u"1e-9"_qs);

    // The unit is saved with the inputs, so choosing another counts as a change.
    m_main->RGr0->setItemIndex(int(CurrentUnit::Microamperes));
    QVERIFY(files().inputsChanged());
    m_main->RGr0->setItemIndex(int(defaultCurrentUnit));
    QVERIFY(!files().inputsChanged());
    QVERIFY(m_faults.isEmpty());
}

void TestDesignFileActions::closingAsksNothing()
{
    QVERIFY(files().saveDesignFile(QDir(scratchFolder()).filePath(u"closing.tav4"_qs)));
    QTest::keyClicks(m_main->EL2, u"9"_qs);
    QVERIFY(files().inputsChanged());
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    // Delayed until the event loop runs. Closing the window before exec() would leave exec()
    // waiting, as the quit that follows the last window would have come too early.
    QTimer::singleShot(0, m_main, [this] { m_main->close(); });
    // Reached only when the program would go on running.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    // The result tells the two ends apart: 0 when closing the last window quits the program, 1
    // when the guard had to stop it after five seconds.
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!m_main->isVisible());
    QCOMPARE(lastClosed.size(), 1);
    QCOMPARE(m_questions, 0);
    QVERIFY(m_faults.isEmpty());
}

void TestDesignFileActions::failedSaveKeepsEarlierFile()
{
    const QString path = QDir(scratchFolder()).filePath(u"kept.tav4"_qs);
    QVERIFY(files().saveDesignFile(path));
    const QByteArray earlier = fileBytes(path);
    m_main->EL2->setText(u"1e-3"_qs);
    // Hidden entries are listed too, so a temporary file left behind by the failed write would be
    // noticed.
    const QStringList folderBefore
        = QDir(scratchFolder()).entryList(QDir::AllEntries | QDir::Hidden);

    {
        // Files may grow to 100 bytes only: the write fails with EFBIG.
        const FileSizeLimit limit(100);
        // The limit has to be gone after this block, because the save at the end of the test
        // writes the same file and must succeed.
        QVERIFY(limit.set());
        files().saveAction()->trigger();
    }

    QCOMPARE(takeFaults(),
             QStringList { u"Design file \""_qs + path + u"\" was not saved: File too large."_qs });
    QCOMPARE(fileBytes(path), earlier);
    QCOMPARE(QDir(scratchFolder()).entryList(QDir::AllEntries | QDir::Hidden), folderBefore);
    // Not saved, so still changed.
    QVERIFY(files().inputsChanged());
    // The failure kept both the path and the changed state, so the same action now saves without a
    // dialog.
    files().saveAction()->trigger();
    QVERIFY(m_faults.isEmpty());
    QVERIFY(fileBytes(path).contains("\"L2\": \"1e-3\""));
    QVERIFY(!files().inputsChanged());
}

void TestDesignFileActions::fileNameShownOutsideTheCaption()
{
    const QString caption = m_main->windowTitle();
    QVERIFY(!m_main->findChild<MainMenu *>()->aboutBoxText().contains(u"Design file"_qs));
    const QString path = QDir(scratchFolder()).filePath(u"shown.tav4"_qs);
    QVERIFY(files().saveDesignFile(path));
    const QString note = u"Design file: "_qs + path;
    QCOMPARE(m_main->fileMenu()->menuAction()->toolTip(), note);
    // The bar shows it over the File title.
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    QMenuBar *bar = m_main->menuBar();
    const QPoint title = bar->actionGeometry(m_main->fileMenu()->menuAction()).center();
    // The event is sent straight to the menu bar, so the test depends neither on the pointer nor
    // on the tooltip delay. It carries the point in the bar's coordinates and in those of the
    // screen.
    QHelpEvent hover(QEvent::ToolTip, title, bar->mapToGlobal(title));
    QApplication::sendEvent(bar, &hover);
    QCOMPARE(QToolTip::text(), note);
    QVERIFY(m_main->findChild<MainMenu *>()->aboutBoxText().endsWith(u"\n\n"_qs + note));
    QCOMPARE(m_main->windowTitle(), caption);

    const QString other = QDir(scratchFolder()).filePath(u"other.tav4"_qs);
    // The copy has the same contents under another name, so whatever changes after opening it
    // comes from the name alone.
    QVERIFY(QFile::copy(path, other));
    QVERIFY(files().openDesignFile(other));
    QCOMPARE(m_main->fileMenu()->menuAction()->toolTip(), u"Design file: "_qs + other);
    QCOMPARE(files().fileName(), other);
    QCOMPARE(m_main->windowTitle(), caption);
}

QTEST_MAIN(TestDesignFileActions)
#include "tst_designfileactions.moc"
