// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 modes and tav4 coupling, run in the process: their outputs against the core, their
// JSON fields, and their exit statuses.
#include "clirun.h"
#include "coupling.h"
#include "modecolumns.h"

#include <nlohmann/json.hpp>

#include <QTest>

using namespace Qt::StringLiterals;

// Runs the two subcommands through runCli and checks the exit status, standard output and standard
// error that come back in a CliRun. Where a core function gives the same result, the expected
// value is computed by calling it with matching inputs; elsewhere it is a literal text. The status
// tests are table driven: Qt Test calls the slot ending in _data first, then the slot of the same
// name once for each row, and QFETCH finds the columns by name and type. Taken together the rows
// fix four statuses: 0 for a result, 1 for an overflow, 2 for unusable arguments, 3 for
// measurements or elements that the analysis refuses.
class TestModesCli : public QObject
{
    Q_OBJECT

private slots:
    void modesCsvIsTheCoreTable();
    void modesJson();
    void modesStatuses_data();
    void modesStatuses();
    void couplingJson();
    void couplingFromElements();
    void couplingStatuses_data();
    void couplingStatuses();
};

void TestModesCli::modesCsvIsTheCoreTable()
{
    // The same request in the core's terms: 22p on the command line and 22e-12 here are one
    // capacitance, and a field left alone keeps its default on both sides.
    InputTexts texts;
    texts.transferMode = TransferMode::EnergyInL1;
    texts.C2 = "22e-12";
    const CliRun r = runCli({ "modes", "transformer", "--mode", "l1", "--C2", "22p", "--csv" });
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QByteArray());
    // The command gets no --max-l, so the 21 given to buildModeTable has to equal the command's
    // own default limit. The whole output is compared, line ends included.
    QCOMPARE(r.out.toStdString(), modeTableCsv(buildModeTable(DesignKind::Transformer, texts, 21)));
}

void TestModesCli::modesJson()
{
    const CliRun r = runCli({ "modes", "symmetrical", "--max-l", "60", "--json" });
    QCOMPARE(r.status, 0);
    const nlohmann::json document = nlohmann::json::parse(r.out.toStdString());
    QCOMPARE(document["design"].get<std::string>(), std::string("symmetrical"));
    QCOMPARE(document["mode"].get<std::string>(), std::string("c1"));
    QCOMPARE(document["max_l"].get<int>(), 60);
    const nlohmann::json &rows = document["rows"];
    // From C1 the two multipliers differ by an odd number, so a pair takes one odd and one even
    // number. Up to 60 there are 30 of each, and 30 * 30 = 900 pairs. Pairs with a common factor,
    // such as 3,6, are in that count.
    QCOMPARE(rows.size(), size_t(900));
    QCOMPARE(rows[0]["k"].get<int>(), 1);
    QCOMPARE(rows[0]["l"].get<int>(), 2);
    // The empty braces stand for default inputs, as the command was given no element values. The
    // core's figures are narrowed to double before comparing because the document is read back as
    // double; QCOMPARE then allows the small relative difference of qFuzzyCompare.
    const ModeRow first = modeRow(DesignKind::Symmetrical, {}, { 1, 2 });
    QCOMPARE(rows[0]["values"]["C3"].get<double>(), double(first.C3.value()));
    QCOMPARE(rows[0]["peaks"]["v2_V"]["value"].get<double>(), double(first.v2Peak.value()));
    QCOMPARE(rows[0]["peaks"]["v2_V"]["t_s"].get<double>(), double(first.v2PeakTime.value()));
    QCOMPARE(rows[0]["transfer_time_s"].get<double>(), double(first.transferTime.value()));
    QVERIFY(rows[0]["fault"].is_null());
    // Asked with contains() because the document is const: operator[] on a const object needs a
    // key that exists.
    QVERIFY(!rows[0]["values"].contains("k12"));

    // The window's reading keeps the micro sign of a text in its Latin-1 form; the document
    // gives it back in UTF-8.
    const CliRun typed = runCli(
        { "modes", "lowpass", "--as-typed", "--C1", "1\xC2\xB5", "--max-l", "2", "--json" });
    QCOMPARE(typed.status, 0);
    QCOMPARE(nlohmann::json::parse(typed.out.toStdString())["inputs"]["C1"].get<std::string>(),
             std::string("1\xC2\xB5"));
}

