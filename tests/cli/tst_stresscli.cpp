// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 stress, run in the process: the table of the default design, the JSON against the
// core, the banks, and every refused input with its message and exit status.
#include "bankplan.h"
#include "clirun.h"
#include "designedrealnetwork.h"
#include "elementstress.h"
#include "lossystress.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

// Runs the stress subcommand in the process and compares its table, JSON, capacitor banks and loss
// figures with literal text or with the core called directly. Each comparison builds the design
// state by hand with the values the command line implies, then passes it to designStress,
// lossyDesignStress or planBanks; arguments and hand-written settings must therefore be changed
// together. Two row tables surround the limits: one holds refused input with its message and
// status, the other holds values at the limits that must still run. Both rely on the default
// low-pass design, whose transfer time and peak values fix the numbers in their rows.
CliRun runStress(const QStringList &arguments)
{
    return runCli(utf8Arguments(QStringList { u"stress"_s } + arguments));
}

} // namespace

// The slots share no fixture or member data: each runs the command afresh, so they can be run
// alone or in another order.
class TestStressCli : public QObject
{
    Q_OBJECT

private slots:
    void defaultTable();
    void json_data();
    void json();
    void banks();
    void losses();
    void refused_data();
    void refused();
    void acceptedAtTheLimits_data();
    void acceptedAtTheLimits();
};

// The default low-pass design from 5 kV: C1 holds 12.5 mJ, the gain 5/3 puts 8.333 kV on C2.
void TestStressCli::defaultTable()
{
    // Without --bps there is no repetition rate, so the table has no rms column.
    const CliRun run = runStress({ "lowpass" });
    QCOMPARE(run.status, 0);
    QCOMPARE(QString::fromUtf8(run.err), QString());
    // The columns can be checked against each other when a figure changes. For C1, i / C = 1.358 A
    // / 1 nF = 1.358 kV/µs; for L1, v / L = 5 kV / 15.86 mH = 315.2 mA/µs, and L i^2 / 2 with
    // 1.031 A gives its 8.438 mJ to rounding.
    const QStringList expected {
        "Stress of the low-pass design, energy in C1, v1 = 5.000 kV",
        "One bang: 15.83 µs, initial energy 12.50 mJ",
        "",
        "Element     Value  |v| peak  |i| peak      |dv/dt|      |di/dt|    Charge    Energy",
        "C1       1.000 nF  5.000 kV   1.358 A  1.358 kV/µs  492.5 mA/µs  10.63 µC  12.50 mJ",
        "L1       15.86 mH  5.000 kV   1.031 A  1.358 kV/µs  315.2 mA/µs  8.000 µC  8.438 mJ",
        "L2       28.20 mH  8.333 kV  814.6 mA  2.883 kV/µs  295.5 mA/µs  6.375 µC  9.356 mJ",
        "C2       360.0 pF  8.333 kV  814.6 mA  2.263 kV/µs  295.5 mA/µs  6.375 µC  12.50 mJ",
    };
    // The list is compared as a whole, so an added line, or a column that grows wider, fails too.
    QCOMPARE(run.outLines(), expected);
}

void TestStressCli::json_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");
    // Must agree with --mode in the arguments, since it selects both the starting element and the
    // multipliers of the expected design.
    QTest::addColumn<bool>("energyInL1");
    // clang-format off
    QTest::newRow("low-pass")              << QStringList { "lowpass" } << int(DesignKind::LowPass) << false;
    // A row with a rate must end in the value of --bps, because json() takes the rate from the
    // last argument.
    QTest::newRow("symmetrical, C3")       << QStringList { "symmetrical", "--bps", "50" } << int(DesignKind::Symmetrical) << false;
    QTest::newRow("transformer from L1")   << QStringList { "transformer", "--mode", "l1", "--l", "3", "--bps", "1k" } << int(DesignKind::Transformer) << true;
    // clang-format on
}

