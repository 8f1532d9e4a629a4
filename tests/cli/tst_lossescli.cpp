// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 losses and the loss options of tav4 design, run in the process: the JSON fields, the
// text, the lossy exports beside the lossless ones, and every refused loss with its message,
// its exit status and nothing written.
#include "clirun.h"
#include "filebytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <set>

using namespace Qt::StringLiterals;

// Drives the command line through runCli and judges each run by its exit status, its standard
// output and its error text, so argument parsing, analysis and printing are tested together.
// Expected figures come from three sources: numbers written out here, a second run that must agree
// with the first, or answers of one run fed back as options of the next. Table-driven tests take
// their rows from the function of the same name ending in _data, and each row runs on its own.
// Tests that write files use a fresh temporary directory, so no test relies on what another left
// behind.
class TestLossesCli : public QObject
{
    Q_OBJECT

private slots:
    void jsonFields();
    void text();
    void exportsWithLosses();
    void partsWithLosses();
    void designFileKeepsTheLosses();
    // QTest finds this function by its name, calls it before refused() and then runs refused()
    // once per row; renaming one of such a pair without the other breaks the link.
    void refused_data();
    void refused();
    void higherOrderAnalysis();
    void higherOrderExports();
    void higherOrderInverse();
    void higherOrderLimits_data();
    void higherOrderLimits();
    void acceptedAtTheLimits_data();
    void acceptedAtTheLimits();
    void analysisRefused_data();
    void analysisRefused();
    void breakoutAndSparkLength();
    void halfcyclesTakeTheFirstPeaks_data();
    void halfcyclesTakeTheFirstPeaks();
};

// The default low-pass design with Q = 100 on both coils delivers 95.63 % near 15.83 us.
void TestLossesCli::jsonFields()
{
    // The target only adds the inverse question to the report; the losses analysed are still those
    // of Q = 100 on both coils.
    const CliRun run = runCli(
        { "losses", "lowpass", "--Q1", "100", "--Q2", "100", "--target", "0.9", "--json" });
    QCOMPARE(run.status, 0);
    const nlohmann::json j = nlohmann::json::parse(run.out.toStdString());
    // The presence check has to come first: j is const, and operator[] on a const json object must
    // not be given a key that is absent. QVERIFY2 leaves the test at the first missing field and
    // prints its name.
    for (const char *field :
         { "share_at_transfer_time", "first_share_peak", "best_share_peak", "share_peaks",
           "current_zeros", "best_quench", "modes", "R_ohm", "inverse" })
        QVERIFY2(j.contains(field), field);
    // Peak indices count from 1, so 2 is the last of the two entries in share_peaks.
    QCOMPARE(j["best_share_peak"]["index"].get<int>(), 2);
    // The tolerance is half a unit in the last digit of the expected figure: 0.956282 differs from
    // 0.9563 by 1.8e-5, within 5e-5. The time below follows the same pattern, 15.82706 us against
    // 15.83 us within 0.005 us.
    QVERIFY(std::abs(j["best_share_peak"]["value"].get<double>() - 0.9563) < 5e-5);
    QVERIFY(std::abs(j["best_share_peak"]["t_s"].get<double>() - 15.83e-6) < 5e-9);
    QCOMPARE(j["share_peaks"].size(), size_t(2));
    QCOMPARE(j["current_zeros"].size(), size_t(3));
    QCOMPARE(j["modes"].size(), size_t(2));
    // R = w L / Q: L1 = 15.8625 mH with C1 = 1 nF, L2 = 28.2 mH with C2 = 360 pF.
    QCOMPARE(j["R_ohm"][0].get<double>(), std::sqrt(15.8625e-3 / 1e-9) / 100);
    // sqrt(28.2e-3 / 360e-12) is 8850.612 ohms, and a hundredth of it gives the 88.5061 ohms that
    // the text report shows.
    QVERIFY(std::abs(j["R_ohm"][1].get<double>() - std::sqrt(28.2e-3 / 360e-12) / 100) < 1e-12);
    QVERIFY(j["inverse"]["min_Q_output"].get<double>() > 0);
    // Both coils at Q = 100 already deliver more than the target of 0.9, so the equal Q that just
    // meets it lies below 100. With L1 held at Q1 = 100 instead, less is lost there and the output
    // coil may be the poorer one.
    QVERIFY(j["inverse"]["min_Q_equal"].get<double>() > j["inverse"]["min_Q_output"].get<double>());
    // Without losses every mode's Q is infinite (null), and the whole energy arrives at T.
    const CliRun lossless = runCli({ "losses", "transformer", "--json" });
    QCOMPARE(lossless.status, 0);
    const nlohmann::json k = nlohmann::json::parse(lossless.out.toStdString());
    // JSON has no number for infinity, so a reader of this field must expect null here.
    QVERIFY(k["modes"][0]["Q"].is_null());
    QVERIFY(std::abs(k["share_at_transfer_time"].get<double>() - 1) < 1e-14);
}

// Compares the readable report word for word, units and rounding included, so a change of wording
// or of the number of digits shows up here even when the computed values are unchanged.
void TestLossesCli::text()
{
    const CliRun run = runCli({ "losses", "lowpass", "--Q1", "100", "--Q2", "100" });
    QCOMPARE(run.status, 0);
    const QStringList lines = run.outLines();
    // The head is compared by position, since its five lines must come first and in this order.
    // The later lines are looked up with contains, which leaves their place in the report free.
    QCOMPARE(lines.mid(0, 5),
             QStringList({ u"Losses of the low-pass design, energy in C1"_s,
                           u"  R1 = 39.8278 \u03a9 (Q1 = 100), R2 = 88.5061 \u03a9 (Q2 = 100)"_s,
                           u"  load none, streamers 0 F across C2"_s,
                           u"Lossless energy transfer time T: 15.82689 \u00b5s"_s,
                           u"Output share at T: 95.6282 %"_s }));
    // The peak is not at T itself: with losses it comes 0.17 ns later (15.82706 against 15.82689
    // us), too little to change the share in the digits shown.
    QVERIFY(lines.contains(u"Best peak: 95.6282 % at 15.82706 \u00b5s (peak 2)"_s));
    QVERIFY(lines.contains(u"Best quench: 95.6284 % left in the network at 15.83261 \u00b5s, the "
                           "energy outside C1 when a gap in series with C1 opens at a zero of its "
                           "current."_s));
}

