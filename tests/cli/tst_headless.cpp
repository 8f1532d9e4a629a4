// SPDX-License-Identifier: GPL-3.0-or-later
// The tav4 binary with arguments: it runs with no display variables and no platform plugin
// forced, loads no plugin, and answers with the exit statuses and the streams of the command
// line. Without DISPLAY and WAYLAND_DISPLAY an application object could not start at all. A
// subcommand maps no Qt library; only a picture opens the library with the paint code, and
// without a subcommand the command becomes the window program.
#include "expectedreports.h"
#include "processrun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

using Run = ProcessRun;

// Runs tav4 in `folder`; QT_DEBUG_PLUGINS makes any plugin that Qt loads say so on stderr.
Run runTav4(const QString &folder, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
    return runProcess(QStringLiteral(TAV4_BINARY), folder, arguments, environment);
}

// The libraries the dynamic loader starts in a run of tav4, from its LD_DEBUG=libs trace.
QStringList loadedLibraries(const QString &folder, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    const Run run = runProcess(QStringLiteral(TAV4_BINARY), folder, arguments, environment);
    if (run.status != 0)
        return { QStringLiteral("exit status %1: %2").arg(run.status).arg(run.err) };
    QStringList libraries;
    for (const QByteArray &line : run.err.split('\n')) {
        const qsizetype at = line.indexOf("calling init: ");
        if (at >= 0)
            libraries << QFileInfo(QString::fromLocal8Bit(line.mid(at + 14))).fileName();
    }
    return libraries;
}

// The executable and the arguments of process `pid` once it has replaced itself with another
// program than `before` and that program's arguments are in place; empty when it ended or
// did not within 20 s.
struct Replaced
{
    QString executable;
    QByteArray arguments; // each ended by a NUL
};

Replaced replacedProcess(qint64 pid, const QString &before)
{
    const QString link = QStringLiteral("/proc/%1/exe").arg(pid);
    for (QDeadlineTimer deadline(20000); !deadline.hasExpired(); QThread::msleep(10)) {
        Replaced replaced { QFileInfo(link).symLinkTarget(), {} };
        if (replaced.executable.isEmpty())
            return {};
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (replaced.executable != before && cmdline.open(QIODevice::ReadOnly)) {
            replaced.arguments = cmdline.readAll();
            if (!replaced.arguments.isEmpty())
                return replaced;
        }
    }
    return {};
}

QByteArray utf8Lines(const QList<QByteArray> &latin1Lines)
{
    QByteArray text;
    for (const QByteArray &line : latin1Lines)
        text += QString::fromLatin1(line).toUtf8() + '\n';
    return text;
}

} // namespace

