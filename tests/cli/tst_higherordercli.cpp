// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 design and tav4 modes for the higher-order networks, run in the process: the report,
// the JSON fields by element name, the refusals and their statuses, the exports and the
// design file read back.
#include "clirun.h"
#include "higherorder.h"
#include "higherordermodes.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

// Each test runs the tav4 command line in the process through runCli and judges it by its exit
// status, its standard output and its standard error. The two tests with a _data method get their
// rows from it, and Qt Test calls the test once for each row. Results are checked against closed
// formulas, fixed text, or another run that must print the same bytes. No member holds state
// between tests, so they can run in any order; within a test the status is mostly compared first,
// because a failed QCOMPARE leaves the method before the output is parsed.
class TestHigherOrderCli : public QObject
{
    Q_OBJECT

private slots:
    void reportOfTheDefaults();
    void jsonValuesByName_data();
    void jsonValuesByName();
    void statuses_data();
    void statuses();
    void fromL1();
    void modesTable();
    void exportsAndDesignFile();
};

void TestHigherOrderCli::reportOfTheDefaults()
{
    const CliRun r = runCli({ "design", "ladder6" });
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QByteArray());
    const QStringList lines = r.outLines();
    // The head of the report is compared with its order and its blank line. The lines further down
    // are looked up with contains, so they may move but must keep their padding and number of
    // decimals.
    QCOMPARE(lines.mid(0, 4),
             (QStringList { u"Initial energy in C1"_s, u""_s,
                            u"6th-order low-pass ladder network"_s, u"Mode: 1,2,3"_s }));
    QVERIFY(lines.contains(u"C2 =        440.7713 pF"_s));
    QVERIFY(lines.contains(u"L3 =      28200.0000 \u00b5H"_s));
    // This time agrees with the f1 of the same network in the table of modes: 1 / (2 * 32.9677
    // kHz) = 15.1664 µs.
    QVERIFY(lines.contains(u"Energy transfer time:    15.1664 \u00b5s"_s));
    // Taking the last line also makes sure that nothing is printed after the peaks.
    QCOMPARE(lines.last(), u"i(L3): -789.3 mA at 11.94 \u00b5s"_s);
}

void TestHigherOrderCli::jsonValuesByName_data()
{
    // The names stand in the order in which the document must print them. The number of
    // frequencies is also the index of the output coil and the output capacitor: 3 leads to L3 and
    // C3, 4 to L4 and C4.
    QTest::addColumn<QString>("design");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("frequencies");
    QTest::newRow("magnifier") << u"magnifier"_s
                               << QStringList { u"C1"_s, u"L1"_s, u"L2"_s, u"C2"_s,
                                                u"L3"_s, u"C3"_s, u"k12"_s }
                               << 3;
    QTest::newRow("ladder6") << u"ladder6"_s
                             << QStringList { u"C1"_s, u"L1"_s, u"L2"_s, u"C2"_s, u"L3"_s, u"C3"_s }
                             << 3;
    QTest::newRow("ladder8") << u"ladder8"_s << QStringList { u"C1"_s, u"L1"_s, u"L2"_s, u"C2"_s,
                                                              u"L3"_s, u"C3"_s, u"L4"_s, u"C4"_s }
                             << 4;
}