// --R1 0 --R2 0 leaves the table as it is; Q = 100 changes it and puts R1, R2 and the load
// into the netlist.
void TestLossesCli::exportsWithLosses()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray plain = dir.filePath(u"plain.csv"_s).toUtf8();
    const QByteArray zero = dir.filePath(u"zero.csv"_s).toUtf8();
    const QByteArray lossy = dir.filePath(u"lossy.csv"_s).toUtf8();
    const QByteArray netlist = dir.filePath(u"lossy.cir"_s).toUtf8();
    // The lossless table is the reference for both comparisons below, so it is written without any
    // loss option at all.
    QCOMPARE(runCli({ "design", "lowpass", "--no-value-file", "--csv", plain }).status, 0);
    QCOMPARE(
        runCli({ "design", "lowpass", "--no-value-file", "--csv", zero, "--R1", "0", "--R2", "0" })
            .status,
        0);
    // One run writes the table and the netlist, so both exports are made from the same set of
    // losses. The load and the streamers are typed with suffixes, 100k and 5p, and must reach the
    // netlist as 1e+05 and 5e-12.
    QCOMPARE(runCli({ "design", "lowpass", "--no-value-file", "--csv", lossy, "--netlist", netlist,
                      "--Q1", "100", "--Q2", "100", "--rload", "100k", "--streamer", "5p" })
                 .status,
             0);
    // The comparison is byte for byte: a loss given as zero may not even alter the last digit of a
    // sample or add a column.
    QCOMPARE(fileBytes(QString::fromUtf8(zero)), fileBytes(QString::fromUtf8(plain)));
    const QByteArray table = fileBytes(QString::fromUtf8(lossy));
    QVERIFY(table != fileBytes(QString::fromUtf8(plain)));
    // Counting the CRLF pairs checks the line ends and the length of the table at once.
    QCOMPARE(table.count("\r\n"), 302);
    const QByteArray circuit = fileBytes(QString::fromUtf8(netlist));
    // Each resistor sits in series with its coil through an extra node: L1 runs from in to l1 and
    // R1 from l1 to ground, L2 from out to l2 and R2 from l2 back to in. The coil entries stop
    // after the node names, which leaves the inductance unchecked, while the resistors must carry
    // all their digits.
    for (const char *line :
         { "L1 in l1 ", "R1 l1 0 3.982775414205526e+01\n", "L2 out l2 ",
           "R2 l2 in 8.850612031567836e+01\n", "RLOAD out 0 1e+05\n", "CS out 0 5e-12 IC=0e+00\n" })
        QVERIFY2(circuit.contains(line), line);
}

// tav4 parts takes the same losses: with the designed parts its efficiency is the best peak
// of tav4 losses, and its analyses name the losses.
void TestLossesCli::partsWithLosses()
{
    // 360 pF is the C2 of the design itself, so fitting it changes nothing and the efficiency can
    // be held to the analysis of the pure design within 1e-12.
    const CliRun parts = runCli(
        { "parts", "lowpass", "--Q1", "100", "--Q2", "100", "--with", "C2=360p", "--json" });
    QCOMPARE(parts.status, 0);
    const CliRun losses = runCli({ "losses", "lowpass", "--Q1", "100", "--Q2", "100", "--json" });
    const nlohmann::json p = nlohmann::json::parse(parts.out.toStdString());
    const nlohmann::json l = nlohmann::json::parse(losses.out.toStdString());
    QVERIFY(std::abs(p["efficiency"].get<double>() - l["best_share_peak"]["value"].get<double>())
            < 1e-12);
    // QCOMPARE on doubles allows a relative difference of about 1e-12, so this asks for the same
    // resistance from both commands, not for identical bits.
    QCOMPARE(p["losses"]["R1_ohm"].get<double>(), l["R_ohm"][0].get<double>());
    // This run names no part and adds a load, to see the line of text that states the losses; 1M
    // must come out as 1.00000 megohms.
    const CliRun text = runCli(
        { "parts", "lowpass", "--Q1", "100", "--Q2", "100", "--rload", "1M", "--samples", "200" });
    QCOMPARE(text.status, 0);
    QVERIFY(text.outLines().contains(
        u"Losses: R1 = 39.8278 \u03a9, R2 = 88.5061 \u03a9, load 1.00000 M\u03a9, streamers 0 F"_s));
    // A negative Q ends with status 2 here as well, the status that the losses and design commands
    // give for a refused loss.
    QCOMPARE(runCli({ "parts", "lowpass", "--Q1", "-3" }).status, 2);
}

