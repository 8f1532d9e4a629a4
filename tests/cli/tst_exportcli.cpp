// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 design --netlist, --csv, --svg, --png on the real binary with no display: the files
// are the exports of the design run, the pictures drawn offscreen; errors exit 1 and keep
// earlier files; misused options exit 2.
#include "designs.h"
#include "filebytes.h"
#include "netlist.h"
#include "processrun.h"
#include "waveformcsv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

using Run = ProcessRun;

// Relative file names in the arguments end up in `folder`, so the tests look for the results there
// through m_folder->filePath().
Run runTav4(const QString &folder, const QStringList &arguments)
{
    return runProcess(QStringLiteral(TAV4_BINARY), folder, arguments);
}

// Computes in this process the state that the binary should reach for the same inputs. The report
// lines go to an empty lambda, since only the state is needed. A refusal ends the whole program
// through qFatal: QVERIFY leaves a function with a bare return and so cannot stand in one that
// returns a value.
DesignState designed(DesignKind kind, const InputTexts &texts = {})
{
    DesignState state;
    if (!designProcedure(kind)(state, texts, [](const std::string &) {}, { false, {} }))
        qFatal("the design was refused");
    return state;
}

// Width and height of a PNG from its header chunk.
QSize pngSize(const QByteArray &png)
{
    // The 24 bytes are the signature (8), the length and type of the header chunk (4 + 4), then
    // width and height (4 + 4). Shorter or foreign data gives an invalid QSize, which equals no
    // expected size.
    if (!png.startsWith("\x89PNG\r\n\x1a\n") || png.size() < 24)
        return {};
    // PNG stores its numbers with the highest byte first. The cast to uchar keeps bytes from 0x80
    // up from being sign-extended: 00 00 01 E2 gives 256 + 226 = 482.
    const auto word = [&](int at) {
        return int((uchar(png[at]) << 24) | (uchar(png[at + 1]) << 16) | (uchar(png[at + 2]) << 8)
                   | uchar(png[at + 3]));
    };
    return { word(16), word(20) };
}

} // namespace

// Each test starts the binary in a fresh folder, then compares its exit status, its standard error
// and the files it left. The functions ending in _data fill the rows that the test of the same
// name fetches.
class TestExportCli : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() by its name before every test function and again before every data row,
    // so no row sees the files of another. If it fails, the test itself is not run.
    void init();
    void exportsOfTheRun();
    void picturesAtTheirSizes_data();
    void picturesAtTheirSizes();
    void failures_data();
    void failures();
    void fullDiskKeepsEarlierFile();
    void misuse_data();
    void misuse();

private:
    // Replaced by each init(); the QTemporaryDir that is given up deletes its folder with all
    // files in it.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestExportCli::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestExportCli::exportsOfTheRun()
{
    const Run run = runTav4(m_folder->path(),
                            { "design", "asymmetrical", "--a", "0.3", "--mode", "l1", "--k", "1",
                              "--l", "3", "--netlist", "net.cir", "--control", "--csv", "w.csv",
                              "--samples", "1000", "--currents", "uA" });
    // Compared ahead of the status because QCOMPARE leaves the test at the first mismatch: a
    // failing run then shows its message and not just a number.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    // These inputs must repeat the command line above, or the expected bytes belong to another
    // design.
    InputTexts texts;
    texts.a = "0.3";
    texts.k = "1";
    texts.l = "3";
    texts.transferMode = TransferMode::EnergyInL1;
    const DesignState state = designed(DesignKind::Asymmetrical, texts);
    // The netlist options mirror the command too: true for --control, and a waveform file name
    // formed from net.cir.
    QCOMPARE(fileBytes(m_folder->filePath("net.cir")),
             QByteArray::fromStdString(
                 spiceNetlist(state, DesignKind::Asymmetrical, { true, "net-waveforms.txt" })));
    // Amperes whatever --currents says.
    QCOMPARE(fileBytes(m_folder->filePath("w.csv")),
             QByteArray::fromStdString(waveformCsv(state, 1000)));
    // The exports come in addition to the value file, not in its place.
    QVERIFY(QFile::exists(m_folder->filePath("vond4ct1.val")));
}

void TestExportCli::picturesAtTheirSizes_data()
{
    // Holds the extra arguments, not a size; the empty list leaves --size out and so tests the
    // default.
    QTest::addColumn<QStringList>("size");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("default: the drawing area's design size") << QStringList() << QSize(482, 281);
    QTest::newRow("--size 640x400") << QStringList { "--size", "640x400" } << QSize(640, 400);
}

void TestExportCli::picturesAtTheirSizes()
{
    QFETCH(QStringList, size);
    QFETCH(QSize, expected);
    const Run run = runTav4(
        m_folder->path(),
        QStringList { "design", "transformer", "--png", "p.png", "--svg", "p.svg" } + size);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QCOMPARE(pngSize(fileBytes(m_folder->filePath("p.png"))), expected);
    const QByteArray svg = fileBytes(m_folder->filePath("p.svg"));
    QVERIFY(svg.startsWith("<?xml"));
    // The SVG is checked as text: the row with 640x400 must contain viewBox="0 0 640 400", the
    // same size as the PNG of that run.
    QVERIFY(svg.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"")
                             .arg(expected.width())
                             .arg(expected.height())
                             .toLatin1()));
    QVERIFY(svg.contains("Mode") == false); // the caption is the window's, not the drawing's
    QVERIFY(svg.contains("V2:"));
}

