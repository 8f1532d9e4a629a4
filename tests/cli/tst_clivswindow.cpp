// SPDX-License-Identifier: GPL-3.0-or-later
// The command line against the windows: for every design and mode, the same inputs typed into
// the main window and given to tav4 design give the same report lines, the same refusal or
// fault text and the same value file. Both run here, each in a folder of its own.
#include "clirun.h"
#include "designrun.h"
#include "designs.h"
#include "mainwindow.h"
#include "radiogroup.h"
#include "windowtest.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {

// One input: the text the command line gets, and the same number as typed into the window.
struct Input
{
    // Does two jobs: type() picks the edit field by it, and the command line gets it with two
    // dashes in front, so L2 becomes --L2. It must match in letter case, since l and L2 are
    // different inputs.
    QByteArray name;
    QByteArray cliText;
    // Differs from cliText where a row uses a prefix: 2.5m for the command line is 2.5e-3 here.
    QString windowText;
};

// What both sides must show. The command line's exit status goes with it: 0 for Completed, 3 for
// Refused, 1 for Fault.
enum class Outcome { Completed, Refused, Fault };

struct Row
{
    // Not owned by the row: the text must outlive every copy of the row.
    const char *tag;
    DesignKind kind;
    TransferMode mode;
    QList<Input> inputs;
    Outcome outcome; // what the row is there to show; both sides must agree on it
    // Adds --as-typed to the command line; the window side is driven the same way with or without
    // it.
    bool asTyped = false;
    bool folderInTheWay = false; // a folder with the value file's name: a file error
};

// The texts of the main window's inputs, set as the user types them.
void type(TFtav &window, const Input &input)
{
    const QString &text = input.windowText;
    // An input a row leaves out is never touched here, so the window keeps its default, just as
    // the command line is given no option for it. QFAIL returns from this function only; the
    // calling test goes on with the failure recorded.
    if (input.name == "k")
        window.CBK->setEditText(text);
    else if (input.name == "l")
        window.CBl->setEditText(text);
    else if (input.name == "L2")
        window.EL2->setText(text);
    else if (input.name == "C1")
        window.EC1->setText(text);
    else if (input.name == "a")
        window.Ea->setText(text);
    else if (input.name == "C2")
        window.EC2->setText(text);
    else if (input.name == "v1")
        window.Ev1->setText(text);
    else if (input.name == "i1")
        window.Ei1->setText(text);
    else
        QFAIL("no such input");
}

// Called once for the data table and again for each test run, which finds its row by index. The
// order must therefore be the same on every call.
QList<Row> rows()
{
    const QList<Input> values = {
        { "L2", "2.5m", "2.5e-3" }, { "C1", "470p", "470e-12" }, { "a", ".25", ".25" },
        { "C2", "33p", "33e-12" },  { "v1", "12k", "12e3" },     { "i1", "150m", "150e-3" },
    };
    QList<Row> table;
    // Nine rows for each design, followed by the single fault rows. The symmetrical fault row sets
    // l to 3 because it runs in L1 mode, where the defaults are refused.
    for (const DesignNames &design : designKinds) {
        const DesignKind kind = design.kind;
        const auto name = [&](const char *what) {
            // Growing the list may move the QByteArray objects but not their heap text, so
            // pointers handed out earlier stay valid. Being static, it also keeps the tags alive
            // after rows() returns.
            static QList<QByteArray> tags; // the rows keep pointers to their tags
            tags << QByteArray(design.name) + ", " + what;
            return tags.constLast().constData();
        };
        const TransferMode c1 = TransferMode::EnergyInC1;
        const TransferMode l1 = TransferMode::EnergyInL1;
        // Mode decides whether a pair is accepted: k 1 with l 3 completes in L1 and is refused in
        // C1, while the defaults complete in C1 and are refused in L1. The trailing flags are
        // positional, so false, true means not as typed, folder in the way.
        table << Row { name("C1, defaults"), kind, c1, {}, Outcome::Completed }
              << Row { name("L1, 1 and 3"),
                       kind,
                       l1,
                       { { "k", "1", "1" }, { "l", "3", "3" } },
                       Outcome::Completed }
              << Row { name("C1, 4 and 7, prefixed values"), kind, c1,
                       QList<Input> { { "k", "4", "4" }, { "l", "7", "7" } } + values,
                       Outcome::Completed }
              << Row { name("L1, 5 and 3, prefixed values"), kind, l1,
                       QList<Input> { { "k", "5", "5" }, { "l", "3", "3" } } + values,
                       Outcome::Completed }
              << Row { name("L1, hexadecimal and signed"),
                       kind,
                       l1,
                       { { "k", "$3", "$3" }, { "l", "+5", "+5" } },
                       Outcome::Completed }
              << Row { name("C1, refused 1 and 3"),
                       kind,
                       c1,
                       { { "k", "1", "1" }, { "l", "3", "3" } },
                       Outcome::Refused }
              << Row { name("L1, refused defaults"), kind, l1, {}, Outcome::Refused }
              << Row { name("C1, as typed with junk"),
                       kind,
                       c1,
                       { { "L2", "28,2e-3", "28,2e-3" },
                         { "a", "0.05 ", "0.05 " },
                         { "v1", "5000 V", "5000 V" } },
                       Outcome::Completed,
                       true }
              << Row { name("C1, file in the way"), kind, c1, {}, Outcome::Fault, false, true };
    }
    // One floating-point fault per design.
    table << Row { "lowpass, L2 zero",
                   DesignKind::LowPass,
                   TransferMode::EnergyInC1,
                   { { "L2", "0", "0" } },
                   Outcome::Fault }
          << Row { "asymmetrical, a one",
                   DesignKind::Asymmetrical,
                   TransferMode::EnergyInC1,
                   { { "a", "1", "1" } },
                   Outcome::Fault }
          << Row { "symmetrical, C1 zero",
                   DesignKind::Symmetrical,
                   TransferMode::EnergyInL1,
                   { { "C1", "0", "0" }, { "l", "3", "3" } },
                   Outcome::Fault }
          << Row { "transformer, C2 zero",
                   DesignKind::Transformer,
                   TransferMode::EnergyInC1,
                   { { "C2", "0", "0" } },
                   Outcome::Fault }
          << Row { "lowpass, overflowing L2",
                   DesignKind::LowPass,
                   TransferMode::EnergyInC1,
                   { { "L2", "1e5000", "1e5000" } },
                   Outcome::Fault };
    return table;
}

