// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 drive, run in the process: the report of a short burst, the JSON against the core, the
// network from a design file (its values, losses and coils), the exports, C1's bank, and every
// refused input with its message and exit status.
#include "clirun.h"
#include "coiltexts.h"
#include "designfile.h"
#include "designoutcome.h"
#include "drivecase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

// Puts the subcommand name in front, so callers pass only the options of tav4 drive. The run
// happens inside the test process, and the CliRun it returns carries the exit status and both
// output streams that the tests compare.
CliRun runDrive(const QStringList &arguments)
{
    return runCli(utf8Arguments(QStringList { u"drive"_s } + arguments));
}

// The coil of 100 uH on 1 uF driven into the secondary of 50 mH and 2 nF, k12 0.2, at 100 V.
const QStringList network { "--C1", "1u", "--L1",  "100u", "--L2",  "50m",
                            "--C2", "2n", "--k12", "0.2",  "--bus", "100" };

// The network with one option's value replaced (or left out with an empty value).
QStringList with(const QString &option, const QString &value)
{
    // Works on a copy, so the shared network list stays as it is for the next row. The option must
    // be one of those in network: its value is found as the entry right after its name. For
    // example, with("--k12", "1") finds the name at index 8 and replaces "0.2" at index 9.
    QStringList arguments = network;
    const qsizetype at = arguments.indexOf(option);
    // Two entries go, the name and its value; removing one would leave a stray word that shifts
    // the meaning of the rest. An empty value therefore always means "option absent" here and
    // cannot be passed on to the command.
    if (value.isEmpty())
        arguments.remove(at, 2);
    else
        arguments[at + 1] = value;
    return arguments;
}

nlohmann::json document(const CliRun &run)
{
    // Text that is not valid JSON makes parse throw, so a run that failed and printed nothing ends
    // in an exception here, not in a failed comparison. Checking the status first gives the
    // clearer message.
    return nlohmann::json::parse(run.out.toStdString());
}

// Compares exactly, with no tolerance. The core's long double is rounded once to double, and the
// JSON must give back that very double, so a field written with too few digits fails. A NaN on
// either side fails as well.
bool same(double a, long double b)
{
    return a == double(b);
}

} // namespace

using Setup = std::function<void(DriveRequest &)>;
// Makes the function type known to Qt's meta-type system, so that json_data() can store a Setup in
// a table column and QFETCH can take it out again. The macro belongs at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Setup)

class TestDriveCli : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the private slots in the order of declaration. A slot whose name ends in _data
    // is no test itself: it fills the table for the slot whose name it extends, so the two names
    // have to change together.
    void report();
    void json_data();
    void json();
    void fromDesignFile();
    void exports();
    void bank();
    void refused_data();
    void refused();
};

