// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menu bar: its menus and actions, Quit, the Tools menu made on demand, the
// exports enabled with Plot, the files they write and their failures.
#include "expectedreports.h"
#include "filebytes.h"
#include "fileobstacles.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "netlist.h"
#include "plotpicture.h"
#include "radiogroup.h"
#include "reporttext.h"
#include "savefilechooser.h"
#include "waveformcsv.h"
#include "windowtest.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Drives the main window through its own actions and holds the results against the core: the
// netlist, CSV, report and PNG picture are computed a second time from the same design state and
// compared with what the action wrote, while an SVG is only checked for its opening and its root
// element. Save questions are answered by a function that answerDialogs installs, which gives a
// fixed path and notes the proposed one; tearDown takes it out again. The export tests click a
// design button first, because the export actions stay disabled until a design has run.
QStringList menuTitles(const QMenuBar *bar)
{
    QStringList titles;
    for (const QAction *action : bar->actions())
        titles << action->text();
    return titles;
}

// Separators come out as "-", so one list comparison covers the items, their order and their
// grouping. The texts keep their "&", which lets menus() read the mnemonics from them.
QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

// Qt Test runs the private slots in the order declared, each one with a _data partner once for
// every row of it. The helpers below are not slots, so they are not taken for tests.
class TestMainMenu : public WindowTest
{
    Q_OBJECT

private slots:
    void menus();
    void toolsMenuOnDemand();
    void quitClosesTheProgram();
    void aboutText();
    void exportsFollowPlot();
    void exportWrites_data();
    void exportWrites();
    void exportFailureKeepsEarlierFile_data();
    void exportFailureKeepsEarlierFile();
    void dialogsOpenInLastFolder();

private:
    void tearDown() override;

    // Looks the action up by object name, not by its text. An unknown name gives null, and the
    // tests use the result unchecked, so renaming an action's object means changing the names here
    // too.
    QAction *action(const char *name) const { return m_main->findChild<QAction *>(name); }
    // Answers the next save dialogs with `path` and `filter` (empty: the first filter).
    void answerDialogs(const QString &path, const QString &filter = QString());

    // Lives as long as the test object, across tests and data rows, so it has to be emptied after
    // each for the counts and indexes below to hold.
    QStringList m_proposed; // the paths the dialogs proposed, in order
};

void TestMainMenu::answerDialogs(const QString &path, const QString &filter)
{
    // The path and filter are captured by value because the function is called long after
    // answerDialogs has returned. It stays in place for every later question until another call or
    // tearDown replaces it.
    setSaveFileChooser(
        [this, path, filter](const SaveFileQuestion &question, const QString &proposed) {
            // Noted before the answer is given, so a question answered with an empty path, a
            // cancel, is counted as well.
            m_proposed << proposed;
            return SaveFileAnswer { path, filter.isEmpty() ? question.filters.value(0) : filter };
        });
}

void TestMainMenu::tearDown()
{
    // The installed function holds a pointer to this test and would otherwise go on answering, and
    // adding to m_proposed, in the next one.
    setSaveFileChooser({});
    m_proposed.clear();
}

void TestMainMenu::menus()
{
    // The program's windows carry the mode tools and the real parts, so Tools is there from
    // the start.
    QCOMPARE(menuTitles(m_main->menuBar()), (QStringList { "&File", "&Tools", "&Help" }));
    QCOMPARE(actionTexts(m_main->fileMenu()),
             (QStringList { QString::fromUtf8("&Open design…"), "&Save design",
                            QString::fromUtf8("Save design &as…"), "-",
                            QString::fromUtf8("Export &netlist…"),
                            QString::fromUtf8("Export waveforms as &CSV…"),
                            QString::fromUtf8("Save &plot as SVG/PNG…"),
                            QString::fromUtf8("Save &report…"), "-", "&Quit" }));
    QVERIFY(actionTexts(m_main->toolsMenu()).contains(QStringLiteral("&Real parts\u2026")));
    QCOMPARE(m_main->findChild<QAction *>("QuitAction")->shortcut(), QKeySequence("Ctrl+Q"));
    QCOMPARE(actionTexts(m_main->findChild<QMenu *>("HelpMenu")), QStringList { "&About tav4" });
    // Each item of a menu has a mnemonic of its own: one key press takes it.
    for (QMenu *menu : { m_main->fileMenu(), m_main->toolsMenu() }) {
        // A new set for each menu: a key may serve in two menus, but not twice in one.
        QSet<QChar> keys;
        for (const QString &text : actionTexts(menu)) {
            if (text == QStringLiteral("-"))
                continue;
            // "Save design &as…" yields the key "a" and "&Save design" yields "s". The check on
            // the next line also rules out a "&" at the very end, where reading the following
            // character would run past the text. Lower case makes "&S" and "&s" count as the same
            // key.
            const qsizetype at = text.indexOf(u'&');
            QVERIFY2(at >= 0 && at + 1 < text.size(), qPrintable(text));
            const QChar key = text.at(at + 1).toLower();
            QVERIFY2(!keys.contains(key),
                     qPrintable(text + QStringLiteral(" shares its mnemonic")));
            keys.insert(key);
        }
    }
}

