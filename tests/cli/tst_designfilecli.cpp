// SPDX-License-Identifier: GPL-3.0-or-later
// Design files on the command line: tav4 design --file runs a file of any network as the window
// would after opening it, options override it, --save-design writes the run's inputs, a file of
// another network names the command that runs it, and tav4 FILE.tav4 is told from the
// subcommands.
#include "clirun.h"
#include "commandline.h"
#include "designfile.h"
#include "designkinds.h"
#include "filebytes.h"
#include "fileobstacles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// The command line in this process, in the current folder.
CliRun tav4(const QStringList &arguments)
{
    QByteArrayList texts;
    for (const QString &argument : arguments)
        texts << argument.toUtf8();
    return runCli(texts);
}

// A design file of its own: junk texts, the micro sign, a unit and a mode of their own.
DesignFile sample(NetworkKind network, TransferMode mode)
{
    DesignFile file;
    file.network = network;
    file.higherOrder = defaultHigherOrderTexts(mode);
    file.higherOrder.C1 = "2 nF"; // reads as 2
    file.higherOrder.v1 = "5 \xb5V"; // reads as 5
    file.higherOrder.i1 = " 2e0";
    file.higherOrder.k = "$1"; // 1 in hexadecimal
    file.texts.transferMode = mode;
    file.texts.l = mode == TransferMode::EnergyInL1 ? "3" : "2";
    file.texts.C2 = "2.2e-9";
    file.texts.a = "0.25 F"; // reads as 25
    file.texts.v1 = "5 \xb5V"; // reads as 5
    file.texts.i1 = " 2e0";
    file.currentUnit = CurrentUnit::Microamperes;
    return file;
}

// The same inputs as options, read as typed.
QStringList asOptions(const DesignFile &file)
{
    const InputTexts &t = file.texts;
    const auto text = [](const std::string &latin1) { return QString::fromLatin1(latin1); };
    const QString mode
        = file.mode() == TransferMode::EnergyInL1 ? u"--mode=l1"_qs : u"--mode=c1"_qs;
    if (const std::optional<HigherOrderNetwork> network = higherOrderNetwork(file.network)) {
        QStringList options { u"design"_qs, QString::fromLatin1(networkName(file.network)),
                              u"--as-typed"_qs, mode, u"--currents=uA"_qs };
        for (const HigherOrderTextField &field : higherOrderTextFields(*network))
            options << u"--"_qs + QString::fromStdString(field.name) + u'='
                    + text(file.higherOrder.*field.text);
        return options;
    }
    return { u"design"_qs,
             QString::fromLatin1(networkName(file.network)),
             u"--as-typed"_qs,
             u"--L2="_qs + text(t.L2),
             u"--C1="_qs + text(t.C1),
             u"--k="_qs + text(t.k),
             u"--l="_qs + text(t.l),
             u"--a="_qs + text(t.a),
             u"--C2="_qs + text(t.C2),
             u"--v1="_qs + text(t.v1),
             u"--i1="_qs + text(t.i1),
             mode };
}

} // namespace

Q_DECLARE_METATYPE(NetworkKind)
Q_DECLARE_METATYPE(TransferMode)

class TestDesignFileCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void runsTheFileAsTyped_data();
    void runsTheFileAsTyped();
    void optionsOverrideTheFile();
    void badFileRunsNothing();
    void fileOfAnotherNetwork_data();
    void fileOfAnotherNetwork();
    void savesTheRunsInputs();
    void failedSaveKeepsEarlierFile();
    void windowsWithAFile_data();
    void windowsWithAFile();

private:
    // The current folder for all the tests here. Nothing empties it between tests, so a test must
    // use file names of its own or remove what an earlier one may have left.
    QTemporaryDir m_folder;
};

void TestDesignFileCli::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(QDir::setCurrent(m_folder.path()));
}