// tav4 design --save-design keeps the losses, and tav4 losses --file and tav4 design --file
// read them back; an option given over the file replaces the file's.
void TestLossesCli::designFileKeepsTheLosses()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray file = dir.filePath(u"lossy.tav4"_s).toUtf8();
    // One coil is given by its Q and the other by its resistance, which is allowed because the
    // exclusion of R and Q holds within one coil only.
    QCOMPARE(runCli({ "design", "symmetrical", "--no-value-file", "--Q1", "80", "--R2", "12.5",
                      "--rload", "300k", "--save-design", file })
                 .status,
             0);
    // The file stores the options as the strings that were typed, 300k and not 300000, and holds
    // only those that were given: no R1, Q2 or streamer entry may appear between them.
    QVERIFY(fileBytes(QString::fromUtf8(file))
                .contains("\"losses\": {\n        \"Q1\": \"80\",\n        \"R2\": \"12.5\",\n"
                          "        \"rload\": \"300k\"\n    }"));
    // The two outputs are compared whole, so each figure of the report must be the same whether
    // the losses came from the file or from the command line.
    const CliRun fromFile = runCli({ "losses", "--file", file, "--json" });
    const CliRun fromOptions = runCli(
        { "losses", "symmetrical", "--Q1", "80", "--R2", "12.5", "--rload", "300k", "--json" });
    QCOMPARE(fromFile.status, 0);
    QCOMPARE(fromFile.out, fromOptions.out);
    // The file gives L1 by Q1 = 80 and the option gives it by R1. The result of 3 ohms shows that
    // R1 displaces the stored Q1 of that coil, and that the pair is not refused as it would be
    // with both on the command line.
    const CliRun over = runCli({ "losses", "--file", file, "--R1", "3", "--json" });
    QCOMPARE(nlohmann::json::parse(over.out.toStdString())["R_ohm"][0].get<double>(), 3.0);
    const QByteArray table = dir.filePath(u"t.csv"_s).toUtf8();
    const QByteArray again = dir.filePath(u"u.csv"_s).toUtf8();
    // The same round trip is made for the design command and judged by its CSV table: file and
    // options must lead to identical bytes.
    QCOMPARE(runCli({ "design", "--file", file, "--no-value-file", "--csv", table }).status, 0);
    QCOMPARE(runCli({ "design", "symmetrical", "--no-value-file", "--csv", again, "--Q1", "80",
                      "--R2", "12.5", "--rload", "300k" })
                 .status,
             0);
    QCOMPARE(fileBytes(QString::fromUtf8(table)), fileBytes(QString::fromUtf8(again)));
}

// Each row holds the loss options to append and a piece of the expected error. refused() looks for
// that piece inside the error text, so a row may leave out the tail of a message, as several of
// those at the limits do.
void TestLossesCli::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("negative R1") << QStringList { "--R1", "-1" } << "--R1: the resistance must be a finite number of ohms from 0";
    // Text that spells a special floating-point value is stopped while the number is read, so the
    // message names the character and not a range.
    QTest::newRow("NaN Q2")      << QStringList { "--Q2", "nan" } << "--Q2 \"nan\": unusable character 'n' at position 1";
    QTest::newRow("Q1 = 0")      << QStringList { "--Q1", "0" } << "--Q1: the quality factor must be a finite number above 0";
    QTest::newRow("load 0")      << QStringList { "--rload", "0" } << "--rload: the load must be a number of ohms above 0";
    // R2 and Q2 both describe the loss of the second coil, so giving the two is refused even
    // though each value alone would be accepted.
    QTest::newRow("R2 and Q2")   << QStringList { "--R2", "5", "--Q2", "5" } << "--R2 excludes --Q2";
    QTest::newRow("streamers")   << QStringList { "--streamer", "-1p" } << "--streamer: the capacitance must be a finite number from 0";
    // 1e300 is finite and not negative, so it passes the plain range test of the first row and is
    // stopped only by the limit of a million times Z1.
    QTest::newRow("R1 beyond")   << QStringList { "--R1", "1e300" } << "--R1: the loss of L1 lies beyond what the analysis resolves: at most 3.98277e+09 ohms (a Q1 from 1e-6)";
    // Likewise above 0 and therefore a valid number of ohms, but far below the least load, a
    // millionth of Z2.
    QTest::newRow("load shorts") << QStringList { "--rload", "1e-300" } << "--rload: the load shorts the output beyond what the analysis resolves: at least 0.00885062 ohms";
    // The first refused value beyond each limit of the low-pass design (Z1 = sqrt(L1/C1) =
    // 3982.775414 ohms, Z2 = sqrt(L2/C2) = 8850.612032 ohms); the limit itself is accepted.
    QTest::newRow("R1 just beyond")      << QStringList { "--R1", "3.982775415e9" } << "--R1: the loss of L1 lies beyond what the analysis resolves: at most 3.98277e+09 ohms";
    // Since R1 = Z1 / Q1, a Q1 under 1e-6 means a resistance above a million times Z1: the same
    // limit as in the row before, reached through the other option, which the message must then
    // name.
    QTest::newRow("Q1 just below 1e-6")  << QStringList { "--Q1", "0.999999e-6" } << "--Q1: the loss of L1 lies beyond what the analysis resolves";
    QTest::newRow("Q2 just above 1e12")  << QStringList { "--Q2", "1.000001e12" } << "--Q2: the quality factor lies beyond what the analysis resolves: at most 1e12";
    // A millionth of Z2 is 0.008850612032 ohms, so 8.850612e-3 falls short of it by about 4 parts
    // in a billion.
    QTest::newRow("load just shorts")    << QStringList { "--rload", "8.850612e-3" } << "--rload: the load shorts the output beyond what the analysis resolves: at least 0.00885062 ohms";
    // The upper limit is 1e12 times Z2, 8.850612032e15 ohms, which this load exceeds in its
    // seventh digit.
    QTest::newRow("load just open")      << QStringList { "--rload", "8.850613e15" } << "--rload: the load is as good as open beyond what the analysis resolves: at most 8.85061e+15 ohms";
    // A million times the 360 pF of C2 is 360 uF; the value typed is 0.0001 uF more.
    QTest::newRow("streamers just over") << QStringList { "--streamer", "360.0001u" } << "--streamer: the streamers exceed a million times the output capacitance";
    // clang-format on
}