void TestDriveCli::report()
{
    // Q1 sets the primary's loss resistance as sqrt(L1/C1)/Q1: sqrt(100 µH / 1 µF) is 10 Ω, and 10
    // Ω / 200 gives the 50.00 mΩ in the expected report.
    const CliRun run = runDrive(network
                                + QStringList { "--halfcycles", "3", "--ringdown", "100u", "--bps",
                                                "100", "--breakout", "3k", "--Q1", "200" });
    QCOMPARE(run.status, 0);
    QCOMPARE(QString::fromUtf8(run.err), QString());
    // The figures can be checked against each other. Each coil alone resonates at 15.9155 kHz, so
    // the poles lie at that over sqrt(1.2) and sqrt(0.8): 14.5289 and 17.7939 kHz. Three half
    // cycles in 91.7565 µs average 3 / (2 * 91.7565 µs) = 16.3476 kHz. The bus power is 100 times
    // the energy drawn less the energy returned, about 69.4 mJ per burst. Column padding counts
    // too, since whole lines are compared.
    const QStringList expected {
        "Driven burst of the transformer-coupled network: full bridge, bus 100.0 V",
        "  C1 1.00000 µF, L1 100.000 µH, L2 50.0000 mH, C2 2.00000 nF, k12 0.2",
        "  R1 50.00 mΩ, R2 0 Ω, load none, streamers 0 F",
        "  Poles: f1 14.5289 kHz (Q 438.2), f2 17.7939 kHz (Q 357.8); f1/f2 of the coils "
        "alone 1.0000 (primary 15.9155 kHz)",
        "Burst: 3 half cycles to 91.7565 µs, ended after the half cycles asked for",
        "  switching at 16.3476 kHz on average",
        "  |i1| peak 44.99 A at 76.0632 µs, |v2| peak 4.441 kV at 79.1617 µs",
        "  drawn from the bus 162.9 mJ; at the end 33.53 mJ in the secondary (20.8737 % of "
        "the network's 160.6 mJ), 2.254 mJ taken by the losses",
        "  end: v1 504.2 V, i1 0 A, v2 435.4 V, i2 1.155 A",
        "Breakout at 3.000 kV: 70.9293 µs, in half cycle 3, with 18.35 mJ in the secondary "
        "(the no-load figures after it count 15.18 mJ more by the end of the burst)",
        "Ring-down over 100.0 µs, the diodes clamping to 100.0 V: 93.44 mJ returned to the "
        "bus, 65.72 mJ left in the secondary, |v2| peak 8.531 kV",
        "At 100 bursts/s: C1 carries 2.582 A rms and up to 504.2 V; the bus gives 6.942 W",
        "",
        "Element stress per burst (with the ring-down):",
        "Element     Value  |v| peak  |i| peak     |dv/dt|      |di/dt|    Charge    Energy"
        "     I rms  Dissipated",
        "C1       1.000 µF   504.2 V   44.99 A  44.99 V/µs   4.887 A/µs  2.563 mC  127.1 mJ"
        "   2.582 A",
        "L1       100.0 µH   468.0 V   44.99 A  44.99 V/µs   4.887 A/µs  2.563 mC  101.2 mJ"
        "   2.582 A    3.332 mJ",
        "L2       50.00 mH  8.531 kV   1.718 A  858.9 V/µs  175.7 mA/µs  132.4 µC  73.76 mJ"
        "  123.5 mA",
        "C2       2.000 nF  8.531 kV   1.718 A  858.9 V/µs  175.7 mA/µs  132.4 µC  72.77 mJ"
        "  123.5 mA",
        "",
        "Half cycles (the figures at the switching that ends each):",
        "Half cycle   Switching  |i1| peak  |v2| peak        v1      Share",
        "         1  30.6162 µs    9.993 A    406.6 V   194.3 V   2.4710 %",
        "         2  61.2110 µs    28.94 A   1.834 kV  -368.0 V   9.6672 %",
        "         3  91.7565 µs    44.99 A   4.441 kV   504.2 V  20.8737 %",
    };
    QCOMPARE(run.outLines(), expected);
}

void TestDriveCli::json_data()
{
    // Each row states one request twice: as command-line text and as the change that turns the
    // example request into the same thing. An option added to one side needs its counterpart on
    // the other, or the exact comparisons in json() fail. The half-cycle count is the exception,
    // because json() reads it from the arguments.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Setup>("setup");
    // clang-format off
    QTest::newRow("plain") << QStringList { "--halfcycles", "12" } << Setup();
    QTest::newRow("lead, ring-down, rate, half bridge")
        << QStringList { "--halfcycles", "8", "--lead", "0.5u", "--ringdown", "1m", "--bps", "50",
                         "--bridge", "half", "--R2", "20" }
        << Setup([](DriveRequest &r) {
               r.settings.lead = 0.5e-6L; r.settings.ringdown = 1e-3L; r.settings.bps = 50;
               r.settings.bridge = Bridge::Half; r.losses.R2 = 20; });
    QTest::newRow("tap solved") << QStringList { "--halfcycles", "10", "--solve-L1" }
        << Setup([](DriveRequest &r) { r.solveL1 = true; });
    QTest::newRow("on-time solved, ramp-free start")
        << QStringList { "--solve-ontime", "150", "--start", "15k:2" }
        << Setup([](DriveRequest &r) {
               r.settings.halfCycles.reset(); r.solveOnTime = 150;
               r.settings.start = OpenLoopStart { 15e3L, 2 }; });
    // The bus ramp of --qcw needs an on-time, so this row gives its length by --ontime and clears
    // the half-cycle count; a request holds one or the other.
    QTest::newRow("ramp to an on-time, breakout")
        << QStringList { "--ontime", "300u", "--qcw", "20", "--breakout", "10k", "--ocd", "90" }
        << Setup([](DriveRequest &r) {
               r.settings.halfCycles.reset(); r.settings.onTime = 300e-6L;
               r.settings.qcwStart = 20; r.settings.breakout = 10e3L; r.settings.overCurrent = 90; });
    // clang-format on
}