void TestDesignFileCli::runsTheFileAsTyped_data()
{
    QTest::addColumn<NetworkKind>("network");
    QTest::addColumn<TransferMode>("mode");
    for (const NetworkKind network : networkKinds) {
        QTest::addRow("%s, energy in C1", networkName(network))
            << network << TransferMode::EnergyInC1;
        QTest::addRow("%s, energy in L1", networkName(network))
            << network << TransferMode::EnergyInL1;
    }
}

// The file of any network runs as its texts typed would, from tav4 design --file without
// DESIGN and from the network's own subcommand.
void TestDesignFileCli::runsTheFileAsTyped()
{
    QFETCH(NetworkKind, network);
    QFETCH(TransferMode, mode);
    const DesignFile file = sample(network, mode);
    writeDesignFile("sample.tav4", file);
    const std::optional<DesignKind> design = fourthOrderDesign(network);
    const QString valueFile
        = design ? QString::fromLatin1(designNames(*design).valueFileName) : u"none.val"_qs;

    const CliRun typed = tav4(asOptions(file));
    QCOMPARE(typed.status, 0);
    const QByteArray values = fileBytes(valueFile);
    QCOMPARE(QFile::remove(valueFile), design.has_value()); // the others write none
    const CliRun fromFile = tav4({ u"design"_qs, u"--file"_qs, u"sample.tav4"_qs });
    QCOMPARE(fromFile.status, 0);
    QCOMPARE(fromFile.out, typed.out);
    QCOMPARE(fromFile.err, QByteArray());
    QCOMPARE(fileBytes(valueFile), values);
    if (!design) {
        const CliRun own = tav4(
            { u"design"_qs, QString::fromLatin1(networkName(network)), u"--file=sample.tav4"_qs });
        QCOMPARE(own.out, typed.out);
    }
    // The unit of the file reaches the JSON document.
    const CliRun json = tav4({ u"design"_qs, u"--file=sample.tav4"_qs, u"--json"_qs });
    QVERIFY(json.out.contains("\"currents\": \"uA\""));
}

void TestDesignFileCli::optionsOverrideTheFile()
{
    writeDesignFile("override.tav4", sample(NetworkKind::LowPass, TransferMode::EnergyInC1));
    // DESIGN, a number (checked strictly), the mode and the unit over the file's.
    DesignFile expected = sample(NetworkKind::Transformer, TransferMode::EnergyInL1);
    expected.texts.C1 = "2.2e-9";
    const CliRun overridden
        = tav4({ u"design"_qs, u"transformer"_qs, u"--file=override.tav4"_qs, u"--C1=2.2n"_qs,
                 u"--mode=l1"_qs, u"--l=3"_qs, u"--currents=A"_qs, u"--save-design=out.tav4"_qs });
    QCOMPARE(overridden.status, 0);
    expected.currentUnit = CurrentUnit::Amperes;
    QCOMPARE(readDesignFile("out.tav4"), expected);
    const CliRun same = tav4(asOptions(expected));
    QCOMPARE(overridden.out, same.out);
}

void TestDesignFileCli::badFileRunsNothing()
{
    QVERIFY(QFile::remove(u"vond4.val"_qs) || !QFile::exists(u"vond4.val"_qs));
    QFile bad(u"bad.tav4"_qs);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"format": 3})");
    bad.close();
    // clang-format off
    const std::pair<QString, QByteArray> cases[] = {
        { u"bad.tav4"_qs, "tav4 design: Design file \"bad.tav4\" is format 3, written by a newer"
                          " tav4; this tav4 reads formats 1 to 2.\n" },
        { u"missing.tav4"_qs, "tav4 design: Design file \"missing.tav4\" cannot be read: No such"
                              " file or directory.\n" },
    };
    // clang-format on
    for (const auto &[name, message] : cases) {
        const CliRun run = tav4(
            { u"design"_qs, u"lowpass"_qs, u"--file"_qs, name, u"--save-design=never.tav4"_qs });
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, message);
        QVERIFY(!QFile::exists(u"vond4.val"_qs));
        QVERIFY(!QFile::exists(u"never.tav4"_qs));
    }
    // Without DESIGN or a file there is nothing to run.
    QCOMPARE(tav4({ u"design"_qs, u"--k=3"_qs }).status, 2);
}