// The defaults of each network: C1 = 1 nF, the output coil 28.2 mH, the magnifier's top load
// 15 pF, the smallest multipliers; the gain is sqrt(C1 / C_out) and T = pi / w0.
void TestHigherOrderCli::jsonValuesByName()
{
    QFETCH(QString, design);
    QFETCH(QStringList, names);
    QFETCH(int, frequencies);
    const CliRun r = runCli({ "design", design.toUtf8(), "--json" });
    QCOMPARE(r.status, 0);
    // ordered_json keeps the members as they were printed. The plain json type sorts its keys,
    // which would put C2 before L1 and make the comparison with names fail.
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(r.out.toStdString());
    QStringList keys;
    for (const auto &[key, value] : document["values"].items())
        keys << QString::fromStdString(key);
    // This comparison comes before the lookups below because operator[] on a const document needs
    // the key to be present.
    QCOMPARE(keys, names);
    const nlohmann::ordered_json &values = document["values"];
    // QCOMPARE on doubles allows a relative difference of about 1e-12, so a value that went
    // through decimal text still matches.
    QCOMPARE(values["C1"].get<double>(), 1e-9);
    const std::string coil = "L" + std::to_string(frequencies);
    QCOMPARE(values[coil].get<double>(), 28.2e-3);
    // QCOMPARE wants both sides of one type, hence the cast of size().
    QCOMPARE(int(document["f_Hz"].size()), frequencies);
    const std::string out = "C" + std::to_string(frequencies);
    // For ladder6 this is sqrt(1000 pF / 206.612 pF) = 2.2, for the magnifier sqrt(1000 / 15) =
    // 8.165.
    QCOMPARE(document["voltage_gain"].get<double>(),
             std::sqrt(values["C1"].get<double>() / values[out].get<double>()));
    // The first frequency can stand for w0 only because the first multiplier is 1 here. With k = 3
    // it would be three times w0 / (2 pi), and the expected time would come out three times too
    // short.
    QCOMPARE(document["transfer_time_s"].get<double>(),
             M_PI / (2 * M_PI * document["f_Hz"][0].get<double>()));
    // Only the magnifier has a coupling among its values, and its C3 is a default; the C3 of
    // ladder6 is a result of the design.
    if (design == u"magnifier"_s) {
        QCOMPARE(values["C3"].get<double>(), 15e-12);
        QCOMPARE(values["k12"].get<double>(), std::sqrt(5.0 / 11));
    }
}