// The fields, each the core's figure for the same request.
void TestDriveCli::json()
{
    QFETCH(QStringList, arguments);
    QFETCH(Setup, setup);
    const CliRun run = runDrive(network + arguments + QStringList { "--json" });
    QCOMPARE(run.status, 0);
    // The example request has to describe the same circuit as the network options, since the
    // results are compared without tolerance. Its 12 half cycles match the "plain" row, which has
    // an empty Setup and so skips the block below.
    DriveRequest r = exampleDrive(12);
    if (setup) {
        // Clears the example's 12 half cycles first, so that rows with an on-time or an on-time
        // solve do not end up with two lengths. Rows that name a count get it back from their own
        // arguments: the text after "--halfcycles", such as 8.
        r.settings.halfCycles.reset();
        if (arguments.contains("--halfcycles"))
            r.settings.halfCycles = arguments[arguments.indexOf("--halfcycles") + 1].toULong();
        setup(r);
    }
    // The expected figures come from the core itself, so this test covers how options reach the
    // request and how results reach the JSON; it does not check the physics independently.
    const DriveAnalysis a = analyzeDrive(r);
    const nlohmann::json d = document(run);
    const DriveBurst &b = a.burst;
    // The sizes must agree before the loop, which indexes both lists with the same j. A failed
    // QCOMPARE leaves the function, so no index runs past the shorter list.
    QCOMPARE(d["half_cycles"].size(), b.halfCycles.size());
    for (size_t j = 0; j < b.halfCycles.size(); ++j) {
        const nlohmann::json &h = d["half_cycles"][j];
        QVERIFY(same(h["t_s"], b.halfCycles[j].end));
        QVERIFY(same(h["i1_peak_A"]["value"], b.halfCycles[j].i1Peak.value));
        QVERIFY(same(h["i1_peak_A"]["t_s"], b.halfCycles[j].i1Peak.time));
        QVERIFY(same(h["v2_peak_V"]["value"], b.halfCycles[j].v2Peak.value));
        QVERIFY(same(h["v1_V"], b.halfCycles[j].state[V1]));
        QVERIFY(same(h["share"], b.halfCycles[j].share));
    }
    QVERIFY(same(d["i1_peak_A"]["value"], b.i1Peak.value));
    QVERIFY(same(d["v2_peak_V"]["value"], b.v2Peak.value));
    QVERIFY(same(d["v2_peak_V"]["t_s"], b.v2Peak.time));
    QVERIFY(same(d["bus_energy_J"], b.busEnergy));
    QVERIFY(same(d["end"]["t_s"], b.endTime()));
    QVERIFY(same(d["end"]["v2_V"], b.end()[V2]));
    QVERIFY(same(d["L1_H"], a.network.L1));
    QVERIFY(same(d["f1_Hz"], a.modes[0].frequency));
    QVERIFY(same(d["f2_Hz"], a.modes[1].frequency));
    QVERIFY(same(d["switching_frequency_Hz"], b.switchingFrequency));
    // Two ways of saying "nothing" are fixed here. The keys turn_off_A and ringdown stay present
    // and hold null, while C1_i_rms_A, tap, ontime and breakout further down are left out
    // altogether when they were not asked for.
    QCOMPARE(d["turn_off_A"].is_null(), !b.turnOff.has_value());
    QCOMPARE(d["ringdown"].is_null(), !a.ringdown.has_value());
    if (a.ringdown)
        QVERIFY(same(d["ringdown"]["returned_J"], a.ringdown->returned));
    QCOMPARE(d.contains("C1_i_rms_A"), r.settings.bps.has_value());
    QCOMPARE(d.contains("tap"), r.solveL1);
    QCOMPARE(d.contains("ontime"), r.solveOnTime.has_value());
    if (r.solveOnTime)
        QVERIFY(same(d["ontime"]["t_s"], a.onTime->time));
    // The key follows the request, but its time is compared only when the analysis holds a
    // breakout, because a requested voltage need not be reached within the burst.
    QCOMPARE(d.contains("breakout"), r.settings.breakout.has_value());
    if (a.breakout)
        QVERIFY(same(d["breakout"]["t_s"], a.breakout->time));
    QCOMPARE(QString::fromStdString(d["ended_by"]),
             b.endedBy == BurstEnd::OverCurrent  ? "ocd"
                 : b.endedBy == BurstEnd::OnTime ? "ontime"
                                                 : "halfcycles");
    QCOMPARE(d["elements"].size(), 4u);
}