void TestModesCli::modesStatuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");

    QTest::newRow("text") << QStringList { "modes", "lowpass", "--max-l", "3" } << 0 << QString();
    // One above the upper limit of 200. The option parser refuses it, so the message starts with
    // "tav4:" and not with "tav4 modes:".
    QTest::newRow("limit too large") << QStringList { "modes", "lowpass", "--max-l", "201" } << 2
                                     << "tav4: --max-l: Value 201 not in range 2 to 200";
    QTest::newRow("csv and json") << QStringList { "modes", "lowpass", "--csv", "--json" } << 2
                                  << "tav4: --csv excludes --json";
    // The position counts from 1: in "15 p" the space is the third character. This text is refused
    // by the command's own reading of numbers, hence the prefix "tav4 modes:".
    QTest::newRow("unusable number")
        << QStringList { "modes", "transformer", "--C2", "15 p" } << 2
        << "tav4 modes: --C2 \"15 p\": unusable character ' ' at position 3"
           "; write a capacitance as 20nF, 20n or 2e-8";
    QTest::newRow("no design") << QStringList { "modes" } << 2 << "tav4: DESIGN is required";
}

void TestModesCli::modesStatuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    const CliRun r = runCli(utf8Arguments(arguments));
    QCOMPARE(r.status, status);
    // Only the first line of standard error is compared, so further lines after the message do not
    // matter.
    QCOMPARE(QString::fromUtf8(r.err).section('\n', 0, 0), err);
    // Checks the heading and the first row of the text table, column widths included. The figures
    // agree with each other: f2 is twice f1 for the pair 1,2, the transfer time is 1 / (2 *
    // 31.5918 kHz) = 15.8269 µs, and the gain is 8.333 kV / 5 kV = 1.66667.
    if (status == 0)
        QCOMPARE(
            QString::fromUtf8(r.out).section('\n', 0, 1),
            u"k  l          C2          L1           f1           f2         gain  transfer time  "
            "  v1 peak   i1 peak   v2 peak   i2 peak  fault\n"
            "1  2  360.000 pF  15.8625 mH  31.5918 kHz  63.1836 kHz  1.66667 V/V     15.8269 "
            "\u00b5s  -5.000 kV  -1.031 A  8.333 kV  814.5 mA"_s);
}

void TestModesCli::couplingJson()
{
    const CliRun r = runCli({ "coupling", "--f1", "250.1k", "--f2", "244.7k", "--fa", "196.1k",
                              "--fb", "386.4k", "--L1", "405u", "--json" });
    QCOMPARE(r.status, 0);
    const nlohmann::json document = nlohmann::json::parse(r.out.toStdString());
    // The measurement given to the command, as long double literals in Hz and H; the suffix keeps
    // the precision that a double literal would lose before the core sees it.
    CouplingMeasurement m;
    m.f1 = 250.1e3L;
    m.f2 = 244.7e3L;
    m.fA = 196.1e3L;
    m.fB = 386.4e3L;
    m.L1 = 405e-6L;
    const CouplingResult expected = couplingFromMeasurements(m);
    QCOMPARE(document["k12"].get<double>(), double(expected.k12.value()));
    const nlohmann::json &pairs = document["pairs"];
    // No --pairs is given, so five is the default count. The check also guards the loop below,
    // which uses the same index in the core's list.
    QCOMPARE(pairs.size(), size_t(5));
    for (size_t i = 0; i < pairs.size(); ++i) {
        QCOMPARE(pairs[i]["k"].get<int>(), expected.pairs[i].pair.k);
        QCOMPARE(pairs[i]["l"].get<int>(), expected.pairs[i].pair.l);
        QCOMPARE(pairs[i]["k12"].get<double>(), double(expected.pairs[i].k12Needed.value()));
    }
    QCOMPARE(document["retuning"]["possible"].get<bool>(), true);
    QCOMPARE(document["retuning"]["L1_H"].get<double>(), double(expected.retuning.L1.value()));

    // Energy in L1 has no pair with l up to 2.
    const CliRun none = runCli({ "coupling", "--f1", "250.1k", "--f2", "244.7k", "--fa", "196.1k",
                                 "--fb", "386.4k", "--mode", "l1", "--max-l", "2" });
    QCOMPARE(none.status, 0);
    // Sections count from 0, so these are the fourth and fifth lines. From L1 both multipliers
    // must be odd; with l up to 2 the one candidate is 1,2, and 2 is even. An empty list is still
    // a result, with status 0.
    QCOMPARE(QString::fromUtf8(none.out).section('\n', 3, 4),
             u"Nearest pairs, energy in L1:\n  none: the mode has no pair with l up to 2"_s);
}