void TestHigherOrderCli::statuses_data()
{
    // In these rows status 2 goes with a command line that cannot be used, such as an unknown
    // option, unreadable text or an option out of its range, and status 3 with readable values
    // that the design refuses. An empty error means that only the status is compared.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    // clang-format off
    QTest::newRow("even step") << QStringList { u"design"_s, u"magnifier"_s, u"--l"_s, u"3"_s, u"--m"_s, u"4"_s } << 3
        << u"tav4 design: Mode 1:3:4 breaks the transfer rule: every step between neighbouring multipliers must be odd, and 1 to 3 is 2; such a network leaves energy behind however it is tuned.\n"_s;
    // The steps here are all 3 and so odd, which means that only the test for a common factor can
    // refuse this mode.
    QTest::newRow("common factor") << QStringList { u"design"_s, u"ladder8"_s, u"--k"_s, u"3"_s, u"--l"_s, u"6"_s, u"--m"_s, u"9"_s, u"--n"_s, u"12"_s } << 3
        << u"tav4 design: Mode 3:6:9:12 has the common factor 3: give it in lowest terms, 1:2:3:4, the same network with its transfer at T = pi/w0.\n"_s;
    // The options leave k and m at the defaults from L1, 1 and 5. The steps of 1:4:5 are 3 and 1,
    // both odd, so the mode would pass the rule for a start from C1 and fails only the stricter
    // one.
    QTest::newRow("from L1, even") << QStringList { u"design"_s, u"ladder6"_s, u"--mode"_s, u"l1"_s, u"--l"_s, u"4"_s } << 3
        << u"tav4 design: Mode 1:4:5 breaks the transfer rule from L1: every multiplier must be odd, and 4 is even.\n"_s;
    // The value begins with a minus sign and must still be read as the value of --C1, not as
    // another option; the refusal comes from the design, with status 3.
    QTest::newRow("negative C1") << QStringList { u"design"_s, u"ladder6"_s, u"--C1"_s, u"-1n"_s } << 3
        << u"tav4 design: The given C1 must be positive.\n"_s;
    // Positions count from 1: the comma is the third character, and the caret stands under it
    // after the indent of four spaces.
    QTest::newRow("unusable text") << QStringList { u"design"_s, u"ladder6"_s, u"--L3"_s, u"28,2m"_s } << 2
        << u"tav4 design: --L3 \"28,2m\": unusable character ',' at position 3; write an inductance as 28.2mH, 28.2m or 0.0282\n    28,2m\n      ^\n"_s;
    // The next two options belong to networks with a fourth stage. Their messages are not
    // compared, only the status.
    QTest::newRow("no L4 on ladder6") << QStringList { u"design"_s, u"ladder6"_s, u"--L4"_s, u"1"_s } << 2 << QString();
    QTest::newRow("no n on magnifier") << QStringList { u"modes"_s, u"magnifier"_s, u"--n"_s, u"4"_s } << 2 << QString();
    QTest::newRow("two to standard output") << QStringList { u"design"_s, u"ladder6"_s, u"--netlist"_s, u"-"_s, u"--csv"_s, u"-"_s } << 2
        << u"tav4: -: two outputs to standard output; it takes one export or --save-design, in place of the report\nUsage: tav4 design ladder6 [OPTIONS]\nTry 'tav4 design ladder6 --help' for more information.\n"_s;
    QTest::newRow("empty file name") << QStringList { u"design"_s, u"magnifier"_s, u"--save-design"_s, u""_s } << 2
        << u"tav4: --save-design: an empty name names no file\nUsage: tav4 design magnifier [OPTIONS]\nTry 'tav4 design magnifier --help' for more information.\n"_s;
    QTest::newRow("max-m too large") << QStringList { u"modes"_s, u"ladder6"_s, u"--max-m"_s, u"101"_s } << 2 << QString();
    // Each limit: multipliers 1 to 1000, --max-m 2 to 100, --samples 1 to 1000000, pictures of
    // 1 to 16384 pixels a side, a start other than 0.
    QTest::newRow("multiplier 1000") << QStringList { u"design"_s, u"magnifier"_s, u"--k"_s, u"2"_s, u"--l"_s, u"3"_s, u"--m"_s, u"1000"_s } << 0 << QString();
    // The range is tested before the steps: 1001 - 3 = 998 is even and would break the transfer
    // rule as well, yet the message speaks of the range. The row before passes with 1000, whose
    // step from 3 is 997.
    QTest::newRow("multiplier 1001") << QStringList { u"design"_s, u"magnifier"_s, u"--k"_s, u"2"_s, u"--l"_s, u"3"_s, u"--m"_s, u"1001"_s } << 3
        << u"tav4 design: Mode 2:3:1001 is refused: every multiplier is a whole number from 1 to 1000.\n"_s;
    // Here too the range comes first, since the step from 0 to 2 is even.
    QTest::newRow("multiplier 0") << QStringList { u"design"_s, u"magnifier"_s, u"--k"_s, u"0"_s } << 3
        << u"tav4 design: Mode 0:2:3 is refused: every multiplier is a whole number from 1 to 1000.\n"_s;
    QTest::newRow("C1 = 0") << QStringList { u"design"_s, u"magnifier"_s, u"--C1"_s, u"0"_s } << 3
        << u"tav4 design: The given C1 must be positive.\n"_s;
    QTest::newRow("v1 = 0") << QStringList { u"design"_s, u"ladder8"_s, u"--v1"_s, u"0"_s } << 3
        << u"tav4 design: The charge v1 of C1 at the start must not be 0.\n"_s;
    // The start current exists only in the mode from L1, so the row has to select that mode to
    // reach this refusal.
    QTest::newRow("i1 = 0") << QStringList { u"design"_s, u"ladder6"_s, u"--mode"_s, u"l1"_s, u"--i1"_s, u"0"_s } << 3
        << u"tav4 design: The current i1 in L1 at the start must not be 0.\n"_s;
    // The rows from here on take each limit from both sides: the last value allowed gives 0, its
    // neighbour outside gives 2.
    QTest::newRow("max-m 100") << QStringList { u"modes"_s, u"magnifier"_s, u"--max-m"_s, u"100"_s } << 0 << QString();
    QTest::newRow("max-m 2") << QStringList { u"modes"_s, u"ladder6"_s, u"--max-m"_s, u"2"_s } << 0 << QString();
    QTest::newRow("max-m 1") << QStringList { u"modes"_s, u"ladder6"_s, u"--max-m"_s, u"1"_s } << 2 << QString();
    QTest::newRow("one sample") << QStringList { u"design"_s, u"ladder6"_s, u"--csv"_s, u"-"_s, u"--samples"_s, u"1"_s } << 0 << QString();
    QTest::newRow("no sample") << QStringList { u"design"_s, u"ladder6"_s, u"--csv"_s, u"-"_s, u"--samples"_s, u"0"_s } << 2 << QString();
    QTest::newRow("samples 1000001") << QStringList { u"design"_s, u"ladder6"_s, u"--csv"_s, u"-"_s, u"--samples"_s, u"1000001"_s } << 2 << QString();
    // One side at a time leaves the range, the width here and the height in the next row, so that
    // a test of one side alone would be noticed.
    QTest::newRow("picture 16385 wide") << QStringList { u"design"_s, u"ladder6"_s, u"--svg"_s, u"-"_s, u"--size"_s, u"16385x1"_s } << 2
        << u"tav4: --size: \"16385x1\" is no size WxH of 1 to 16384 pixels each\nUsage: tav4 design ladder6 [OPTIONS]\nTry 'tav4 design ladder6 --help' for more information.\n"_s;
    QTest::newRow("picture 0 high") << QStringList { u"design"_s, u"ladder6"_s, u"--svg"_s, u"-"_s, u"--size"_s, u"1x0"_s } << 2 << QString();
    // clang-format on
}