// The values of a transformer design and its losses, or the coils as wound; the options over
// them; a file that gives no transformer-coupled network refused.
void TestDriveCli::fromDesignFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"coil.tav4"_s);
    DesignFile file;
    file.network = NetworkKind::Transformer;
    file.losses.Q[0] = "150";
    writeDesignFile(path.toStdString(), file);
    const QStringList burst { "--bus", "100", "--halfcycles", "4", "--json" };
    // The reference is a transformer design worked out from default inputs, matching a design file
    // in which only the network kind and one quality factor are set.
    const DesignOutcome design = runDesign(designNames(DesignKind::Transformer), DesignInputs {},
                                           ValueFileDestination { false, {} });
    nlohmann::json d = document(runDrive(QStringList { "--file", path } + burst));
    QVERIFY(same(d["values"]["L1"], design.state.L1.value()));
    QVERIFY(same(d["values"]["k12"], design.state.k12.value()));
    QVERIFY(same(d["values"]["R1"],
                 std::sqrt(design.state.L1.value() / design.state.C1.value()) / 150));
    // Options win over the file one by one: k12 and Q1 are replaced, while L1 and C1 still come
    // from the design. Doubling the quality factor from 150 to 300 halves R1.
    d = document(runDrive(QStringList { "--file", path, "--k12", "0.1", "--Q1", "300" } + burst));
    QCOMPARE(double(d["values"]["k12"]), 0.1);
    QVERIFY(same(d["values"]["R1"],
                 std::sqrt(design.state.L1.value() / design.state.C1.value()) / 300));

    // With coils in the file, L1, L2, C2 and k12 come from the windings instead of the design. C1
    // is no property of a coil, so it remains the design's, as the last check of this group shows.
    file.coils = { { "secondary-diameter", "160mm" },
                   { "secondary-turns", "1000" },
                   { "secondary-length", "600mm" },
                   { "secondary-wire", "500u" },
                   { "secondary-base", "0.5" },
                   { "topload-kind", "toroid" },
                   { "topload-diameter", "0.5" },
                   { "topload-tube", "0.12" },
                   { "topload-gap", "0.05" },
                   { "primary-kind", "spiral" },
                   { "primary-inner-diameter", "250mm" },
                   { "primary-turns", "8" },
                   { "primary-pitch", "10mm" },
                   { "primary-wire", "6mm" },
                   { "primary-height", "0.02" } };
    writeDesignFile(path.toStdString(), file);
    const CoilFigures coils
        = coilFigures(coilSetFromCoilTexts(file.coils, coilFileFieldName("coil.tav4")));
    d = document(runDrive(QStringList { "--file", path } + burst));
    QVERIFY(same(d["values"]["L1"], coils.L1));
    QVERIFY(same(d["values"]["L2"], coils.L2));
    QVERIFY(same(d["values"]["C2"], coils.C2));
    QVERIFY(same(d["values"]["k12"], coils.k12));
    QVERIFY(same(d["values"]["C1"], design.state.C1.value()));

    // Both changes are needed for the refusal: a file with coils would still give a network to
    // drive, whatever its design kind.
    file.network = NetworkKind::LowPass;
    file.coils.clear();
    writeDesignFile(path.toStdString(), file);
    const CliRun lowPass = runDrive(QStringList { "--file", path } + burst);
    QCOMPARE(lowPass.status, 2);
    QCOMPARE(lowPass.err,
             "tav4 drive: --file: \"" + path.toUtf8()
                 + "\" holds a lowpass design without coils; tav4 drive drives the "
                   "transformer-coupled network: a transformer design or coils\n");
}