// Every element with the fields, each the core's figure for the same design.
void TestStressCli::json()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    QFETCH(bool, energyInL1);
    // --json is added to the run alone and not to the fetched list, which keeps the rate last
    // there.
    const CliRun run = runStress(arguments + QStringList { "--json" });
    QCOMPARE(run.status, 0);
    const nlohmann::json document = nlohmann::json::parse(run.out.toStdString());
    // The pair is 1 and 2 with the energy in C1, 1 and 3 with it in L1. The latter matches the
    // "--l 3" of the transformer row; with the energy in C1 the low-pass design refuses that same
    // pair further down.
    const DesignState state = designedState(DesignKind(kind), energyInL1, 1, energyInL1 ? 3 : 2);
    const bool withRate = arguments.contains("--bps");
    StressSettings settings;
    if (withRate)
        settings.bps = arguments.last().replace("k", "e3").toDouble();
    const StressResult expected = designStress(DesignKind(kind), state, settings);
    // The loop below looks up the core's elements by name, so this count is what catches a surplus
    // element in the JSON.
    QCOMPARE(document["elements"].size(), expected.elements.size());
    for (const ElementStress &s : expected.elements) {
        const nlohmann::json &e = document["elements"][elementName(s.element)];
        QCOMPARE(e["v_peak_V"]["value"].get<double>(), s.vPeak);
        QCOMPARE(e["v_peak_V"]["t_s"].get<double>(), s.vPeakTime);
        QCOMPARE(e["i_peak_A"]["value"].get<double>(), s.iPeak);
        QCOMPARE(e["i_peak_A"]["t_s"].get<double>(), s.iPeakTime);
        QCOMPARE(e["dvdt_max_V_per_s"].get<double>(), s.dvdtMax);
        QCOMPARE(e["didt_max_A_per_s"].get<double>(), s.didtMax);
        QCOMPARE(e["charge_C"].get<double>(), s.charge);
        QCOMPARE(e["energy_J"].get<double>(), s.energy);
        // The rms current needs a rate, so without one the key must be absent and not zero or
        // null. The core's optional is read under the same condition.
        QCOMPARE(e.contains("i_rms_A"), withRate);
        if (withRate)
            QCOMPARE(e["i_rms_A"].get<double>(), *s.iRms);
    }
    QCOMPARE(document.contains("mmc"), false);
}

// --mmc: the banks of C1 (and C2, C3 of the capacitive designs) as the core plans them.
void TestStressCli::banks()
{
    // The ratings are in the units of the command line, while the expected plan below takes SI
    // numbers and fractions: df=0.1% is 0.001, dvdt=200M is 200e6 V/s, and a margin of 20 is 0.2.
    const CliRun run
        = runStress({ "asymmetrical", "--bps", "10", "--mmc",
                      "C=1n,V=2k,Ipk=300,Irms=10,df=0.1%,dvdt=200M", "--margin", "20", "--json" });
    QCOMPARE(run.status, 0);
    const nlohmann::json mmc = nlohmann::json::parse(run.out.toStdString())["mmc"];
    const DesignState state = designedState(DesignKind::Asymmetrical, false, 1, 2);
    const StressResult stress = designStress(DesignKind::Asymmetrical, state, { 10.0L, {} });
    BankRequirements requirements;
    requirements.margin = 0.2L;
    // The capacitor's ratings go in by position. The empty one is the series resistance, left out
    // because the dissipation factor is given, and the two exclude each other.
    const BankPlan plan = planBanks(DesignKind::Asymmetrical, state, stress,
                                    { 1e-9L, 2000, 300, 10, {}, 0.001L, 200e6L }, requirements);
    // The asymmetrical design has the three capacitors C1, C2 and C3. The literal count also keeps
    // the loop from passing on an empty plan.
    QCOMPARE(mmc["banks"].size(), size_t(3));
    for (const CapacitorBank &b : plan.banks) {
        const nlohmann::json &j = mmc["banks"][elementName(b.element)];
        QCOMPARE(j["series"].get<int>(), b.series);
        QCOMPARE(j["parallel"].get<int>(), b.parallel);
        QCOMPARE(j["capacitance_F"].get<double>(), b.capacitance);
        QCOMPARE(j["peak_voltage_per_capacitor_V"]["value"].get<double>(), b.voltagePerCapacitor);
        // Parallel strings share the current at each instant, so a single capacitor peaks when its
        // whole element does. The expected time therefore comes from the stress and not from the
        // plan.
        QCOMPARE(j["peak_current_per_capacitor_A"]["t_s"].get<double>(),
                 findStress(stress, b.element)->iPeakTime);
        QCOMPARE(j["heating_per_capacitor_W"].get<double>(), b.heatingPerCapacitor);
        QCOMPARE(j["deciding_limit"]["series"].get<std::string>(),
                 std::string(bankLimitName(b.seriesLimit)));
    }
    QCOMPARE(mmc["efficiency"].get<double>(), plan.efficiency);
}