void TestHigherOrderCli::statuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, error);
    const CliRun r = runCli(utf8Arguments(arguments));
    QCOMPARE(r.status, status);
    // With a message given, standard output must be empty too: a refused run prints no part of a
    // report that a pipe could take for a result.
    if (!error.isEmpty()) {
        QCOMPARE(QString::fromUtf8(r.err), error);
        QCOMPARE(r.out, QByteArray());
    }
}

// From L1 the smallest multipliers are 1:3:5, the gain is in V/A and T = pi/(2 w0).
void TestHigherOrderCli::fromL1()
{
    // A start current other than 1 A shows that --i1 reaches the peaks: the 2 comes back below as
    // the peak of i_L1.
    const CliRun r = runCli({ "design", "magnifier", "--mode", "l1", "--i1", "2", "--json" });
    QCOMPARE(r.status, 0);
    const nlohmann::json document = nlohmann::json::parse(r.out.toStdString());
    QCOMPARE(document["multipliers"].get<std::vector<int>>(), (std::vector<int> { 1, 3, 5 }));
    QCOMPARE(document["mode"].get<std::string>(), std::string("l1"));
    // The two gains have different dimensions, so a document from L1 must not carry the field of
    // the other start.
    QVERIFY(!document.contains("voltage_gain"));
    const nlohmann::json &values = document["values"];
    // The root of henries over farads is in ohms, which is the unit in the name of the field.
    QCOMPARE(document["transresistance_gain_ohm"].get<double>(),
             std::sqrt(values["L1"].get<double>() / values["C3"].get<double>()));
    // The transfer takes a quarter of the period of the first frequency, 1 / (4 f1), where a start
    // from C1 takes half. As the first multiplier is 1, f1 again stands for w0.
    QCOMPARE(document["transfer_time_s"].get<double>(),
             (M_PI / 2) / (2 * M_PI * document["f_Hz"][0].get<double>()));
    QCOMPARE(document["peaks"]["i_L1_A"]["value"].get<double>(), 2.0);
    // Against 0.0 the fuzzy comparison accepts nothing but zero, so the peak must lie exactly at
    // the start.
    QCOMPARE(document["peaks"]["i_L1_A"]["t_s"].get<double>(), 0.0);
    QCOMPARE(document["report"][0].get<std::string>(), std::string("Initial energy in L1"));
}

void TestHigherOrderCli::modesTable()
{
    const CliRun r = runCli({ "modes", "ladder6", "--max-m", "5" });
    QCOMPARE(r.status, 0);
    const QStringList lines = r.outLines();
    // The header and five modes: with m up to 5 the rules leave 1:2:3, 1:2:5, 1:4:5, 2:3:4 and
    // 3:4:5.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(
        lines[0],
        u"k  l  m     gain           T           f1          C1          L1          L2          C2          L3          C3  refusal"_s);
    // The first row is the default ladder6, so its numbers must agree with the report tested
    // above, here rounded to six digits.
    QCOMPARE(
        lines[1],
        u"1  2  3      2.2  15.1664 \u00b5s  32.9677 kHz  1.00000 nF  10.6818 mH  12.8182 mH  440.771 pF  28.2000 mH  206.612 pF"_s);
    const CliRun csv = runCli({ "modes", "ladder6", "--max-m", "3", "--csv" });
    // This cuts out the first record with its line end. Without any '\n' indexOf gives -1, left(0)
    // is empty and the comparison fails in the ordinary way.
    QCOMPARE(csv.out.left(csv.out.indexOf('\n') + 1),
             QByteArray("k,l,m,gain (V/V),T (s),f1 (Hz),C1 (F),L1 (H),L2 (H),C2 (F),L3 (H),C3 "
                        "(F),refusal\r\n"));
    const CliRun json = runCli({ "modes", "magnifier", "--max-m", "40", "--json" });
    QCOMPARE(json.status, 0);
    const nlohmann::json document = nlohmann::json::parse(json.out.toStdString());
    // The expected count comes from the library's own list of allowed sets, so the table may
    // neither drop a set nor add one.
    QCOMPARE(document["rows"].size(), allowedMultiplierSets(3, 40).size());
    QCOMPARE(document["rows"][0]["values"]["k12"].get<double>(), std::sqrt(5.0 / 11));
}