void TestMainMenu::toolsMenuOnDemand()
{
    QMenu *tools = m_main->toolsMenu();
    QVERIFY(tools);
    // A second call must hand back the same menu; the titles below would show a second Tools entry
    // if one had been added.
    QCOMPARE(m_main->toolsMenu(), tools);
    QCOMPARE(menuTitles(m_main->menuBar()), (QStringList { "&File", "&Tools", "&Help" }));
}

void TestMainMenu::quitClosesTheProgram()
{
    m_main->show();
    m_main->Button1->click();
    m_main->Bplot->click();
    // Both windows are open before Ctrl+Q, so the test shows that quitting closes the waveform
    // window along with the main one.
    QVERIFY(QTest::qWaitForWindowExposed(m_wave));
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    // The key press waits for the event loop started by exec() below: a quit requested before the
    // loop runs would be lost. The window has to be active by then, or the shortcut would not
    // reach it.
    QTimer::singleShot(0, m_main,
                       [this] { QTest::keyClick(m_main, Qt::Key_Q, Qt::ControlModifier); });
    // Reached only when the program would go on running.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    // The exit code tells how the loop ended: 0 for a real quit, 1 when the guard stopped it after
    // 5 seconds, so a failure is reported instead of hanging.
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!m_main->isVisible());
    QCOMPARE(lastClosed.size(), 1);
}

void TestMainMenu::aboutText()
{
    const QString text = MainMenu::aboutText();
    QVERIFY2(text.startsWith("tav4 2.0.0\n"), qPrintable(text));
    QVERIFY(text.contains("Designs multiple resonance networks"));
    QVERIFY(text.contains("GPL-3.0-or-later"));
}

// Enabled exactly while Plot is: off at start, on after a design, off after any input
// change, kept by a change of the current unit; the waveform window's Ctrl+S with them.
void TestMainMenu::exportsFollowPlot()
{
    const char *names[]
        = { "ExportNetlistAction", "ExportCsvAction", "SavePlotAction", "SaveReportAction" };
    // The macros return only from this lambda, so a mismatch is recorded as a failure while the
    // test goes on to its next step.
    const auto check = [&](bool enabled) {
        QCOMPARE(m_main->Bplot->isEnabled(), enabled);
        for (const char *name : names)
            QVERIFY2(action(name)->isEnabled() == enabled, name);
        QCOMPARE(m_wave->savePlotAction()->isEnabled(), enabled);
        QCOMPARE(m_wave->savePlotAction()->shortcut(), QKeySequence("Ctrl+S"));
    };
    check(false);
    m_main->Button4->click();
    check(true);
    m_main->RGr0->setItemIndex(2);
    check(true);
    m_main->Ea->setText("0.4");
    check(false);
    m_main->Button2->click();
    check(true);
    m_main->RGLC->setItemIndex(1);
    check(false);
    // Ctrl+S in the main window saves the design, in the waveform window the plot.
    for (QAction *action : m_main->findChildren<QAction *>())
        QVERIFY(action->shortcut() != QKeySequence("Ctrl+S") || action == m_wave->savePlotAction()
                || action->objectName() == u"SaveDesignAction");
}

void TestMainMenu::exportWrites_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("fileName"); // as typed in the dialog
    QTest::addColumn<QString>("filter"); // empty: the first
    QTest::addColumn<QString>("written"); // the file that results
    // clang-format off
    QTest::newRow("netlist")               << "ExportNetlistAction" << "net.cir" << "" << "net.cir";
    // A name typed without a suffix gets one from the filter; a suffix that was typed is kept as
    // it stands, capitals included, as in "p.SVG" below.
    QTest::newRow("netlist, no suffix")    << "ExportNetlistAction" << "net" << "" << "net.cir";
    QTest::newRow("netlist with control")  << "ExportNetlistAction" << "my net.cir"
        << "SPICE netlist with an ngspice .control block (*.cir)" << "my net.cir";
    QTest::newRow("CSV")                   << "ExportCsvAction" << "w" << "" << "w.csv";
    QTest::newRow("report")                << "SaveReportAction" << "r.txt" << "" << "r.txt";
    QTest::newRow("PNG by suffix")         << "SavePlotAction" << "p.png" << "" << "p.png";
    QTest::newRow("SVG by suffix")         << "SavePlotAction" << "p.SVG" << "" << "p.SVG";
    QTest::newRow("SVG by filter")         << "SavePlotAction" << "p" << "SVG drawing (*.svg)"
                                           << "p.svg";
    // clang-format on
}