// The table and the netlist to files or to standard output, which then carries them alone.
void TestDriveCli::exports()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString csv = folder.filePath(u"burst.csv"_s), cir = folder.filePath(u"burst.cir"_s);
    const QStringList burst = network + QStringList { "--halfcycles", "4", "--ringdown", "50u" };
    QCOMPARE(runDrive(burst + QStringList { "--csv", csv, "--netlist", cir, "--json" }).status, 0);
    QFile table(csv);
    QVERIFY(table.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return of each CRLF line end on its row,
    // hence the "\r" in the expected rows.
    const QList<QByteArray> rows = table.readAll().split('\n');
    QCOMPARE(rows.front(), QByteArray("t (s),e (V),v1 (V),i1 (A),v2 (V),i2 (A)\r"));
    QVERIFY(rows.size() > 4 * 33);
    // At time 0 the bridge already stands at +100 V while the network is at rest. The netlist's
    // bridge source agrees: a current of exactly 0 counts as positive and selects +1.
    QCOMPARE(rows[1], QByteArray("0,100,0,0,0,0\r"));
    QFile netlist(cir);
    QVERIFY(netlist.open(QIODevice::ReadOnly));
    const QByteArray text = netlist.readAll();
    QVERIFY(text.contains("BBR br 0 V = 1e+02 * (i(VS) >= 0 ? 1 : -1)\n"));
    QVERIFY(text.endsWith(".end\n"));

    const CliRun toOutput = runDrive(burst + QStringList { "--netlist", "-" });
    QCOMPARE(toOutput.status, 0);
    // Byte equality with the file written earlier proves that no report line is mixed into
    // standard output.
    QCOMPARE(toOutput.out, text);
    const CliRun both = runDrive(burst + QStringList { "--netlist", "-", "--csv", "-" });
    QCOMPARE(both.status, 2);
    QCOMPARE(both.err,
             QByteArray("tav4 drive: only one of --csv and --netlist can go to standard output\n"));
}

// C1 as a bank sized by the burst's own stress, and the burst again with the bank's C1.
void TestDriveCli::bank()
{
    const CliRun run
        = runDrive(network
                   + QStringList { "--halfcycles", "10", "--bps", "200", "--json", "--mmc",
                                   "C=0.15u,V=2k,Ipk=20,Irms=3,esr=5m,dvdt=1000V/us" });
    QCOMPARE(run.status, 0);
    const nlohmann::json mmc = document(run)["mmc"];
    // The program chooses the counts, so the test takes them from the output and checks what must
    // follow: parallel strings add capacitance and series capacitors divide it. With 2 in series
    // and 14 in parallel, 0.15 µF would give 1.05 µF.
    const int series = mmc["series"], parallel = mmc["parallel"];
    QCOMPARE(double(mmc["capacitance_F"]), 0.15e-6 * parallel / series);
    QVERIFY(double(mmc["peak_current_per_capacitor_A"]["value"]) <= 20);
    DriveRequest r = exampleDrive(10);
    // The multiplication must come before the division: parallel / series alone would be an
    // integer division and drop the fraction.
    r.C1 = 0.15e-6L * parallel / series;
    const DriveAnalysis withBank = analyzeDrive(r);
    QVERIFY(same(mmc["with_bank"]["i1_peak_A"]["value"], withBank.burst.i1Peak.value));
    QCOMPARE(int(mmc["with_bank"]["half_cycle_count"]), 10);
}