// A refused loss: exit status 2, the option named, no value file and no export written, by
// tav4 losses and by tav4 design alike.
void TestLossesCli::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The value file and the table are both directed into an empty directory, so finding either
    // afterwards can only mean that this run wrote it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString values = dir.filePath(u"vond4.val"_s);
    const QString table = dir.filePath(u"t.csv"_s);
    const CliRun losses
        = runCli(utf8Arguments(QStringList { u"losses"_s, u"lowpass"_s } + arguments));
    // The status is compared before the text, so a run that was accepted by mistake is reported as
    // such and not as a missing message.
    QCOMPARE(losses.status, 2);
    QVERIFY2(losses.err.contains(message.toUtf8()), losses.err.constData());
    const CliRun design = runCli(utf8Arguments(
        QStringList { u"design"_s, u"lowpass"_s, u"--value-file"_s, values, u"--csv"_s, table }
        + arguments));
    QCOMPARE(design.status, 2);
    QVERIFY2(design.err.contains(message.toUtf8()), design.err.constData());
    // Nothing may reach standard output either: the refusal has to come before the design prints
    // its first line, not after a report is half done.
    QVERIFY(design.out.isEmpty());
    QVERIFY(!QFile::exists(values));
    QVERIFY(!QFile::exists(table));

    // This check does not use the row's arguments. A share of 1.5 would mean more energy at the
    // output than was put in, and is refused with the same status.
    const CliRun target = runCli({ "losses", "lowpass", "--target", "1.5" });
    QCOMPARE(target.status, 2);
    QVERIFY(target.err.contains("--target: the share must lie above 0"));
}

// tav4 losses NETWORK: the text's head and the JSON fields of tav4 losses DESIGN, one R per coil.
void TestLossesCli::higherOrderAnalysis()
{
    const CliRun run = runCli({ "losses", "ladder6", "--Q1", "100", "--Q2", "300", "--Q3", "300" });
    QCOMPARE(run.status, 0);
    const QStringList lines = run.outLines();
    // The same Q of 300 gives different resistances, 17.9757 and 38.9427 ohms, because each coil
    // has its own characteristic impedance: for L3 it is 11682.8 ohms, and 11682.8 / 300 =
    // 38.9427.
    QCOMPARE(lines.mid(0, 5),
             QStringList(
                 { u"Losses of the 6th-order low-pass ladder network, mode 1:2:3, energy in C1"_s,
                   u"  R1 = 32.6831 \u03a9 (Q1 = 100), R2 = 17.9757 \u03a9 (Q2 = 300), R3 = "
                   u"38.9427 \u03a9 (Q3 = 300)"_s,
                   u"  load none, streamers 0 F across C3"_s,
                   u"Lossless energy transfer time T: 15.16637 \u00b5s"_s,
                   u"Output share at T: 97.0318 %"_s }));
    QVERIFY(lines.contains(u"Best peak: 97.0318 % at 15.16643 \u00b5s (peak 2)"_s));
    // The first element fixes the type of the list as a pair of name and int, which is why the
    // second can be written with bare braces. The number is that of the coils, and the report must
    // have one resistance and one mode for each.
    for (const auto &[network, coils] : { std::pair("magnifier", 3), { "ladder8", 4 } }) {
        const CliRun json = runCli({ "losses", network, "--Q1", "50", "--rload", "1M", "--json" });
        QCOMPARE(json.status, 0);
        const nlohmann::json j = nlohmann::json::parse(json.out.toStdString());
        for (const char *field :
             { "share_at_transfer_time", "first_share_peak", "best_share_peak", "share_peaks",
               "current_zeros", "best_quench", "modes", "R_ohm", "rload_ohm", "streamer_F" })
            QVERIFY2(j.contains(field), field);
        QCOMPARE(j["R_ohm"].size(), size_t(coils));
        QCOMPARE(j["modes"].size(), size_t(coils));
        // Only Q1 was given, so L2 must stay without loss. Against 0.0 the tolerance of QCOMPARE
        // vanishes and the value has to be exactly zero.
        QCOMPARE(j["R_ohm"][1].get<double>(), 0.0);
        // The bounds are wide on purpose: the losses must take something away, but with only L1
        // and a 1 megohm load dissipating, more than half of the energy still arrives.
        QVERIFY(j["best_share_peak"]["value"].get<double>() < 1
                && j["best_share_peak"]["value"].get<double>() > 0.5);
    }
    // The value -1 begins with a dash yet has to be read as the argument of --halfcycles, not as
    // another option. The whole error text is compared, with the command's name in front and the
    // line end.
    const CliRun negative = runCli({ "losses", "ladder6", "--Q1", "10", "--halfcycles", "-1" });
    QCOMPARE(negative.status, 2);
    QCOMPARE(negative.err,
             QByteArray("tav4 losses: --halfcycles \"-1\": a whole number from 0 is "
                        "expected, such as 3\n"));
    // Without losses the whole energy arrives at T and every mode's Q is infinite (null).
    const nlohmann::json k
        = nlohmann::json::parse(runCli({ "losses", "magnifier", "--json" }).out.toStdString());
    // The tolerance is ten times that of the transformer in jsonFields().
    QVERIFY(std::abs(k["share_at_transfer_time"].get<double>() - 1) < 1e-13);
    QVERIFY(k["modes"][2]["Q"].is_null());
}