void TestMainMenu::exportWrites()
{
    QFETCH(QString, action);
    QFETCH(QString, fileName);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QTemporaryDir folder;
    m_main->Button1->click();
    answerDialogs(folder.filePath(fileName), filter);
    // The fetched string named action hides the method of that name, hence this->.
    this->action(action.toLatin1().constData())->trigger();
    QCOMPARE(m_proposed.size(), 1);
    const QByteArray bytes = fileBytes(folder.filePath(written));
    const DesignState &state = *m_state;
    if (action == "ExportNetlistAction") {
        // Among the netlist rows only the one with a control block names a filter.
        const bool control = !filter.isEmpty();
        // The data file's name comes from the netlist's own, with the space of "my net" turned
        // into an underscore. The rows without a control block pass the same name although their
        // file is "net.cir", so they match only if the name has no effect there.
        QCOMPARE(bytes,
                 QByteArray::fromStdString(spiceNetlist(state, DesignKind::LowPass,
                                                        { control, "my_net-waveforms.txt" })));
        QCOMPARE(bytes.contains("wrdata my_net-waveforms.txt "), control);
        QVERIFY(m_proposed.first().endsWith("/lowpass.cir"));
    } else if (action == "ExportCsvAction") {
        QCOMPARE(bytes, QByteArray::fromStdString(waveformCsv(state)));
    } else if (action == "SaveReportAction") {
        std::vector<std::string> lines;
        for (const QByteArray &line : expected::defaultLowPassReport)
            lines.push_back(line.toStdString());
        QCOMPARE(bytes, QByteArray::fromStdString(reportText(lines)));
        QVERIFY(bytes.contains("28200.0000 \xc2\xb5H\n"));
    } else if (written.endsWith(".png")) {
        const QImage image = QImage::fromData(bytes, "PNG");
        QCOMPARE(image.size(), QSize(482, 281));
        // Images of different formats compare as unequal, so the decoded PNG is brought to RGB32
        // before its pixels are compared.
        QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
                 plotImage(state, CurrentUnit::Milliamperes, QSize(482, 281)));
    } else {
        QVERIFY(bytes.startsWith("<?xml"));
        QVERIFY(bytes.contains("<svg"));
    }
    // The folder must hold the expected file alone: a second copy under the name as typed, such as
    // "net" beside "net.cir", would fail here.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList { written });
}

// A directory in the way, or a write that fails as on a full disk: the fault box names the
// error and whatever was there before stays as it was.
void TestMainMenu::exportFailureKeepsEarlierFile_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("directory");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("netlist onto a directory") << "ExportNetlistAction" << true  << "Is a directory.";
    QTest::newRow("CSV, disk full")           << "ExportCsvAction"     << false << "File too large.";
    QTest::newRow("plot, disk full")          << "SavePlotAction"      << false << "File too large.";
    QTest::newRow("report onto a directory")  << "SaveReportAction"    << true  << "Is a directory.";
    // clang-format on
}

void TestMainMenu::exportFailureKeepsEarlierFile()
{
    QFETCH(QString, action);
    QFETCH(bool, directory);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString path = folder.filePath("earlier.out");
    // These 40 bytes fit under the limit of 100 set below, and the file is written before that
    // limit applies, so only the export can run into it.
    const QByteArray earlier(40, 'x');
    if (directory) {
        QVERIFY(QDir(folder.path()).mkdir("earlier.out"));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    m_main->Button1->click();
    answerDialogs(path);
    if (directory) {
        this->action(action.toLatin1().constData())->trigger();
    } else {
        // Declared inside the branch so that the limit object lives no longer than the one export
        // it is meant to stop.
        const FileSizeLimit limit(100);
        QVERIFY(limit.set());
        this->action(action.toLatin1().constData())->trigger();
    }
    QCOMPARE(m_faults, QStringList { message });
    m_faults.clear();
    // Hidden entries are listed too, so a temporary file left behind by the failed write would be
    // noticed.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList { "earlier.out" });
    if (!directory)
        QCOMPARE(fileBytes(path), earlier);
}

void TestMainMenu::dialogsOpenInLastFolder()
{
    QTemporaryDir first;
    m_main->Button1->click();
    answerDialogs(first.filePath("a.csv"));
    action("ExportCsvAction")->trigger();
    // Cancelled: the folder stays.
    answerDialogs(QString());
    action("ExportNetlistAction")->trigger();
    answerDialogs(QString());
    action("SaveReportAction")->trigger();
    QCOMPARE(m_proposed.size(), 3);
    // The first cancel follows a successful export, the second follows a cancel: both must still
    // propose the folder of "a.csv", with a file name made from the design and the suffix of the
    // export. The first proposal is not checked, as nothing here sets the folder it starts from.
    QCOMPARE(m_proposed[1], QDir(first.path()).filePath("lowpass.cir"));
    QCOMPARE(m_proposed[2], QDir(first.path()).filePath("lowpass.txt"));
}

QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
