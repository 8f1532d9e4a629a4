// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 parts, run in the process: the efficiency with chosen parts, the analyses as text and
// JSON, and every refused input with its message and exit status.
#include "clirun.h"
#include "designedrealnetwork.h"
#include "efficiency.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

// Runs the parts subcommand in the process and holds its output against two kinds of expectation:
// figures computed here through the core, and literal text. runParts puts the subcommand name in
// front of a row's arguments and returns the exit status with both output streams. The --with test
// rebuilds the same network through designedNetwork and transferEfficiency, while the analyses are
// pinned by fixed lines, by JSON fields and by comparing two runs. The refusal rows carry their
// whole expected message, so a change of wording in the program has to be repeated here.
CliRun runParts(const QStringList &arguments)
{
    return runCli(utf8Arguments(QStringList { u"parts"_s } + arguments));
}

} // namespace

// Qt Test runs each slot named with _data before its namesake, then calls the namesake once per
// row. Q_OBJECT in a .cpp file is why the .moc file is included at the end.
class TestPartsCommand : public QObject
{
    Q_OBJECT

private slots:
    void withParts_data();
    void withParts();
    void analysesText();
    void analysesJsonReproducible();
    void refused_data();
    void refused();
};

void TestPartsCommand::withParts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("changes"); // NAME=VALUE in plain numbers, for the core
    // clang-format off
    QTest::newRow("low-pass C2 390p L1 15.5m") << QStringList { "lowpass", "--with", "C2=390p", "--with", "L1=15.5m", "--json" } << int(DesignKind::LowPass) << "C2=390e-12 L1=15.5e-3";
    QTest::newRow("transformer k12 0.59")      << QStringList { "transformer", "--json", "--with", "k12=0.59" } << int(DesignKind::Transformer) << "k12=0.59";
    QTest::newRow("symmetrical C3 510p")       << QStringList { "symmetrical", "--with", "C3=510p", "--json" } << int(DesignKind::Symmetrical) << "C3=510e-12";
    // clang-format on
}

// --with: the efficiency and its time of the designed network with those elements replaced.
void TestPartsCommand::withParts()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    QFETCH(QString, changes);
    const CliRun run = runParts(arguments);
    QCOMPARE(run.status, 0);
    QCOMPARE(QString::fromUtf8(run.err), QString());
    const nlohmann::json document = nlohmann::json::parse(run.out.toStdString());

    // Energy starts in C1 with multipliers 1 and 2, to match a command line that names neither a
    // mode nor a pair.
    RealNetwork network = designedNetwork(DesignKind(kind), false, 1, 2);
    for (const QString &change : changes.split(' ')) {
        const QStringList parts = change.split('=');
        // The name lookup is dereferenced unchecked, so a row must use a known element name.
        // "C2=390e-12" splits into the name C2 and the value 3.9e-10.
        network.value(*elementFromName(parts[0].toStdString())) = parts[1].toDouble();
    }
    const TransferEfficiency expected = transferEfficiency(network);
    QCOMPARE(document["efficiency"].get<double>(), expected.efficiency);
    QCOMPARE(document["time_s"].get<double>(), expected.time);
    // Strictly below 1 shows that the replaced parts really detune the network; a row whose change
    // had no effect on the transfer would not exercise --with.
    QVERIFY(expected.efficiency < 1);
}