// The inverse answers checked by the forward analysis: the smallest equal Q delivers the
// target, the load the half of the unloaded share, the output coil's Q the target with Q1.
void TestLossesCli::higherOrderInverse()
{
    // Runs the command and returns the whole report as JSON, not only the best peak. Output that
    // is not JSON makes parse throw, which fails the test at that run.
    const auto best = [](const QByteArrayList &arguments) {
        const CliRun run = runCli(arguments);
        return nlohmann::json::parse(run.out.toStdString());
    };
    // Only Q1 is given here, so L2 and L3 are lossless while the inverse is solved. The checks
    // below must rebuild exactly these conditions apart from the quantity that was solved for.
    const nlohmann::json j
        = best({ "losses", "ladder6", "--Q1", "100", "--target", "0.9", "--json" });
    const nlohmann::json &inv = j["inverse"];
    for (const char *field :
         { "target_share", "min_Q_output", "min_Q_equal", "unloaded_share", "rload_halving_ohm" })
        QVERIFY2(inv.contains(field), field);
    // Seventeen significant digits are enough to bring a double back unchanged. With the default
    // of six, the rounding of the Q or the load could exceed the 1e-10 allowed below.
    const auto text = [](double x) { return QByteArray::number(x, 'g', 17); };
    const QByteArray q = text(inv["min_Q_equal"].get<double>());
    // The equal Q applies to all three coils, so it also replaces the Q1 = 100 of the first run.
    const nlohmann::json equal
        = best({ "losses", "ladder6", "--Q1", q, "--Q2", q, "--Q3", q, "--json" });
    QVERIFY(std::abs(equal["best_share_peak"]["value"].get<double>() - 0.9) < 1e-10);
    const QByteArray q3 = text(inv["min_Q_output"].get<double>());
    // Here Q1 stays at 100 and Q2 is left out, since the answer for the output coil assumes the
    // other losses as they were given.
    const nlohmann::json output
        = best({ "losses", "ladder6", "--Q1", "100", "--Q3", q3, "--json" });
    QVERIFY(std::abs(output["best_share_peak"]["value"].get<double>() - 0.9) < 1e-10);
    const QByteArray load = text(inv["rload_halving_ohm"].get<double>());
    const nlohmann::json loaded
        = best({ "losses", "ladder6", "--Q1", "100", "--rload", load, "--json" });
    // The reference is half of the unloaded share and not 0.5: with Q1 = 100 part of the energy is
    // already lost before a load is connected.
    QVERIFY(std::abs(loaded["best_share_peak"]["value"].get<double>()
                     - inv["unloaded_share"].get<double>() / 2)
            < 1e-10);
    const CliRun above = runCli({ "losses", "magnifier", "--target", "1.1" });
    QCOMPARE(above.status, 2);
    QCOMPARE(QString::fromUtf8(above.err),
             u"tav4 losses: --target: the share must lie above 0 and at most 100.0000 %, the best "
             "share without losses\n"_s);
}

// Zero losses leave the CSV table as it is; losses change it and put Rj, RLOAD and CS into the
// netlist, in series with the coils and across the output.
void TestLossesCli::higherOrderExports()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray plain = dir.filePath(u"plain.csv"_s).toUtf8();
    const QByteArray zero = dir.filePath(u"zero.csv"_s).toUtf8();
    const QByteArray lossy = dir.filePath(u"lossy.csv"_s).toUtf8();
    const QByteArray netlist = dir.filePath(u"lossy.cir"_s).toUtf8();
    QCOMPARE(runCli({ "design", "magnifier", "--csv", plain }).status, 0);
    // All three resistances are given as zero, so the path through the loss options is taken for
    // each coil and must still end in the lossless table.
    QCOMPARE(runCli({ "design", "magnifier", "--csv", zero, "--R1", "0", "--R2", "0", "--R3", "0" })
                 .status,
             0);
    QCOMPARE(runCli({ "design", "magnifier", "--csv", lossy, "--netlist", netlist, "--R1", "2",
                      "--R2", "5", "--R3", "7", "--rload", "1M", "--streamer", "5p" })
                 .status,
             0);
    QCOMPARE(fileBytes(QString::fromUtf8(zero)), fileBytes(QString::fromUtf8(plain)));
    const QByteArray table = fileBytes(QString::fromUtf8(lossy));
    QVERIFY(table != fileBytes(QString::fromUtf8(plain)));
    QCOMPARE(table.count("\r\n"), 302);
    const QByteArray circuit = fileBytes(QString::fromUtf8(netlist));
    // The nodes show the topology: L1 and L2 return to ground through R1 and R2 and are coupled by
    // K12, while L3 and R3 lead from n2 to the output n3, where RLOAD and CS are connected. The
    // initial condition is written IC=0 here, unlike the IC=0e+00 of the low-pass netlist.
    for (const char *line :
         { "L1 n1 l1 ", "R1 l1 0 2e+00\n", "L2 n2 l2 ", "R2 l2 0 5e+00\n", "L3 n2 l3 ",
           "R3 l3 n3 7e+00\n", "RLOAD n3 0 1e+06\n", "CS n3 0 5e-12 IC=0\n", "K12 L1 L2 " })
        QVERIFY2(circuit.contains(line), line);
}