void TestDesignFileCli::fileOfAnotherNetwork_data()
{
    QTest::addColumn<QStringList>("arguments"); // before --file FILE
    QTest::addColumn<int>("network"); // of the file
    QTest::addColumn<QString>("message"); // empty: it runs
    const QString file = u"network.tav4"_qs;
    // clang-format off
    QTest::newRow("ladder8 file to design ladder6") << QStringList { u"design"_qs, u"ladder6"_qs } << int(NetworkKind::Ladder8)
        << u"tav4 design: Design file \"network.tav4\" holds a ladder8 design: run tav4 design ladder8 --file FILE.\n"_qs;
    QTest::newRow("low-pass file to losses magnifier") << QStringList { u"losses"_qs, u"magnifier"_qs } << int(NetworkKind::LowPass)
        << u"tav4 losses: Design file \"network.tav4\" holds a lowpass design: run tav4 losses lowpass --file FILE.\n"_qs;
    QTest::newRow("magnifier file to design lowpass") << QStringList { u"design"_qs, u"lowpass"_qs } << int(NetworkKind::Magnifier)
        << u"tav4 design: Design file \"network.tav4\" holds a magnifier design: run tav4 design magnifier --file FILE.\n"_qs;
    QTest::newRow("ladder6 file with an input it lacks") << QStringList { u"stress"_qs, u"--a=0.3"_qs } << int(NetworkKind::Ladder6)
        << u"tav4 stress: Design file \"network.tav4\" holds a ladder6 design, which takes no --a: run tav4 stress ladder6 --file FILE.\n"_qs;
    QTest::newRow("ladder6 file to losses") << QStringList { u"losses"_qs, u"--Q1=100"_qs } << int(NetworkKind::Ladder6) << QString();
    QTest::newRow("ladder8 file to parts") << QStringList { u"parts"_qs, u"--with=C2=1n"_qs } << int(NetworkKind::Ladder8) << QString();
    QTest::newRow("magnifier file to modes") << QStringList { u"modes"_qs, u"--max-l=5"_qs } << int(NetworkKind::Magnifier) << QString();
    QTest::newRow("transformer file to design") << QStringList { u"design"_qs, u"--no-value-file"_qs } << int(NetworkKind::Transformer) << QString();
    // clang-format on
}

// A file of another network than the subcommand's names its network and the command to run;
// the commands of the 4th-order designs run a higher-order network's file as its own
// subcommand does.
void TestDesignFileCli::fileOfAnotherNetwork()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, network);
    QFETCH(QString, message);
    DesignFile file;
    file.network = NetworkKind(network);
    file.losses.Q[0] = "200";
    writeDesignFile("network.tav4", file);
    const CliRun run = tav4(arguments + QStringList { u"--file"_qs, u"network.tav4"_qs });
    if (!message.isEmpty()) {
        QCOMPARE(QString::fromUtf8(run.err), message);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QByteArray());
        return;
    }
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    // The same as the network's own subcommand.
    QStringList own = arguments;
    own.insert(1, QString::fromLatin1(networkName(file.network)));
    if (!fourthOrderDesign(file.network) || own.first() != u"design"_qs)
        QCOMPARE(tav4(own + QStringList { u"--file"_qs, u"network.tav4"_qs }).out, run.out);
}