// The loss options: the lossy stress of the core, each coil's resistance and dissipated
// energy, the load's energy, and the power of each at the rate.
void TestStressCli::losses()
{
    // L1 gets its loss as a quality factor and L2 as a resistance, so both ways of stating a
    // coil's loss are covered in one run.
    const CliRun run = runStress({ "symmetrical", "--Q1", "40", "--R2", "25", "--rload", "1M",
                                   "--streamer", "3p", "--bps", "200", "--json" });
    QCOMPARE(run.status, 0);
    const nlohmann::json document = nlohmann::json::parse(run.out.toStdString());
    const DesignState state = designedState(DesignKind::Symmetrical, false, 1, 2);
    LossInputs inputs;
    // The same inputs as plain SI numbers: 1M is 1e6 ohms and 3p is 3e-12 farads.
    inputs.Q1 = 40;
    inputs.R2 = 25;
    inputs.rload = 1e6L;
    inputs.streamer = 3e-12L;
    const StressResult expected
        = lossyDesignStress(DesignKind::Symmetrical, state, inputs, { 200.0L, {} });
    for (const ElementStress &s : expected.elements) {
        const nlohmann::json &e = document["elements"][elementName(s.element)];
        QCOMPARE(e["i_peak_A"]["value"].get<double>(), s.iPeak);
        // The key must be present exactly where the core reports a loss, so a lossless element
        // shows none instead of a zero.
        QCOMPARE(e.contains("dissipated_J"), s.dissipated.has_value());
        if (s.dissipated) {
            QCOMPARE(e["resistance_ohm"].get<double>(), *s.resistance);
            QCOMPARE(e["dissipated_J"].get<double>(), *s.dissipated);
            // Energy per bang times 200 bangs per second gives the mean power in watts.
            QCOMPARE(e["dissipated_W"].get<double>(), *s.dissipated * 200);
        }
    }
    // A resistance given directly has to come out unchanged, which is checked here without going
    // through the core.
    QCOMPARE(document["elements"]["L2"]["resistance_ohm"].get<double>(), 25.0);
    // The load's energy is optional in the core's result and is dereferenced here, which relies on
    // --rload being among the arguments.
    QCOMPARE(document["load_dissipated_J"].get<double>(), *expected.loadDissipated);
    // Losses take energy out of the bang: less current than the lossless design.
    const StressResult lossless = designStress(DesignKind::Symmetrical, state, {});
    QVERIFY(expected.elements[0].iPeak < lossless.elements[0].iPeak);
}