// Each limit of the 6th-order ladder (L1 = 11/24 / (121/100) of 28.2 mH with C1 = 1 nF, L3 =
// 28.2 mH with C3 = 25/121 nF): the last value taken, the first refused (exit 2, the option
// and the limit named, nothing written).
void TestLossesCli::higherOrderLimits_data()
{
    // Each row is a pair of option lists as close together as the limit allows, so a limit that
    // moves either way fails the row: one side is then refused too early or the other accepted too
    // late.
    QTest::addColumn<QStringList>("accepted");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("R1") << QStringList { "--R1", "3268305093.13591" } << QStringList { "--R1", "3268305093.13592" } << "--R1: the loss of L1 lies beyond what the analysis resolves: at most 3.2683e+09 ohms (a Q1 from 1e-6)";
    // Rounded to double, both values would be the same number, 1e-6. The row therefore passes only
    // when the limit is tested with more precision than a double has.
    QTest::newRow("Q3") << QStringList { "--Q3", "1e-6" } << QStringList { "--Q3", "0.99999999999999999e-6" } << "--Q3: the loss of L3 lies beyond what the analysis resolves: at most 1.16828e+10 ohms (a Q3 from 1e-6)";
    // Zero is part of the range and the smallest step below it is not; a value this close to zero
    // must not be taken as zero.
    QTest::newRow("R2 negative") << QStringList { "--R2", "0" } << QStringList { "--R2", "-1e-300" } << "--R2: the resistance must be a finite number of ohms from 0";
    // Q2 = 0 is stopped by the sign rule and gets that message, not the one about the limit of
    // 1e-6, which is the lowest Q accepted.
    QTest::newRow("Q2 zero") << QStringList { "--Q2", "1e-6" } << QStringList { "--Q2", "0" } << "--Q2: the quality factor must be a finite number above 0";
    // A millionth of sqrt(L3/C3) is 0.011682807882 ohms, which lies between the two values. The
    // message shows it rounded up to 0.0116829, so the figure a user reads there is itself
    // accepted.
    QTest::newRow("rload") << QStringList { "--rload", "0.01168280789" } << QStringList { "--rload", "0.01168280788" } << "--rload: the load shorts the output beyond what the analysis resolves: at least 0.0116829 ohms";
    QTest::newRow("rload open") << QStringList { "--rload", "1.16828078816695e16" } << QStringList { "--rload", "1.16828078816696e16" } << "--rload: the load is as good as open beyond what the analysis resolves: at most 1.16828e+16 ohms (leave it out for no load)";
    // The refused value is 0.0001 above 1e12, where neighbouring doubles are about 0.00012 apart;
    // it is the closest step that a double could still tell from the limit.
    QTest::newRow("Q1 high") << QStringList { "--Q1", "1e12" } << QStringList { "--Q1", "1.0000000000000001e12" } << "--Q1: the quality factor lies beyond what the analysis resolves: at most 1e12";
    // A million times 25/121 nF is 206.611570247934 uF, so the two values differ in the last digit
    // typed and enclose it.
    QTest::newRow("streamer") << QStringList { "--streamer", "206.61157024793u" } << QStringList { "--streamer", "206.61157024794u" } << "--streamer: the streamers exceed a million times the output capacitance";
    QTest::newRow("R3 and Q3") << QStringList { "--R3", "1" } << QStringList { "--R3", "1", "--Q3", "5" } << "--R3 excludes --Q3";
    // A suffix must follow the number directly: 1k is a Q of 1000, while the blank in 1 k makes
    // the text unreadable as a number.
    QTest::newRow("text") << QStringList { "--Q1", "1k" } << QStringList { "--Q1", "1 k" } << "--Q1 \"1 k\"";
    // clang-format on
}

// Runs the accepted side first, which shows that the refusal that follows is due to the small step
// in the value and not to the option or the network. The refused side then goes through both
// commands, which must give the same message.
void TestLossesCli::higherOrderLimits()
{
    QFETCH(QStringList, accepted);
    QFETCH(QStringList, refused);
    QFETCH(QString, message);
    QCOMPARE(runCli(utf8Arguments(QStringList { u"losses"_s, u"ladder6"_s } + accepted)).status, 0);
    const CliRun losses
        = runCli(utf8Arguments(QStringList { u"losses"_s, u"ladder6"_s } + refused));
    QCOMPARE(losses.status, 2);
    QVERIFY2(losses.err.contains(message.toUtf8()), losses.err.constData());
    QVERIFY(losses.out.isEmpty());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString table = dir.filePath(u"t.csv"_s);
    const CliRun design = runCli(
        utf8Arguments(QStringList { u"design"_s, u"ladder6"_s, u"--csv"_s, table } + refused));
    QCOMPARE(design.status, 2);
    QVERIFY2(design.err.contains(message.toUtf8()), design.err.constData());
    QVERIFY(design.out.isEmpty());
    // The CSV table is the only export requested here, so it is the only file looked for.
    QVERIFY(!QFile::exists(table));
}

// These are the counterparts of the refused rows, for the low-pass design: values exactly at a
// limit or just inside it, and the extreme counts and targets.
void TestLossesCli::acceptedAtTheLimits_data()
{
    QTest::addColumn<QStringList>("arguments");
    // clang-format off
    QTest::newRow("R1 = 0")               << QStringList { "--R1", "0" };
    // A million times Z1 is 3982775414.2 ohms, so this value is just inside; 3.982775415e9 is the
    // neighbour that is refused.
    QTest::newRow("R1 at 1e6 Z1")         << QStringList { "--R1", "3.982775414e9" };
    // The figure printed in the refusal must work when it is typed back. Ordinary rounding of
    // 3.982775e9 would show 3.98278e9, above the limit, so the most is rounded down.
    QTest::newRow("R1 at the shown most") << QStringList { "--R1", "3.98277e9" };
    QTest::newRow("Q1 = 1e-6")            << QStringList { "--Q1", "1e-6" };
    QTest::newRow("Q2 = 1e12")            << QStringList { "--Q2", "1e12" };
    // 1e-4000 is far below the smallest double, about 5e-324, and would become zero there. A
    // resistance too small to matter must be accepted and not reported as unreadable.
    QTest::newRow("tiny R2")              << QStringList { "--R2", "1e-4000" };
    // The least is rounded the other way: 0.008850612 is shown as 0.00885062, because 0.00885061
    // would lie below the limit and be refused.
    QTest::newRow("load at the least")    << QStringList { "--rload", "0.00885062" };
    QTest::newRow("load at the most")     << QStringList { "--rload", "8.85061e15" };
    QTest::newRow("streamers = 0")        << QStringList { "--streamer", "0" };
    QTest::newRow("streamers at 1e6 C2")  << QStringList { "--streamer", "360u" };
    QTest::newRow("halfcycles = 0")       << QStringList { "--halfcycles", "0" };
    // This is 2^64 - 1, the largest 64-bit count; any step that adds one to it would wrap to 0.
    // The next number up is refused in analysisRefused_data().
    QTest::newRow("halfcycles SIZE_MAX")  << QStringList { "--halfcycles", "18446744073709551615" };
    // No loss is given in this row, so a share of 1 is exactly what the network can deliver, and
    // rounding in the computed best share must not turn it away.
    QTest::newRow("target at the best")   << QStringList { "--target", "1" };
    QTest::newRow("tiny target")          << QStringList { "--target", "1e-300" };
    // clang-format on
}