void TestDesignFileCli::savesTheRunsInputs()
{
    // A completed run saves its element values; the file runs to the same report.
    const CliRun first = tav4({ u"design"_qs, u"symmetrical"_qs, u"--a=0.3"_qs, u"--currents=uA"_qs,
                                u"--save-design=saved.tav4"_qs });
    QCOMPARE(first.status, 0);
    const QByteArray saved = fileBytes(u"saved.tav4"_qs);
    QVERIFY(saved.contains("\"design\": \"symmetrical\""));
    QVERIFY(saved.contains("\"a\": \"0.3\""));
    QVERIFY(saved.contains("\"currents\": \"uA\""));
    // Pins the line break and the indentation of the saved JSON as well as C3 as the first result,
    // so a change of layout shows up here.
    QVERIFY(saved.contains("\"results\": {\n        \"C3\": "));
    QCOMPARE(tav4({ u"design"_qs, u"--file=saved.tav4"_qs }).out, first.out);

    // A refused run saves its inputs without results, and keeps its exit status.
    const CliRun refused
        = tav4({ u"design"_qs, u"lowpass"_qs, u"--l=3"_qs, u"--save-design=refused.tav4"_qs });
    // Saving the inputs succeeds, yet the status remains the 3 of a refused run.
    QCOMPARE(refused.status, 3);
    const QByteArray inputsOnly = fileBytes(u"refused.tav4"_qs);
    QVERIFY(inputsOnly.contains("\"l\": \"3\""));
    QVERIFY(!inputsOnly.contains("results"));
}

void TestDesignFileCli::failedSaveKeepsEarlierFile()
{
    const CliRun first = tav4({ u"design"_qs, u"lowpass"_qs, u"--save-design=kept.tav4"_qs });
    QCOMPARE(first.status, 0);
    const QByteArray earlier = fileBytes(u"kept.tav4"_qs);
    // Files may grow to 200 bytes only, even for root: the value file fits, the design file
    // does not (EFBIG).
    CliRun failed;
    {
        const FileSizeLimit limit(200);
        QVERIFY(limit.set());
        failed = tav4({ u"design"_qs, u"lowpass"_qs, u"--k=3"_qs, u"--l=4"_qs,
                        u"--save-design=kept.tav4"_qs });
    }
    QCOMPARE(failed.status, 1);
    QVERIFY(failed.out.endsWith("Values saved as vond4.val\n"));
    QCOMPARE(failed.err,
             QByteArray("tav4 design: Design file \"kept.tav4\" was not saved: File too large.\n"));
    QCOMPARE(fileBytes(u"kept.tav4"_qs), earlier);
}

void TestDesignFileCli::windowsWithAFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("opened"); // empty: none
    QTest::newRow("one design file")
        << QStringList { u"my design.tav4"_qs } << u"my design.tav4"_qs;
    QTest::newRow("a path") << QStringList { u"../d/x.tav4"_qs } << u"../d/x.tav4"_qs;
    QTest::newRow("no arguments") << QStringList {} << QString();
    QTest::newRow("another suffix") << QStringList { u"x.json"_qs } << QString();
    // A bare suffix has no name in front of it and does not count as a design file.
    QTest::newRow("only the suffix") << QStringList { u".tav4"_qs } << QString();
    // Ends in .tav4 like a file name, but the leading dashes make it an option.
    QTest::newRow("an option") << QStringList { u"--file=x.tav4"_qs } << QString();
    QTest::newRow("a subcommand and a file")
        << QStringList { u"design"_qs, u"x.tav4"_qs } << QString();
}

void TestDesignFileCli::windowsWithAFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, opened);
    // The program name takes the first place, as it does in the arguments of main.
    arguments.prepend(u"tav4"_qs);
    std::vector<std::string> texts;
    for (const QString &argument : arguments)
        texts.push_back(argument.toStdString());
    std::vector<char *> argv;
    // The pointers are taken only once the vector is complete. Taken while it still grew, they
    // could dangle, because growing moves the strings and short ones keep their characters inside
    // the object.
    for (std::string &text : texts)
        argv.push_back(text.data());
    // Ends the array with a null pointer as main receives it; the count passed below comes from
    // texts and leaves it out.
    argv.push_back(nullptr);
    const char *file = designFileToOpen(int(texts.size()), argv.data());
    // A null result, meaning no file to open, is turned into the empty string that the table uses
    // for it.
    QCOMPARE(file ? QString::fromUtf8(file) : QString(), opened);
}

QTEST_GUILESS_MAIN(TestDesignFileCli)
#include "tst_designfilecli.moc"