void TestExportCli::failures_data()
{
    // Every row names its output n.cir, whatever the format, so that failures() can check one path
    // for all of them.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    // clang-format off
    QTest::newRow("k12 outside 0..1") << QStringList { "design", "transformer", "--k", "3", "--l", "2", "--netlist", "n.cir" }
        << "" << 1 << QByteArray("tav4 design: n.cir: No netlist: the coupling coefficient k12 must lie between 0 and 1.\n");
    QTest::newRow("directory in the way") << QStringList { "design", "lowpass", "--csv", "n.cir" }
        << "directory" << 1 << QByteArray("tav4 design: n.cir: Is a directory.\n");
    QTest::newRow("missing folder") << QStringList { "design", "lowpass", "--png", "no/n.cir" }
        << "" << 1 << QByteArray("tav4 design: no/n.cir: No such file or directory.\n");
    QTest::newRow("paint fault: all traces zero") << QStringList { "design", "lowpass", "--v1", "0", "--svg", "n.cir" }
        << "" << 1 << QByteArray("tav4 design: n.cir: Floating point division by zero.\n");
    // The design itself is refused here, so the status is 3 and the message names no output file.
    QTest::newRow("refused pair: no export") << QStringList { "design", "lowpass", "--l", "3", "--netlist", "n.cir" }
        << "" << 3 << QByteArray("The difference between the multipliers must be odd\n");
    // clang-format on
}

void TestExportCli::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, situation);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    if (situation == "directory")
        QVERIFY(QDir(m_folder->path()).mkdir("n.cir"));
    const Run run = runTav4(m_folder->path(), arguments);
    QCOMPARE(run.err, err);
    QCOMPARE(run.status, status);
    // Together the two checks say that a directory in the way is still a directory, and that in
    // the other rows no file, not even a partial one, was left.
    QCOMPARE(QFileInfo(m_folder->filePath("n.cir")).isDir(), situation == "directory");
    QCOMPARE(QFileInfo::exists(m_folder->filePath("n.cir")), situation == "directory");
}

// A write that fails as on a full disk (the child's files may not grow beyond 200 bytes):
// the earlier file stays as it was and no temporary file is left.
void TestExportCli::fullDiskKeepsEarlierFile()
{
    const QString path = m_folder->filePath("w.csv");
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier\n");
    earlier.close();

    // The default action of SIGXFSZ would kill the child at the limit. An ignored signal stays
    // ignored across fork and exec, so the child's write fails with an error it can report.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered; with the hard limit untouched, the old value can be set
    // again without privileges. The child inherits the limit.
    rlimit limit = old;
    limit.rlim_cur = 200;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
    // Without --no-value-file the value file would appear in the folder listing below.
    const Run run
        = runTav4(m_folder->path(), { "design", "lowpass", "--no-value-file", "--csv", "w.csv" });
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QByteArray("tav4 design: w.csv: File too large.\n"));
    QCOMPARE(fileBytes(path), QByteArray("earlier\n"));
    // QDir::Hidden makes a leftover temporary file show up even if its name starts with a dot.
    QCOMPARE(
        QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { "w.csv" });
}

void TestExportCli::misuse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("err");
    // clang-format off
    QTest::newRow("--control without --netlist") << QStringList { "design", "lowpass", "--control" }
        << QByteArray("tav4: --control requires --netlist\n");
    QTest::newRow("--size without a picture") << QStringList { "design", "lowpass", "--size", "10x10" }
        << QByteArray("tav4: --size: needs --svg or --png\n");
    QTest::newRow("--size not WxH") << QStringList { "design", "lowpass", "--png", "p.png", "--size", "10*10" }
        << QByteArray("tav4: --size: \"10*10\" is no size WxH of 1 to 16384 pixels each\n");
    QTest::newRow("--size too large") << QStringList { "design", "lowpass", "--png", "p.png", "--size", "20000x10" }
        << QByteArray("tav4: --size: \"20000x10\" is no size WxH of 1 to 16384 pixels each\n");
    QTest::newRow("--samples 0") << QStringList { "design", "lowpass", "--csv", "w.csv", "--samples", "0" }
        << QByteArray("tav4: --samples: Value 0 not in range 1 to 1000000\n");
    QTest::newRow("--csv without FILE") << QStringList { "design", "lowpass", "--csv" }
        << QByteArray("tav4: --csv: needs a FILE outside a batch\n");
    // There is no rows.csv in the folder, yet the message is about --png: the options are judged
    // before the batch file is opened.
    QTest::newRow("--png in a batch") << QStringList { "design", "--batch", "rows.csv", "--png", "p.png" }
        << QByteArray("tav4: --batch excludes --png\n");
    // clang-format on
}

void TestExportCli::misuse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, err);
    const Run run = runTav4(m_folder->path(), arguments);
    QCOMPARE(run.status, 2);
    // Only the beginning is compared, as more text may follow the message.
    QVERIFY2(run.err.startsWith(err), run.err.constData());
    // The empty folder shows that neither an export nor a value file was written.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

QTEST_GUILESS_MAIN(TestExportCli)
#include "tst_exportcli.moc"