void TestPartsCommand::analysesText()
{
    // No --seed is given, so the "seed 1" in the Monte Carlo heading below also pins the default.
    const CliRun run = runParts({ "lowpass", "--samples", "1000", "--series", "E12" });
    QCOMPARE(run.status, 0);
    const QStringList lines = QString::fromUtf8(run.out).split('\n');
    const QStringList head = {
        "Real parts of the low-pass design, energy in C1",
        "  C1 = 1.00000 nF",
        "  L1 = 15.8625 mH",
        "  L2 = 28.2000 mH",
        "  C2 = 360.000 pF",
        "Energy transfer time: 15.8269 \u00b5s",
        "",
        "Sensitivity, each element alone:",
        "  Element  Change  Efficiency        Time",
        "  C1        -10 %   99.2322 %  15.4048 \u00b5s",
    };
    // Just the start and the end of the output are compared in full. The lines between them, with
    // the Monte Carlo figures, may change without failing here, apart from the heading looked up
    // next.
    QCOMPARE(lines.mid(0, head.size()), head);
    QVERIFY(lines.contains("Monte Carlo, 1000 samples, uniform, seed 1:"));
    const QStringList tail = {
        "Standard values (E12):",
        "  Element      Design   Lower   Upper  Chosen",
        "  C2       360.000 pF  330 pF  390 pF  330 pF",
        "  L1       15.8625 mH   15 mH   18 mH   15 mH",
        "  best of 4 combinations: 99.7112 % at 15.3443 \u00b5s",
        "  L1 retuned to 14.9201 mH: 99.7130 % at 15.3311 \u00b5s",
        "",
    };
    // Counted from the end, so the length of the middle does not matter; the last empty string
    // comes from the newline that closes the output. The 4 combinations are the lower and upper
    // value of C2 times those of L1. Retuning L1 from the chosen 15 mH to 14.9201 mH then lifts
    // 99.7112 % to 99.7130 %.
    QCOMPARE(lines.mid(lines.size() - tail.size()), tail);
}

// The same seed gives the same figures on one thread and on all.
void TestPartsCommand::analysesJsonReproducible()
{
    // One tolerance is written bare and one with a percent sign; both mean percent, giving 0.02
    // and 0.01 below. C3 is left out to show the default of 0.05.
    const QStringList arguments { "asymmetrical", "--json", "--samples",      "2000",
                                  "--seed",       "42",     "--tol",          "C2=2",
                                  "--tol",        "L1=1%",  "--distribution", "normal" };
    const CliRun one = runParts(arguments + QStringList { "--threads", "1" });
    const CliRun all = runParts(arguments);
    QCOMPARE(one.status, 0);
    // The whole JSON text is compared, so the number of threads must not show up in it, neither in
    // a figure nor in an echoed setting.
    QCOMPARE(all.out, one.out);
    const nlohmann::json document = nlohmann::json::parse(one.out.toStdString());
    QCOMPARE(document["tolerances"]["C2"].get<double>(), 0.02);
    QCOMPARE(document["tolerances"]["L1"].get<double>(), 0.01);
    QCOMPARE(document["tolerances"]["C3"].get<double>(), 0.05);
    QCOMPARE(document["monte_carlo"]["samples"].get<int>(), 2000);
    QCOMPARE(document["monte_carlo"]["distribution"].get<std::string>(), "normal");
    // Five elements with eight entries each. The worst case below has 2^5 = 32 corners, as each of
    // the five sits at one end of its tolerance or the other.
    QCOMPARE(document["sensitivity"].size(), size_t(5 * 8));
    QCOMPARE(document["worst_case"]["corners"].get<int>(), 32);
    QCOMPARE(document["standard_values"]["series"].get<std::string>(), "E24");
    QCOMPARE(document["standard_values"]["elements"].size(), size_t(3));
    const nlohmann::json &c2 = document["standard_values"]["elements"]["C2"];
    QCOMPARE(c2["design_value"].get<double>(), 720e-12);
    // E24 has 680 pF and 750 pF around the design's 720 pF; the upper one is expected to win here.
    QCOMPARE(c2["chosen_value"].get<double>(), c2["upper_value"].get<double>());
    const double median = document["monte_carlo"]["median_efficiency"].get<double>();
    // A range and not a figure: the median comes from random samples, and this check should hold
    // for another seed or generator too.
    QVERIFY(median > 0.99 && median < 1);
}