// All of these are compared after every row, whichever design ran, so output under another
// design's name is noticed too.
const QStringList valueFileNames = { "vond4.val", "vond4ct1.val", "vond4ct2.val", "vondt4.val" };

} // namespace

class TestCliVsWindow : public WindowTest
{
    Q_OBJECT

private slots:
    void sameAsTheWindow_data();
    void sameAsTheWindow();
};

void TestCliVsWindow::sameAsTheWindow_data()
{
    // Only the index travels through the column, so Row needs no meta-type registration.
    QTest::addColumn<int>("row");
    const QList<Row> table = rows();
    for (qsizetype i = 0; i < table.size(); ++i)
        QTest::newRow(table[i].tag) << int(i);
}

void TestCliVsWindow::sameAsTheWindow()
{
    QFETCH(int, row);
    const Row input = rows().at(row);
    const DesignNames &design = designNames(input.kind);
    QTemporaryDir windowFolder;
    QTemporaryDir cliFolder;
    QVERIFY(windowFolder.isValid() && cliFolder.isValid());
    if (input.folderInTheWay) {
        // A directory of that name cannot be opened as a file for writing. Both folders get one so
        // that both sides meet the same error.
        QVERIFY(QDir(windowFolder.path()).mkdir(QLatin1String(design.valueFileName)));
        QVERIFY(QDir(cliFolder.path()).mkdir(QLatin1String(design.valueFileName)));
    }

    // The window: type, choose the mode, press the design's button.
    QVERIFY(QDir::setCurrent(windowFolder.path()));
    // Relies on the TransferMode values being the item positions in the radio group.
    m_main->RGLC->setItemIndex(int(input.mode));
    for (const Input &text : input.inputs)
        type(*m_main, text);
    // Blocks are numbered from 0, so the count before the click is the number of the first new
    // one: with 5 blocks present, reading starts at block 5. The log must already hold text, as an
    // empty document counts one block too.
    const int logBefore = m_main->Memo1->blockCount();
    // DesignKind counts from 0 and the buttons from 1. click() runs directly connected slots
    // before it returns.
    designButton(int(input.kind) + 1)->click();
    QStringList windowLines;
    for (int i = logBefore; i < m_main->Memo1->blockCount(); ++i)
        windowLines << m_main->Memo1->document()->findBlockByNumber(i).text();

    // The command line, in its own folder.
    QVERIFY(QDir::setCurrent(cliFolder.path()));
    QByteArrayList arguments { "design", design.name, "--mode",
                               input.mode == TransferMode::EnergyInL1 ? "l1" : "c1" };
    if (input.asTyped)
        arguments << "--as-typed";
    // Passes cliText, prefixes included, while the window was given windowText.
    for (const Input &text : input.inputs)
        arguments << "--" + text.name << text.cliText;
    const CliRun cli = runCli(arguments);

    switch (input.outcome) {
    case Outcome::Completed:
        QVERIFY(m_faults.isEmpty());
        QVERIFY(m_main->Bplot->isEnabled());
        QCOMPARE(cli.status, 0);
        QCOMPARE(cli.outLines(), windowLines);
        QCOMPARE(cli.err, QByteArray());
        break;
    case Outcome::Refused:
        QVERIFY(m_faults.isEmpty());
        // A refusal is a single log line in the window; the command line puts that same line on
        // its error stream and leaves standard output empty.
        QCOMPARE(windowLines.size(), 1);
        QCOMPARE(cli.status, 3);
        QCOMPARE(cli.out, QByteArray());
        QCOMPARE(cli.err, windowLines.constFirst().toUtf8() + '\n');
        break;
    case Outcome::Fault: {
        const QStringList faults = takeFaults();
        QCOMPARE(faults.size(), 1);
        QCOMPARE(cli.status, 1);
        // Report lines written before the fault count as well, and must agree on both sides.
        QCOMPARE(cli.outLines(), windowLines);
        // The window's box as specified; the command line names the value file, as it names
        // an export.
        const QByteArray named = input.folderInTheWay
            ? "tav4 design: " + QByteArray(design.valueFileName) + ": "
            : QByteArray();
        // With the folder in the way and a value file called vond4.val, the expected text is "tav4
        // design: vond4.val: " and then the window's message. Other faults have no prefix.
        QCOMPARE(cli.err, named + faults.constFirst().toUtf8() + '\n');
        break;
    }
    }
    // Runs for refused and faulted rows too, since those cases only break out of the switch.
    for (const QString &name : valueFileNames) {
        QCOMPARE(fileBytes(cliFolder.filePath(name)), fileBytes(windowFolder.filePath(name)));
    }
}

QTEST_MAIN(TestCliVsWindow)
#include "tst_clivswindow.moc"