void TestHigherOrderCli::exportsAndDesignFile()
{
    // The folder and everything in it are removed when this object is destroyed, so it has to
    // outlive all the runs below.
    QTemporaryDir folder;
    const QByteArray netlist = folder.filePath(u"m.cir"_s).toUtf8();
    const QByteArray csv = folder.filePath(u"m.csv"_s).toUtf8();
    const QByteArray file = folder.filePath(u"m.tav4"_s).toUtf8();
    // One run writes the netlist, the table and the design file while the JSON still goes to
    // standard output. That output and the netlist are the references for the runs that follow.
    const CliRun r = runCli({ "design", "magnifier", "--k", "3", "--l", "4", "--m", "9", "--C3",
                              "22p", "--json", "--netlist", netlist, "--csv", csv, "--samples",
                              "10", "--save-design", file });
    QCOMPARE(r.status, 0);
    QFile cir(QString::fromUtf8(netlist));
    QVERIFY(cir.open(QIODevice::ReadOnly));
    const QByteArray cirText = cir.readAll();
    QVERIFY(cirText.startsWith("* tav4: Three-coil magnifier, mode 3:4:9"));
    // The 22p of the command line arrives in farads, and C3 starts without charge because the
    // energy begins in C1.
    QVERIFY(cirText.contains("\nC3 n3 0 2.2e-11 IC=0e+00\n"));
    QVERIFY(cirText.endsWith(" v(n1) v(n2) v(n3)\n.end\n"));
    QFile table(QString::fromUtf8(csv));
    QVERIFY(table.open(QIODevice::ReadOnly));
    // Ten samples make twelve line ends in all. Counting the pair "\r\n" also fails if the lines
    // end in a bare '\n'.
    QCOMPARE(table.readAll().count("\r\n"), 12);
    // An export to "-" takes the place of the report on standard output.
    const CliRun piped = runCli({ "design", "magnifier", "--k", "3", "--l", "4", "--m", "9", "--C3",
                                  "22p", "--netlist", "-" });
    QCOMPARE(piped.status, 0);
    QCOMPARE(piped.out, cirText);
    // The design file gives the same design back.
    const CliRun back = runCli({ "design", "magnifier", "--file", file, "--json" });
    QCOMPARE(back.status, 0);
    // Comparing all bytes means that every choice visible in the JSON, the multipliers as well as
    // C3, has to survive the way through the file.
    QCOMPARE(back.out, r.out);
    // tav4 design without DESIGN runs the file's network as its subcommand does.
    const CliRun plain = runCli({ "design", "--file", file, "--json" });
    QCOMPARE(plain.status, 0);
    QCOMPARE(plain.out, r.out);
    QFile saved(QString::fromUtf8(file));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The file keeps the value as a string, 22 with its exponent, and not as a rounded binary
    // number. The key k must follow on the next line, so the order and the indent are fixed too.
    QVERIFY(saved.readAll().contains("\"C3\": \"22e-12\",\n        \"k\": \"3\","));
    // A magnifier's file is not one of the 6th-order ladder.
    const CliRun other = runCli({ "design", "ladder6", "--file", file });
    QCOMPARE(other.status, 2);
    QCOMPARE(QString::fromUtf8(other.err),
             u"tav4 design: Design file \"%1\" holds a magnifier design: run tav4 design "
             "magnifier --file FILE.\n"_s.arg(QString::fromUtf8(file)));
}

// This main makes a QCoreApplication only, so the test needs no display.
QTEST_GUILESS_MAIN(TestHigherOrderCli)
#include "tst_higherordercli.moc"