void TestModesCli::couplingFromElements()
{
    // The default Tesla coil, 1,2: split at 193.4595 and 386.9189 kHz.
    const CliRun r = runCli({ "coupling", "--L1", "423u", "--C1", "1n", "--L2", "28.2m", "--C2",
                              "15p", "--fa", "193.4595k", "--fb", "386.9189k", "--pairs", "1" });
    QCOMPARE(r.status, 0);
    QCOMPARE(QString::fromUtf8(r.out).section('\n', 0, 0), u"k12 = 0.600000"_s);
    // The minus sign in -0.0000 % is expected: 386.9189 / 193.4595 falls short of 2 by rounding of
    // the typed frequencies, about 0.00003 %, which shows as zero but keeps its sign.
    QCOMPARE(QString::fromUtf8(r.out).section('\n', 3, 4),
             u"Nearest pairs, energy in C1:\n  1,2: FB/FA off by -0.0000 %, k12 needed 0.600000 "
             "(off by +0.000000), f1 needed 244.7090 kHz, L1 x 1.000000 = 423.0000 \u00b5H"_s);
}

void TestModesCli::couplingStatuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");

    // The coupled frequencies, shared by the rows that vary only how the uncoupled resonances are
    // given.
    const QStringList split { "--fa", "196.1k", "--fb", "386.4k" };
    QTest::newRow("frequencies") << (QStringList { "coupling", "--f1", "250.1k", "--f2", "244.7k" }
                                     + split)
                                 << 0 << QString();
    // Each number is usable by itself, but FA = 246 kHz lies above min(250, 244) = 244 kHz. The
    // refusal comes from the analysis, hence status 3 and not 2.
    QTest::newRow("inconsistent") << QStringList { "coupling", "--f1", "250k", "--f2", "244k",
                                                   "--fa",     "246k", "--fb", "300k" }
                                  << 3
                                  << "tav4 coupling: FA <= min(f1, f2) fails: coupling moves the "
                                     "lower frequency below both resonances";
    // -1m has to be read as the value of --L1 and not as another option; the negative product
    // L1*C1 is then refused by the analysis.
    QTest::newRow("no primary resonance")
        << (QStringList { "coupling", "--L1", "-1m", "--C1", "1n", "--L2", "28m", "--C2", "15p" }
            + split)
        << 3 << "tav4 coupling: L1*C1 > 0 fails: the primary has no resonance";
    QTest::newRow("unusable number")
        << (QStringList { "coupling", "--f1", "250,1k", "--f2", "244.7k" } + split) << 2
        << "tav4 coupling: --f1 \"250,1k\": unusable character ',' at position 4; write a "
           "frequency as 300kHz, 300k or 3e5";
    QTest::newRow("f1 without f2")
        << (QStringList { "coupling", "--f1", "250k" } + split) << 2 << "tav4: --f1 requires --f2";
    QTest::newRow("no side") << (QStringList { "coupling" } + split) << 2
                             << "tav4: --f1 and --f2, or --L1, --C1, --L2 and --C2 is required";
    // The expected text stops before the name of the second option, which is why the test compares
    // with startsWith.
    QTest::newRow("elements and f1")
        << (QStringList { "coupling", "--f1", "250k", "--f2", "244k", "--L1", "1m", "--C1", "1n",
                          "--L2", "28m", "--C2", "15p" }
            + split)
        << 2 << "tav4: --f1 excludes --";
    // 1e5000 is well formed, so it is not refused as an unusable number; the overflow it causes is
    // reported with status 1.
    QTest::newRow("overflow") << (QStringList { "coupling", "--f1", "1e5000", "--f2", "244k" }
                                  + split)
                              << 1 << "tav4 coupling: Floating point overflow.";
}

void TestModesCli::couplingStatuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    const CliRun r = runCli(utf8Arguments(arguments));
    // CLI11 names the first excluded option it finds, in no fixed order.
    QVERIFY2(QString::fromUtf8(r.err).section('\n', 0, 0).startsWith(err), r.err.constData());
    QCOMPARE(r.status, status);
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the class with Q_OBJECT is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestModesCli)
#include "tst_modescli.moc"