void TestStressCli::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // All ratings but the capacitance, so that each row can put its own C in front. Rows that
    // spoil another rating write the whole list out, since a rating given twice is refused.
    const QString good = "V=2k,Ipk=300,Irms=10,esr=5m,dvdt=200M";
    // clang-format off
    QTest::newRow("zero capacitance")     << QStringList { "lowpass", "--bps", "10", "--mmc", "C=0," + good } << 2 << "tav4 stress: The capacitance C of the capacitor must be positive\n";
    QTest::newRow("negative voltage")     << QStringList { "lowpass", "--bps", "10", "--mmc", "C=1n,V=-2k,Ipk=300,Irms=10,esr=5m,dvdt=200M" } << 2 << "tav4 stress: The rated voltage V of the capacitor must be positive\n";
    QTest::newRow("zero dv/dt")           << QStringList { "lowpass", "--bps", "10", "--mmc", "C=1n,V=2k,Ipk=300,Irms=10,esr=5m,dvdt=0" } << 2 << "tav4 stress: The dv/dt rating of the capacitor must be positive\n";
    // The text stops at its first character, as a number has to start there; "NaN" is not taken as
    // a floating-point value.
    QTest::newRow("no number")            << QStringList { "lowpass", "--bps", "10", "--mmc", "C=1n,V=2k,Ipk=NaN,Irms=10,esr=5m,dvdt=200M" } << 2 << "tav4 stress: --mmc Ipk \"NaN\": unusable character 'N' at position 1; write a current as 2.5A, 300mA or 0.3\n    NaN\n    ^\n";
    QTest::newRow("both ESR and DF")      << QStringList { "lowpass", "--bps", "10", "--mmc", "C=1n," + good + ",df=0.001" } << 2 << "tav4 stress: Give the capacitor's ESR (esr=) or its dissipation factor (df=), one of them\n";
    QTest::newRow("rating missing")       << QStringList { "lowpass", "--bps", "10", "--mmc", "C=1n,V=2k,Ipk=300,esr=5m,dvdt=200M" } << 2 << "tav4 stress: --mmc: the capacitor's Irms= is missing\n";
    QTest::newRow("unknown rating")       << QStringList { "lowpass", "--bps", "10", "--mmc", "C=1n,Vmax=2k" } << 2 << "tav4 stress: --mmc \"Vmax=2k\": NAME=VALUE with NAME one of C V Ipk Irms esr df dvdt tol, such as C=150n,V=2k,Ipk=300,Irms=10,esr=5m,dvdt=200M\n";
    QTest::newRow("rating twice")         << QStringList { "lowpass", "--bps", "10", "--mmc", "C=1n,C=2n" } << 2 << "tav4 stress: --mmc: C is given twice\n";
    // The escape byte is echoed as '?', so a rating's name cannot send control sequences to the
    // terminal.
    QTest::newRow("escape in a rating")   << QStringList { "lowpass", "--bps", "10", "--mmc", "C=1n,\x1b[2J=1" } << 2 << "tav4 stress: --mmc \"?[2J=1\": NAME=VALUE with NAME one of C V Ipk Irms esr df dvdt tol, such as C=150n,V=2k,Ipk=300,Irms=10,esr=5m,dvdt=200M\n";
    QTest::newRow("banks without a rate") << QStringList { "lowpass", "--mmc", "C=1n," + good } << 2 << "tav4 stress: --mmc needs --bps: the rms current and the heating depend on the repetition rate\n";
    // C1 sees 5 kV, so 10 V capacitors need 500 in series. Such a string of 1 nF parts has 2 pF,
    // and 500 strings in parallel would be needed for 1 nF: 250000 capacitors against the 1000
    // allowed.
    QTest::newRow("no bank within 1000")  << QStringList { "lowpass", "--bps", "10", "--mmc", "C=1n,V=10,Ipk=300,Irms=10,esr=5m,dvdt=200M" } << 2 << "tav4 stress: No bank of at most 1000 capacitors of 1.000 nF comes within 5 % of C1 = 1.000 nF with 500 or more in series\n";
    // C1 slews at 1.358 kV/µs, which is 1.358e9 V/s; divided by 200 V/s that asks for millions in
    // series. The message names the deciding rating and how to write it, as a rating in V/µs
    // entered without its unit gives just this result.
    QTest::newRow("dv/dt in V/us as V/s") << QStringList { "lowpass", "--bps", "10", "--mmc", "C=1n,V=2k,Ipk=300,Irms=10,esr=5m,dvdt=200" } << 2 << "tav4 stress: No bank of at most 1000 capacitors withstands C1: it needs more than 1000 in series and 1 in parallel; its dv/dt rating of 200.0 V/s sets the series (a rating in V/\u00b5s is written 2000V/us or 2G)\n";
    // Both directions fail here: 5 kV over 1 V asks for 5000 in series, and 1.358 A over 1 mA for
    // 1358 in parallel. No single rating is then named as the cause.
    QTest::newRow("no string within 1000") << QStringList { "lowpass", "--bps", "10", "--mmc", "C=1n,V=1,Ipk=1m,Irms=10,esr=5m,dvdt=200M" } << 2 << "tav4 stress: No bank of at most 1000 capacitors withstands C1: it needs more than 1000 in series and more than 1000 in parallel\n";
    QTest::newRow("zero rate")            << QStringList { "lowpass", "--bps", "0" } << 2 << "tav4 stress: The repetition rate must be a positive number of bangs per second\n";
    // The most is one bang per transfer time, 1 / 15.82689356 us = 63183.59. The message cuts this
    // to 63183.5 instead of rounding to 63183.6, so the rate it names is one that is accepted.
    QTest::newRow("bangs overlap")        << QStringList { "lowpass", "--bps", "1M" } << 2 << "tav4 stress: At this repetition rate the bangs overlap: at most 63183.5 bangs per second\n";
    QTest::newRow("negative margin")      << QStringList { "lowpass", "--bps", "10", "--margin", "-5%", "--mmc", "C=1n," + good } << 2 << "tav4 stress: The safety margin must lie from 0 to 1000 %\n";
    QTest::newRow("quench not a time")    << QStringList { "lowpass", "--quench", "-1u" } << 2 << "tav4 stress: The quench instant must be a positive time\n";
    QTest::newRow("zero quality factor")  << QStringList { "lowpass", "--Q1", "0" } << 2 << "tav4 stress: --Q1: the quality factor must be a finite number above 0\n";
    // Status 1, not 2: the zero is readable as an inductance, and the failure arises in the
    // calculation of the design.
    QTest::newRow("design faults")        << QStringList { "lowpass", "--L2", "0" } << 1 << "tav4 stress: Floating point division by zero.\n";
    // The first value beyond each limit of the low-pass design (T = 15.82689356 us).
    QTest::newRow("quench past 100 T")    << QStringList { "lowpass", "--quench", "1.58269e-3" } << 2 << "tav4 stress: The quench instant lies beyond 100 energy transfer times\n";
    // Lies between the exact 63183.59 and the next tenth. Together with the accepted 63183.5 it
    // brackets the limit within 0.1 bangs per second.
    QTest::newRow("rate just overlaps")   << QStringList { "lowpass", "--bps", "63183.6" } << 2 << "tav4 stress: At this repetition rate the bangs overlap: at most 63183.5 bangs per second\n";
    QTest::newRow("margin past 1000 %")   << QStringList { "lowpass", "--bps", "10", "--margin", "1000.001%", "--mmc", "C=1n," + good } << 2 << "tav4 stress: The safety margin must lie from 0 to 1000 %\n";
    QTest::newRow("tolerance below 0")    << QStringList { "lowpass", "--bps", "10", "--mmc", "C=1n," + good + ",tol=-0.001%" } << 2 << "tav4 stress: The capacitance tolerance of the bank must lie from 0 to 100 %\n";
    QTest::newRow("tolerance past 100 %") << QStringList { "lowpass", "--bps", "10", "--mmc", "C=1n," + good + ",tol=100.001%" } << 2 << "tav4 stress: The capacitance tolerance of the bank must lie from 0 to 100 %\n";
    // The default first multiplier is 1, so 3 makes the difference 2, which is even. This has a
    // status of its own, apart from unreadable input.
    QTest::newRow("pair refused")         << QStringList { "lowpass", "--l", "3" } << 3 << "tav4 stress: The difference between the multipliers must be odd\n";
    // clang-format on
}