// A value at its limit runs, and the report shows no infinite or undefined figure but the Q of
// a lossless coil.
void TestLossesCli::acceptedAtTheLimits()
{
    QFETCH(QStringList, arguments);
    const CliRun run = runCli(utf8Arguments(QStringList { u"losses"_s, u"lowpass"_s } + arguments));
    QCOMPARE(run.status, 0);
    QVERIFY(run.err.isEmpty());
    QByteArray text = run.out;
    // A lossless coil or mode rightly shows an infinite Q, so those three spellings are removed
    // from a copy first. What remains is searched for the bare letters, so even a word such as
    // infinite in the report would fail the test; the message prints the full output.
    text.replace("(Q1 = inf)", "").replace("(Q2 = inf)", "").replace("Q = inf", "");
    QVERIFY2(!text.contains("inf") && !text.contains("nan"), run.out.constData());
}

// Rows for options that ask questions of the analysis and do not describe a loss. The messages
// must be complete here, because analysisRefused() compares the entire error text.
void TestLossesCli::analysisRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("halfcycles SIZE_MAX + 1") << QStringList { "--halfcycles", "18446744073709551616" } << "--halfcycles \"18446744073709551616\": a whole number from 0 is expected, such as 3";
    // A negative count must be refused as such and not wrap round to a huge unsigned number, which
    // would be a valid count.
    QTest::newRow("negative halfcycles")     << QStringList { "--halfcycles", "-1" } << "--halfcycles \"-1\": a whole number from 0 is expected, such as 3";
    QTest::newRow("target 0")                << QStringList { "--target", "0" } << "--target: the share must lie above 0 and at most 100.0000 %, the best share without losses";
    // The excess of one part in a million is not visible in the limit as printed, 100.0000 %, but
    // must still be refused.
    QTest::newRow("target above the best")   << QStringList { "--target", "1.000001" } << "--target: the share must lie above 0 and at most 100.0000 %, the best share without losses";
    QTest::newRow("breakout at 0 V")         << QStringList { "--breakout", "0" } << "--breakout: the breakout voltage must be positive and finite";
    // The voltage is valid and the threshold is too, but a field can only be turned into a voltage
    // by the shape of a top load, which 100k does not have.
    QTest::newRow("threshold of a voltage")  << QStringList { "--breakout", "100k", "--threshold", "2M" } << "--threshold: a breakout field belongs to a top load, not to a voltage given in volts";
    QTest::newRow("no breakout field")       << QStringList { "--breakout", "sphere:diameter=0.3", "--threshold", "-1" } << "--threshold: the breakout field must be a positive field in V/m (3M is the usual 30 kV/cm)";
    // A sphere 0.3 m across has a radius of 150 mm, so with its centre at 100 mm it would reach 50
    // mm below the ground plane. This message names the top load's height and not the option.
    QTest::newRow("top load in the ground")  << QStringList { "--breakout", "sphere:diameter=0.3,height=0.1" } << "top load height: at 100.000 mm the top load reaches the ground plane; its centre must be higher than 150.000 mm";
    QTest::newRow("no bangs")                << QStringList { "--bps", "0" } << "--bps: the bangs per second must be positive and finite";
    // A rate of 100 is valid in itself; it is the chosen mode that makes the spark-length rule
    // inapplicable.
    QTest::newRow("an induction coil's rate") << QStringList { "--mode", "l1", "--l", "3", "--bps", "100" } << "--bps: the spark-length rule is one of spark-gap coils, whose bang starts with the energy in C1";
    // clang-format on
}

// The options of tav4 losses alone: exit status 2 and nothing printed.
void TestLossesCli::analysisRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliRun run = runCli(utf8Arguments(QStringList { u"losses"_s, u"lowpass"_s } + arguments));
    QCOMPARE(run.status, 2);
    // The comparison is exact, so a second message or a stray warning would fail it as well.
    QCOMPARE(QString::fromUtf8(run.err), u"tav4 losses: "_s + message + u"\n"_s);
    QVERIFY(run.out.isEmpty());
}