class TestHeadless : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void noDisplay();
    void defaultLowPass();
    void statuses_data();
    void statuses();
    void toolkitOnlyForPictures_data();
    void toolkitOnlyForPictures();
    void windowsFromTheSameCommand_data();
    void windowsFromTheSameCommand();
    void helpersMissing_data();
    void helpersMissing();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestHeadless::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestHeadless::noDisplay()
{
    QVERIFY(qEnvironmentVariableIsEmpty("DISPLAY"));
    QVERIFY(qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
    QVERIFY(qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"));
}

void TestHeadless::defaultLowPass()
{
    const Run run
        = runTav4(m_folder->path(), { QStringLiteral("design"), QStringLiteral("lowpass") });
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QByteArray()); // no plugin loaded, no message
    QCOMPARE(run.out, utf8Lines(expected::defaultLowPassReport));
    QVERIFY(run.out.contains("28200.0000 \xC2\xB5H")); // the micro sign in UTF-8
    QFile file(m_folder->filePath(QStringLiteral("vond4.val")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected::defaultLowPassValueFile);
}

void TestHeadless::statuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out"); // a part of standard output; empty: none at all
    QTest::addColumn<QByteArray>("err"); // a part of standard error; empty: none at all
    QTest::addColumn<bool>("valueFile");
    // The usage names both forms: the subcommands and the design file that opens the windows.
    const QByteArray usage
        = "Usage: tav4 [OPTIONS] [SUBCOMMAND]\n   or: tav4 FILE.tav4\nTry 'tav4 --help'";
    // clang-format off
    QTest::newRow("version")       << QStringList { "--version" } << 0 << QByteArray("tav4 2.0.0\nArithmetic: 80-bit extended precision (64-bit significand)\n") << QByteArray() << false;
    QTest::newRow("help")          << QStringList { "--help" } << 0 << QByteArray("Usage: tav4 [OPTIONS] [SUBCOMMAND]\n   or: tav4 FILE.tav4\n\n") << QByteArray() << false;
    QTest::newRow("design help")   << QStringList { "design", "--help" } << 0 << QByteArray("M is mega (1e6), not milli") << QByteArray() << false;
    QTest::newRow("Qt -geometry")  << QStringList { "-geometry", "300x200+10+10" } << 2 << QByteArray() << usage << false;
    QTest::newRow("Qt -reverse")   << QStringList { "-reverse" } << 2 << QByteArray() << usage << false;
    QTest::newRow("Qt -qwindowtitle") << QStringList { "-qwindowtitle", "x" } << 2 << QByteArray() << usage << false;
    QTest::newRow("unknown option") << QStringList { "--bogus" } << 2 << QByteArray() << usage << false;
    QTest::newRow("unknown design") << QStringList { "design", "bandpass" } << 2 << QByteArray()
        << QByteArray("Usage: tav4 design [OPTIONS] [DESIGN] [SUBCOMMAND]\nTry 'tav4 design --help'") << false;
    QTest::newRow("no design")     << QStringList { "design" } << 2 << QByteArray() << QByteArray("tav4: DESIGN is required\n") << false;
    QTest::newRow("unusable number") << QStringList { "design", "lowpass", "--C1", "1,5" } << 2 << QByteArray()
        << QByteArray("tav4 design: --C1 \"1,5\": unusable character ',' at position 2; write a capacitance as 20nF, 20n or 2e-8\n    1,5\n     ^\n") << false;
    QTest::newRow("refused pair")  << QStringList { "design", "lowpass", "--l", "3" } << 3 << QByteArray()
        << QByteArray("The difference between the multipliers must be odd\n") << false;
    QTest::newRow("fault")         << QStringList { "design", "lowpass", "--L2", "0" } << 1
        << QByteArray("L1 normalized =     0.225000000\n") << QByteArray("Floating point division by zero.\n") << false;
    QTest::newRow("prefixed inputs") << QStringList { "design", "lowpass", "--L2", "28.2m", "--C1", "1n" } << 0
        << QByteArray("Values saved as vond4.val\n") << QByteArray() << true;
    // clang-format on
}

void TestHeadless::statuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(bool, valueFile);
    const Run run = runTav4(m_folder->path(), arguments);
    QCOMPARE(run.status, status);
    if (out.isEmpty())
        QCOMPARE(run.out, QByteArray());
    else
        QVERIFY2(run.out.contains(out), run.out.constData());
    if (err.isEmpty())
        QCOMPARE(run.err, QByteArray());
    else
        QVERIFY2(run.err.contains(err), run.err.constData());
    QCOMPARE(QDir(m_folder->path()).exists(QStringLiteral("vond4.val")), valueFile);
}

void TestHeadless::toolkitOnlyForPictures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("toolkit");
    // clang-format off
    QTest::newRow("design lowpass")      << QStringList { "design", "lowpass" } << false;
    QTest::newRow("design --json --csv") << QStringList { "design", "transformer", "--json", "--csv", "t.csv", "--netlist", "t.cir" } << false;
    QTest::newRow("modes")               << QStringList { "modes", "lowpass", "--max-l", "4" } << false;
    QTest::newRow("--help")              << QStringList { "--help" } << false;
    QTest::newRow("design --png")        << QStringList { "design", "lowpass", "--png", "p.png" } << true;
    QTest::newRow("design --svg")        << QStringList { "design", "lowpass", "--svg", "p.svg" } << true;
    // clang-format on
}