// Refused input prints its message on standard error and nothing on standard output.
void TestStressCli::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    const CliRun run = runStress(arguments);
    // The message is compared before the status, so a failing row first shows what the program
    // actually said.
    QCOMPARE(QString::fromUtf8(run.err), message);
    QCOMPARE(run.status, status);
    QCOMPARE(QString::fromUtf8(run.out), QString());
}

void TestStressCli::acceptedAtTheLimits_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Chosen so that a bank exists and the limit under test is what decides: one 20 kV capacitor
    // already withstands the 5 kV on C1 and the 8.333 kV on C2, and ten of 10 nF in series make
    // the 1 nF of C1.
    const QString good = "V=20k,Ipk=300,Irms=10,esr=5m,dvdt=200M";
    // clang-format off
    QTest::newRow("quench at 100 T")   << QStringList { "lowpass", "--quench", "1.582689e-3" };
    // This is the rate the refusal message names as the most, so following that message must work.
    QTest::newRow("rate at the most")  << QStringList { "lowpass", "--bps", "63183.5" };
    QTest::newRow("margin 0")          << QStringList { "lowpass", "--bps", "10", "--margin", "0", "--mmc", "C=10n," + good };
    QTest::newRow("margin 1000 %")     << QStringList { "lowpass", "--bps", "10", "--margin", "1000%", "--mmc", "C=10n," + good };
    QTest::newRow("tolerance 0")       << QStringList { "lowpass", "--bps", "10", "--mmc", "C=10n," + good + ",tol=0" };
    QTest::newRow("tolerance 100 %")   << QStringList { "lowpass", "--bps", "10", "--mmc", "C=10n," + good + ",tol=100%" };
    // clang-format on
}

// A value at its limit runs: a table on standard output, nothing on standard error.
void TestStressCli::acceptedAtTheLimits()
{
    QFETCH(QStringList, arguments);
    const CliRun run = runStress(arguments);
    QCOMPARE(QString::fromUtf8(run.err), QString());
    QCOMPARE(run.status, 0);
    // The start of the heading is enough here: the rows show that the limits are accepted, and the
    // figures are checked by the other tests.
    QVERIFY(run.out.startsWith("Stress of the low-pass design"));
}

QTEST_GUILESS_MAIN(TestStressCli)
#include "tst_stresscli.moc"
