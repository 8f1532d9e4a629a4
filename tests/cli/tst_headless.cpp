// SPDX-License-Identifier: GPL-3.0-or-later
// The tav4 binary with arguments: it runs with no display variables and no platform plugin
// forced, loads no plugin, and answers with the exit statuses and the streams of the command
// line. Without DISPLAY and WAYLAND_DISPLAY an application object could not start at all.
#include "expectedreports.h"
#include "processrun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = ProcessRun;

// Runs tav4 in `folder`; QT_DEBUG_PLUGINS makes any plugin that Qt loads say so on stderr.
Run runTav4(const QString &folder, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
    return runProcess(QStringLiteral(TAV4_BINARY), folder, arguments, environment);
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
    QTest::newRow("version")       << QStringList { "--version" } << 0 << QByteArray("tav4 1.0.0\n") << QByteArray() << false;
    QTest::newRow("help")          << QStringList { "--help" } << 0 << QByteArray("Usage: tav4 [OPTIONS] [SUBCOMMAND]\n   or: tav4 FILE.tav4\n\n") << QByteArray() << false;
    QTest::newRow("design help")   << QStringList { "design", "--help" } << 0 << QByteArray("M is mega (1e6), not milli") << QByteArray() << false;
    QTest::newRow("Qt -geometry")  << QStringList { "-geometry", "300x200+10+10" } << 2 << QByteArray() << usage << false;
    QTest::newRow("Qt -reverse")   << QStringList { "-reverse" } << 2 << QByteArray() << usage << false;
    QTest::newRow("Qt -qwindowtitle") << QStringList { "-qwindowtitle", "x" } << 2 << QByteArray() << usage << false;
    QTest::newRow("unknown option") << QStringList { "--bogus" } << 2 << QByteArray() << usage << false;
    QTest::newRow("unknown design") << QStringList { "design", "bandpass" } << 2 << QByteArray()
        << QByteArray("Usage: tav4 design [OPTIONS] [DESIGN]\nTry 'tav4 design --help'") << false;
    QTest::newRow("no design")     << QStringList { "design" } << 2 << QByteArray() << QByteArray("tav4: DESIGN is required\n") << false;
    QTest::newRow("unusable number") << QStringList { "design", "lowpass", "--C1", "1,5" } << 2 << QByteArray()
        << QByteArray("tav4 design: --C1 \"1,5\": unusable character ',' at position 2\n    1,5\n     ^\n") << false;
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

QTEST_GUILESS_MAIN(TestHeadless)
#include "tst_headless.moc"