void TestDriveCli::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // the first line of standard error
    // A valid length for rows that test something else, so that the missing length is not what
    // gets refused.
    const QStringList n { "--halfcycles", "10" };
    // clang-format off
    QTest::newRow("no bus") << QStringList { "--C1", "1u", "--L1", "1u", "--L2", "1", "--C2", "1n", "--k12", "0.1", "--halfcycles", "2" }
        << 2 << "tav4 drive: --bus is required: the bridge's supply voltage";
    QTest::newRow("no C1") << QStringList { "--bus", "100", "--halfcycles", "2" }
        << 2 << "tav4 drive: --C1 is required, unless --file names a design file that gives it";
    QTest::newRow("no L1 without the tap solve") << with("--L1", "") + n
        << 2 << "tav4 drive: --L1 is required, unless --file names a design file that gives it";
    QTest::newRow("number text") << with("--bus", "1x") + n
        << 2 << "tav4 drive: --bus \"1x\": x is not a unit of a voltage; write a voltage as 2kV, 2k or 2000";
    // Zero passes the reading of the option, which accepts whole numbers from 0, and is refused by
    // the burst's own check. The 2.5 of the next row already fails in the reading, hence the
    // different wording.
    QTest::newRow("no half cycle") << network + QStringList { "--halfcycles", "0" }
        << 2 << "tav4 drive: The burst needs at least one half cycle.";
    QTest::newRow("half cycles not whole") << network + QStringList { "--halfcycles", "2.5" }
        << 2 << "tav4 drive: --halfcycles \"2.5\": a whole number from 0 is expected, such as 3";
    QTest::newRow("both lengths") << network + n + QStringList { "--ontime", "1m" }
        << 2 << "tav4: --halfcycles excludes --ontime";
    QTest::newRow("no length") << network
        << 2 << "tav4 drive: Give the burst's length as a number of half cycles or as an on-time, one of them.";
    QTest::newRow("coupling of 1") << with("--k12", "1") + n
        << 2 << "tav4 drive: The coupling k12 must lie from 0 up to (not including) 1.";
    QTest::newRow("negative bus") << with("--bus", "-5") + n
        << 2 << "tav4 drive: The bus voltage must be a finite number above 0.";
    // The limit comes from the faster pole of the network: 1 / (2 * 17.7939 kHz) is 28.10 µs, so a
    // lead of 30 µs is too long.
    QTest::newRow("lead of a half cycle") << network + QStringList { "--lead", "30u" } + n
        << 2 << "tav4 drive: The lead of 30.00 µs is not shorter than a half cycle of the faster pole (28.10 µs)";
    QTest::newRow("start without count") << network + QStringList { "--start", "14k" } + n
        << 2 << "tav4 drive: --start \"14k\": HZ:M is expected, the frequency and the half cycles at it (e.g. 180k:4)";
    QTest::newRow("ramp over half cycles") << network + QStringList { "--qcw", "10" } + n
        << 2 << "tav4 drive: The ramp of the bus needs an on-time: it rises over the on-time.";
    QTest::newRow("tap over an on-time") << network + QStringList { "--ontime", "1m", "--solve-L1" }
        << 2 << "tav4 drive: The tap solve needs the burst's length as a number of half cycles: an on-time ends it after a count that moves with the tap.";
    QTest::newRow("on-time solve with a length") << network + n + QStringList { "--solve-ontime", "100" }
        << 2 << "tav4 drive: The on-time solve finds the burst's length: give neither a number of half cycles nor an on-time.";
    QTest::newRow("bank without a rate") << network + n + QStringList { "--mmc", "C=0.15u,V=2k,Ipk=20,Irms=3,esr=5m,dvdt=1000V/us" }
        << 2 << "tav4 drive: The bank of C1 needs the bursts per second: its rms current and its heating depend on the repetition rate.";
    QTest::newRow("quality of 0") << network + n + QStringList { "--Q1", "0" }
        << 2 << "tav4 drive: --Q1: the quality factor must be a finite number above 0";
    QTest::newRow("quarter bridge") << network + n + QStringList { "--bridge", "quarter" }
        << 2 << "tav4: --bridge: quarter not in {full,half}";
    // The one row with status 3: its options are all valid, but the solve has no answer. Q1 of 5
    // makes R1 10 Ω / 5 = 2 Ω, and the current settles below the 150 A that a row of json_data()
    // reaches without that option.
    QTest::newRow("target never reached") << network + QStringList { "--Q1", "5", "--solve-ontime", "150" }
        << 3 << "tav4 drive: The primary current levels off at 73.54 A, below the target: the losses take what the bridge gives.";
    // clang-format on
}

void TestDriveCli::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    const CliRun run = runDrive(arguments);
    QCOMPARE(run.status, status);
    // Only the text before the first line feed is compared, so further lines on standard error do
    // not matter to this test.
    QCOMPARE(QString::fromUtf8(run.err).section(u'\n', 0, 0), message);
}

// This main creates a QCoreApplication only, so the test needs no display. The moc include after
// it is required because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestDriveCli)
#include "tst_drivecli.moc"