void TestPartsCommand::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The rows use 2 for unusable input, 1 for a calculation that faults and 3 for a pair of
    // multipliers that gives no design.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("negative tolerance")   << QStringList { "lowpass", "--tol", "C1=-1" } << 2 << "tav4 parts: The tolerance of C1 must lie between 0 and 50 %\n";
    QTest::newRow("absurd tolerance")     << QStringList { "lowpass", "--tol", "L2=80%" } << 2 << "tav4 parts: The tolerance of L2 must lie between 0 and 50 %\n";
    // The tolerance is within the general limits, but for multipliers 1 and 20 the coupling is
    // (400 - 1) / (400 + 1) = 0.995, and 1 % more makes 1.005.
    QTest::newRow("k12 tolerance past 1") << QStringList { "transformer", "--l", "20", "--tol", "k12=1" } << 2 << "tav4 parts: The tolerance of k12 takes the coupling to 1 or beyond\n";
    // Positions count from 1. The echoed text is indented by four spaces, so the caret for
    // position 2 stands after five.
    QTest::newRow("tolerance no number")  << QStringList { "lowpass", "--tol", "C1=5 %" } << 2 << "tav4 parts: --tol C1 \"5 %\": unusable character ' ' at position 2; write a percentage as 5 or 5%\n    5 %\n     ^\n";
    QTest::newRow("tolerance no name")    << QStringList { "lowpass", "--tol", "5" } << 2 << "tav4 parts: --tol \"5\": NAME=VALUE with NAME one of C1 L1 L2 C2 C3 k12\n";
    QTest::newRow("zero samples")         << QStringList { "lowpass", "--samples", "0" } << 2 << "tav4 parts: The number of samples must be at least 1\n";
    // Unlike the zero above, which reads as a whole number and is refused afterwards by the rule
    // on samples, a minus sign already fails the reading of the option.
    QTest::newRow("negative samples")     << QStringList { "lowpass", "--samples", "-5" } << 2 << "tav4 parts: --samples \"-5\": a whole number from 0 is expected, such as 3\n";
    QTest::newRow("unknown series")       << QStringList { "lowpass", "--series", "E192" } << 2 << "tav4 parts: --series \"E192\": the series are E6, E12, E24, E48 and E96\n";
    QTest::newRow("element not there")    << QStringList { "transformer", "--with", "C3=1n" } << 2 << "tav4 parts: --with \"C3=1n\": the transformer-coupled network has no C3\n";
    QTest::newRow("value not positive")   << QStringList { "lowpass", "--with", "C2=0" } << 2 << "tav4 parts: The value of C2 must be positive\n";
    QTest::newRow("design faults")        << QStringList { "lowpass", "--L2", "0" } << 1 << "tav4 parts: Floating point division by zero.\n";
    // The escape byte must come back as '?', so that echoed input cannot send control sequences to
    // a terminal. One byte becomes one character, which keeps the caret in place.
    QTest::newRow("escape in an input")   << QStringList { "lowpass", "--L2", "1\x1b[31mX" } << 2 << "tav4 parts: --L2 \"1?[31mX\": unusable character '?' at position 2; write an inductance as 28.2mH, 28.2m or 0.0282\n    1?[31mX\n     ^\n";
    QTest::newRow("escape in a series")   << QStringList { "lowpass", "--series", "E\x1b[2J" } << 2 << "tav4 parts: --series \"E?[2J\": the series are E6, E12, E24, E48 and E96\n";
    QTest::newRow("pair refused")         << QStringList { "lowpass", "--l", "3" } << 3 << "tav4 parts: The difference between the multipliers must be odd\n";
    // clang-format on
}

// Refused input prints its message on standard error and nothing on standard output.
void TestPartsCommand::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    const CliRun run = runParts(arguments);
    QCOMPARE(run.status, status);
    // The complete text is compared, including the final newline and any caret lines, so extra
    // output on standard error fails as well.
    QCOMPARE(QString::fromUtf8(run.err), message);
    QCOMPARE(QString::fromUtf8(run.out), QString());
}

QTEST_GUILESS_MAIN(TestPartsCommand)
#include "tst_partscommand.moc"