// The bang of the default transformer design with Q1 = 100, Q2 = 300 from 20 kV: C2 (15 pF)
// holds C2 V^2 / 2 when v2 reaches 100 kV; the spark rule is fed with that energy. A top load
// gives the breakout voltage that tav4 coil topload gives it.
void TestLossesCli::breakoutAndSparkLength()
{
    // Both runs share these options, so the second differs only in how the breakout voltage is
    // given.
    const QStringList bang { "losses", "transformer", "--Q1", "100", "--Q2", "300", "--v1", "20k" };
    const CliRun run
        = runCli(utf8Arguments(bang + QStringList { "--breakout", "100k", "--bps", "120" }));
    QCOMPARE(run.status, 0);
    const QStringList lines = run.outLines();
    // indexOf gives -1 when the line is missing. The block must also not be the first line, since
    // the analysis itself is printed before it.
    const qsizetype at = lines.indexOf(u"Breakout of the output at 100.000 kV (given):"_s);
    QVERIFY(at > 0);
    // The figures hang together: 15 pF at 100 kV holds 75 mJ, which is 37.5 % of 200 mJ. The best
    // peak would hold 191.926 mJ, hence 116.926 mJ too much. 75 mJ at 120 bangs/s makes 9 W, whose
    // root 3 times 1.7 inches is 129.5 mm, shown to two digits as 130, with 97 and 160 for -25 and
    // +25 %. The breakout is met at -100 kV, so it is the magnitude of v2 that counts.
    QCOMPARE(lines.mid(at, 7),
             QStringList({
                 u"Breakout of the output at 100.000 kV (given):"_s,
                 u"  first reached at 2.111408 µs, in half cycle 2 of v2 (v2 = -100.000 kV)"_s,
                 u"  output energy then 75.0000 mJ (37.5000 % of the initial energy)"_s,
                 u"  the best peak (95.9628 % at 2.584558 µs) comes after it: the figures "
                 u"without streamers overstate the output by 116.926 mJ"_s,
                 QString(),
                 u"Spark length, a rule of thumb (J. Freau's for spark-gap coils: 1.7 inches per "
                 u"root watt, +-25 %):"_s,
                 u"  75.00 mJ delivered per bang (up to the breakout) x 120.0 bangs/s = 9.000 W: "
                 u"97 mm to 160 mm (the rule 130 mm); an estimate, not a prediction"_s,
             }));
    // The same toroid is described in two ways, here as one text of named sizes and below as
    // separate options of the coil command.
    const CliRun json = runCli(utf8Arguments(
        bang
        + QStringList { "--breakout", "toroid:outer=0.6096,tube=0.1524,height=0.5", "--json" }));
    QCOMPARE(json.status, 0);
    const nlohmann::json j = nlohmann::json::parse(json.out.toStdString());
    const CliRun topLoad = runCli({ "coil", "topload", "toroid", "--outer", "0.6096", "--tube",
                                    "0.1524", "--height", "0.5", "--json" });
    const nlohmann::json t = nlohmann::json::parse(topLoad.out.toStdString());
    QCOMPARE(j["breakout"]["voltage_V"].get<double>(), t["breakout_voltage_V"].get<double>());
    // This top load holds more than the output reaches from 20 kV, so there is no moment of
    // breakout: the time is null, and the largest output is reported to show how far it stayed
    // below.
    QVERIFY(j["breakout"]["t_s"].is_null());
    QVERIFY(j["breakout"]["largest_output_V"]["value"].get<double>()
            < t["breakout_voltage_V"].get<double>());
}

// Builds the rows from the number of peaks of each network, which puts N on both sides of that
// number and on the number itself.
void TestLossesCli::halfcyclesTakeTheFirstPeaks_data()
{
    QTest::addColumn<QByteArrayList>("network");
    QTest::addColumn<QByteArray>("halfcycles");
    // The low-pass design's two peaks and the 6th-order ladder's three, each best at peak 2:
    // fewer half cycles than peaks, as many, more, and the largest count there is.
    const QByteArrayList lowPass { "lowpass", "--Q1", "100", "--Q2", "100" };
    const QByteArrayList ladder { "ladder6", "--Q1", "100", "--Q2", "300", "--Q3", "300" };
    struct Network
    {
        const char *name;
        QByteArrayList options;
        int peaks;
    };
    for (const auto &[name, network, peaks] :
         { Network { "lowpass", lowPass, 2 }, Network { "ladder6", ladder, 3 } }) {
        // The set removes duplicates: with two peaks, 1 and peaks - 1 are the same count and would
        // otherwise add the same row twice. The low-pass design thus gets 1, 2 and 3, the ladder
        // 1, 2, 3 and 4.
        for (const int n : std::set<int> { 1, peaks - 1, peaks, peaks + 1 })
            QTest::addRow("%s, %d of %d peaks", name, n, peaks) << network << QByteArray::number(n);
        QTest::addRow("%s, 2^64 - 1", name) << network << QByteArray("18446744073709551615");
    }
}

// The best of the first N peaks, and the inverse answers for a target that the first peak
// alone reaches only with better coils than the second: N below the number of peaks picks
// among them, N at or beyond it picks among all, as 0 does.
void TestLossesCli::halfcyclesTakeTheFirstPeaks()
{
    QFETCH(QByteArrayList, network);
    QFETCH(QByteArray, halfcycles);
    // Both runs use the same low target of 0.25, which the first peak can reach on its own, so the
    // inverse has an answer even for N = 1.
    const auto analysis = [&](const QByteArray &n) {
        const CliRun run
            = runCli(QByteArrayList { "losses" } + network
                     + QByteArrayList { "--halfcycles", n, "--target", "0.25", "--json" });
        return nlohmann::json::parse(run.out.toStdString());
    };
    const nlohmann::json all = analysis("0");
    const nlohmann::json first = analysis(halfcycles);
    const size_t peaks = all["share_peaks"].size();
    // The count is cut to the peaks there are before the loop uses it; with 2^64 - 1 the loop
    // would otherwise run past the end of the array.
    const size_t taken = std::min<size_t>(peaks, size_t(halfcycles.toULongLong()));
    // Finds the expected best peak independently from the full list. The strict comparison keeps
    // the earlier of two equal peaks, and with N = 1 the loop does not run and the first peak
    // stands.
    size_t best = 0;
    for (size_t i = 1; i < taken; ++i)
        if (all["share_peaks"][i]["value"].get<double>()
            > all["share_peaks"][best]["value"].get<double>())
            best = i;
    // The report counts peaks from 1 and the array from 0, hence the added one.
    QCOMPARE(first["best_share_peak"]["index"].get<size_t>(), best + 1);
    QCOMPARE(first["best_share_peak"]["value"].get<double>(),
             all["share_peaks"][best]["value"].get<double>());
    QVERIFY(first["share_peaks"] == all["share_peaks"]); // the peaks themselves do not depend on N
    const std::string q = "min_Q_output";
    // With all peaks taken the inverse must match in full. With fewer, the output coil must be
    // strictly better, even for the ladder with N = 2, where the best peak is still the second: at
    // the low Q that meets this target, the third peak is the one that gets there with the poorer
    // coil.
    if (taken == peaks)
        QVERIFY(first["inverse"] == all["inverse"]);
    else
        QVERIFY(first["inverse"][q].get<double>() > all["inverse"][q].get<double>());
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc file included below
// holds the meta-object code of the class, which a Q_OBJECT class defined in a source file needs
// in that same file.
QTEST_GUILESS_MAIN(TestLossesCli)
#include "tst_lossescli.moc"