void TestHeadless::toolkitOnlyForPictures()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, toolkit);
    const QStringList libraries = loadedLibraries(m_folder->path(), arguments);
    // The trace names the C++ library, so a list without Qt means that Qt was not loaded.
    QVERIFY2(libraries.contains(QStringLiteral("libstdc++.so.6")), qPrintable(libraries.join(' ')));
    const QStringList qt = libraries.filter(QStringLiteral("libQt6"));
    if (toolkit) {
        QVERIFY2(qt.contains(QStringLiteral("libQt6Gui.so.6")), qPrintable(libraries.join(' ')));
        QVERIFY2(!qt.contains(QStringLiteral("libQt6Widgets.so.6")), qPrintable(qt.join(' ')));
    } else {
        QVERIFY2(qt.isEmpty(), qPrintable(qt.join(' ')));
    }
}

void TestHeadless::windowsFromTheSameCommand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList();
    QTest::newRow("a design file") << QStringList { "coil.tav4" };
}

// Without a subcommand tav4 replaces itself with the window program beside it (in the build
// tree; ../libexec/tav4 when installed) with the same arguments; it runs until it is ended.
void TestHeadless::windowsFromTheSameCommand()
{
    QFETCH(QStringList, arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess tav4;
    tav4.setProcessEnvironment(environment);
    tav4.setWorkingDirectory(m_folder->path());
    tav4.start(QStringLiteral(TAV4_BINARY), arguments);
    QVERIFY(tav4.waitForStarted());
    const QString command = QFileInfo(QStringLiteral(TAV4_BINARY)).canonicalFilePath();
    const Replaced windows = replacedProcess(tav4.processId(), command);
    tav4.kill();
    tav4.waitForFinished();
    QCOMPARE(windows.executable, QFileInfo(command).dir().filePath(QStringLiteral("tav4-windows")));
    QByteArray expected = QByteArray(TAV4_BINARY) + '\0';
    for (const QString &argument : arguments)
        expected += argument.toUtf8() + '\0';
    QCOMPARE(windows.arguments, expected);
}

void TestHeadless::helpersMissing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("err");
    // clang-format off
    QTest::newRow("a picture") << QStringList { "design", "lowpass", "--no-value-file", "--png", "p.png" }
        << QByteArray("tav4 design: p.png: cannot open the picture library: %1/libexec/tav4/tav4-pictures.so: ");
    QTest::newRow("the windows") << QStringList()
        << QByteArray("tav4: cannot start the windows: %1/libexec/tav4/tav4-windows: No such file or directory\n");
    // clang-format on
}

// A copy of the command alone, without the window program and the picture library beside it
// or in ../libexec/tav4, says which file it lacks and fails; a subcommand still runs.
void TestHeadless::helpersMissing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, err);
    const QString alone = m_folder->filePath(QStringLiteral("bin/tav4"));
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("bin")));
    QVERIFY(QFile::copy(QStringLiteral(TAV4_BINARY), alone));
    const Run run = runProcess(alone, m_folder->path(), arguments);
    QCOMPARE(run.status, 1);
    const QString folder = QFileInfo(m_folder->path()).canonicalFilePath(); // as /proc/self/exe
    QVERIFY2(run.err.startsWith(QString::fromLatin1(err).arg(folder).toUtf8()),
             run.err.constData());
    QVERIFY(!QFile::exists(m_folder->filePath(QStringLiteral("p.png"))));
    QCOMPARE(runProcess(alone, m_folder->path(), { "design", "lowpass" }).status, 0);
}

QTEST_GUILESS_MAIN(TestHeadless)
#include "tst_headless.moc"
