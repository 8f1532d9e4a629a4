// SPDX-License-Identifier: GPL-3.0-or-later
// One family of networks on the command line: every analysis runs on every network, or refuses
// it in one sentence; every design refused prints its document; every design subcommand takes
// the same options; every help names only options its subcommand takes.
#include "clirun.h"
#include "networkkinds.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Builds command lines for the networks listed in networkKinds and higherOrderNetworks, runs them
// through runCli, and checks the JSON documents, the refusals and the help texts that come back.
// Because the rows come from those tables, a network added there is tested without a new row, and
// has to satisfy the same checks. The argument lists keep one order: except for coil fit, the
// network's name is the second argument, and both higher() and the checks of the "design" field
// read it there. Commands that could write a value file are run with --no-value-file, except where
// the file itself is the subject.
const QByteArray secondary = "solenoid:diameter=0.16,turns=1000,pitch=0.6mm,wire=0.5mm";

// The words that name the network after a subcommand: DESIGN of the 4th-order designs, the
// network's own subcommand of the others.
QByteArrayList withNetwork(QByteArrayList command, NetworkKind network)
{
    // The list is taken by value, so appending changes only this copy and the caller's words stay
    // as they were.
    command << networkName(network);
    return command;
}

bool higher(const QByteArrayList &arguments)
{
    // Needs at least two arguments with the network's name second, as in { "design", "ladder6" }.
    // A name not found among the higher-order networks counts as a 4th-order design.
    return higherOrderNetworkNamed(arguments[1].toStdString()) != nullptr;
}

// Every number of a document is finite (JSON has no other).
bool allFinite(const nlohmann::json &value)
{
    // Integers take the next branch and pass, as they cannot be infinite or NaN.
    if (value.is_number_float())
        return std::isfinite(value.get<double>());
    // Strings, booleans, null and integers end the recursion here; only arrays and objects go on
    // to the loop.
    if (!value.is_structured())
        return true;
    // For an object the iteration yields the values without their keys. The first value that fails
    // ends the search, and an empty array or object passes.
    for (const auto &item : value)
        if (!allFinite(item))
            return false;
    return true;
}

} // namespace

class TestNetworkFamily : public QObject
{
    Q_OBJECT

private slots:
    void everyAnalysisOnEveryNetwork_data();
    void everyAnalysisOnEveryNetwork();
    void refusedDesignPrintsItsDocument_data();
    void refusedDesignPrintsItsDocument();
    void everyDesignTakesTheCommonOptions_data();
    void everyDesignTakesTheCommonOptions();
    void helpNamesOnlyItsOptions_data();
    void helpNamesOnlyItsOptions();
    void higherOrderValueFile();
};

void TestNetworkFamily::everyAnalysisOnEveryNetwork_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("refusal"); // the one line on standard error, when refused
    for (const NetworkKind network : networkKinds) {
        const char *name = networkName(network);
        // Inside this loop the flag hides the function higher(), which reads the name from an
        // argument list; here the NetworkKind is at hand and is asked directly.
        const bool higher = higherOrderNetwork(network).has_value();
        // The document is wanted on standard output alone, so the value file is switched off. The
        // row's name is formatted by addRow, so each network can be run by itself, as "design
        // ladder6".
        QTest::addRow("design %s", name)
            << withNetwork({ "design" }, network) + QByteArrayList { "--json", "--no-value-file" }
            << 0 << QString();
        QTest::addRow("losses %s", name) << withNetwork({ "losses" }, network)
                + QByteArrayList { "--Q1", "100", "--target", "0.5", "--json" }
                                         << 0 << QString();
        QTest::addRow("stress %s", name) << withNetwork({ "stress" }, network)
                + QByteArrayList { "--Q2", "300", "--bps", "100", "--json" }
                                         << 0 << QString();
        QTest::addRow("parts %s", name)
            << withNetwork({ "parts" }, network) + QByteArrayList { "--samples", "64", "--json" }
            << 0 << QString();
        QTest::addRow("parts --with %s", name)
            << withNetwork({ "parts" }, network) + QByteArrayList { "--with", "C1=1.1n", "--json" }
            << 0 << QString();
        // Higher-order modes have more than two multipliers, as in 1:2:4, so their table gets the
        // larger limit. The option and its value are one argument here, joined by the equals sign.
        QTest::addRow("modes %s", name) << withNetwork({ "modes" }, network)
                + QByteArrayList { higher ? "--max-l=6" : "--max-l=4", "--json" }
                                        << 0 << QString();
        // The part common to all networks. The branches below add what each needs: the transformer
        // and the magnifier get a mode and a primary they can realise, the others a primary that
        // is never used because the network is refused.
        QByteArrayList fit = withNetwork({ "coil", "fit" }, network)
            + QByteArrayList { "--secondary", secondary, "--json" };
        // Both modes keep the transfer rule: 9,10 differs by 1, and 5:6:7 goes up in steps of 1,
        // which are odd.
        if (network == NetworkKind::Transformer)
            QTest::addRow("coil fit %s", name) << fit
                    + QByteArrayList {
                          "--k",       "9",
                          "--l",       "10",
                          "--C1",      "10n",
                          "--primary", "spiral:inner-diameter=0.25,pitch=10mm,wire=6mm"
                      } << 0 << QString();
        else if (network == NetworkKind::Magnifier)
            QTest::addRow("coil fit %s", name) << fit
                    + QByteArrayList {
                          "--k", "5", "--l",       "6",
                          "--m", "7", "--primary", "helix:inner-diameter=0.25,pitch=10mm,wire=6mm"
                      } << 0 << QString();
        else
            QTest::addRow("coil fit %s", name)
                << fit
                    + QByteArrayList { "--primary",
                                       "helix:inner-diameter=0.25,pitch=10mm,wire=6mm" }
                << 2
                << QStringLiteral(
                       "tav4 coil fit: %1the %2 network has no coupled coils: only the transformer "
                       "design and the magnifier have an L1 and a k12 to realise\n")
                       .arg(higher ? "" : "DESIGN: ", name);
    }
}

// Each runs with the network's own document, every figure finite; where an analysis cannot
// apply it says why in one line.
void TestNetworkFamily::everyAnalysisOnEveryNetwork()
{
    // One body serves rows of different subcommands, so the checks below look at the arguments to
    // decide which fields the document must have.
    QFETCH(QByteArrayList, arguments);
    QFETCH(int, status);
    QFETCH(QString, refusal);
    const CliRun run = runCli(arguments);
    QCOMPARE(run.status, status);
    // A refused row is finished here: its standard error must match to the last character, line
    // end included, and its standard output is not read as JSON.
    if (status != 0) {
        QCOMPARE(QString::fromUtf8(run.err), refusal);
        return;
    }
    QCOMPARE(run.err, QByteArray());
    const nlohmann::json document = nlohmann::json::parse(run.out.toStdString());
    // For coil fit the second argument is "fit" and not a network, so the name is not compared
    // there.
    if (!arguments.contains("fit"))
        QCOMPARE(document["design"].get<std::string>(), arguments[1].toStdString());
    QVERIFY(allFinite(document));
    // A run with --with is left out, as its document answers another question; it is still checked
    // for its design and for finite figures. The limits are loose on purpose of range: 0.5 for
    // parts rounded to standard values, 0.9 for the median of the 64 samples.
    if (arguments.first() == "parts" && !arguments.contains("--with")) {
        // The exact design delivers the whole energy; the standard values change it a little.
        QVERIFY(document["sensitivity"].size() > 0);
        QVERIFY(document["standard_values"]["efficiency"].get<double>() > 0.5);
        QVERIFY(document["monte_carlo"]["median_efficiency"].get<double>() > 0.9);
    }
    // Only the transformer and the magnifier get this far. The fitted coil's L1 must equal the
    // design's L1; the ratio makes the tolerance relative, so it does not depend on the size of
    // the inductance.
    if (arguments.contains("fit"))
        QVERIFY(std::abs(document["L1_H"].get<double>() / document["design_L1_H"].get<double>() - 1)
                < 1e-12);
}

void TestNetworkFamily::refusedDesignPrintsItsDocument_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("lowpass") << QByteArrayList { "design", "lowpass", "--l", "3" } << u"The difference between the multipliers must be odd"_qs;
    QTest::newRow("transformer from L1") << QByteArrayList { "design", "transformer", "--mode", "l1" } << u"The multipliers must be odd, with double odd difference"_qs;
    // Only m is given, so 1 and 2 are the defaults. The step from 1 to 2 is odd and passes; the
    // step from 2 to 4 is 2, and the message names that one.
    QTest::newRow("magnifier") << QByteArrayList { "design", "magnifier", "--m", "4" } << u"Mode 1:2:4 breaks the transfer rule: every step between neighbouring multipliers must be odd, and 2 to 4 is 2; such a network leaves energy behind however it is tuned."_qs;
    // Only k is given; 3 and 5 are the defaults from L1. There the rule concerns the multipliers
    // themselves, so the even 2 is enough for a refusal.
    QTest::newRow("ladder6 from L1") << QByteArrayList { "design", "ladder6", "--mode", "l1", "--k", "2" } << u"Mode 2:3:5 breaks the transfer rule from L1: every multiplier must be odd, and 2 is even."_qs;
    // Zero is a well-formed number, so it passes the reading of the arguments and is refused by
    // the design, with status 3.
    QTest::newRow("ladder8 with C1 0") << QByteArrayList { "design", "ladder8", "--C1", "0" } << u"The given C1 must be positive."_qs;
    // clang-format on
}

// Standard output carries the document with "status": "refused" and the reason, standard
// error the reason, and the exit status is 3, as for the 4th-order designs.
void TestNetworkFamily::refusedDesignPrintsItsDocument()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(QString, message);
    // Both options are added here so that each row holds only what makes its design fail.
    const CliRun run = runCli(arguments + QByteArrayList { "--json", "--no-value-file" });
    QCOMPARE(run.status, 3);
    const nlohmann::json document = nlohmann::json::parse(run.out.toStdString());
    QCOMPARE(document["status"].get<std::string>(), std::string("refused"));
    QCOMPARE(QString::fromStdString(document["message"].get<std::string>()), message);
    QVERIFY(document["values"].is_null());
    QCOMPARE(document["design"].get<std::string>(), arguments[1].toStdString());
    // The prefix differs by family: a higher-order network's reason follows "tav4 design: ", a
    // 4th-order design's reason stands alone. Both end with one line feed.
    QCOMPARE(QString::fromUtf8(run.err),
             (higher(arguments) ? u"tav4 design: "_s : QString()) + message + u'\n');
}

void TestNetworkFamily::everyDesignTakesTheCommonOptions_data()
{
    QTest::addColumn<QByteArrayList>("command");
    for (const NetworkKind network : networkKinds)
        QTest::addRow("%s", networkName(network)) << withNetwork({ "design" }, network);
}

// --json, --file, --save-design, --as-typed, --currents, --value-file, --no-value-file, the
// exports and the losses, in every design subcommand's help.
void TestNetworkFamily::everyDesignTakesTheCommonOptions()
{
    QFETCH(QByteArrayList, command);
    const QString help = QString::fromUtf8(runCli(command + QByteArrayList { "--help" }).out);
    // The option must open its line after two spaces, so a mention in running text does not count.
    // The space after it keeps a longer option that merely begins with --k or --l from passing for
    // the short one. When one is absent, its name is the failure message.
    for (const char *option : { "--json",
                                "--file",
                                "--save-design",
                                "--as-typed",
                                "--currents",
                                "--value-file",
                                "--no-value-file",
                                "--netlist",
                                "--control",
                                "--csv",
                                "--samples",
                                "--svg",
                                "--png",
                                "--size",
                                "--R1",
                                "--Q1",
                                "--R2",
                                "--Q2",
                                "--rload",
                                "--streamer",
                                "--mode",
                                "--k",
                                "--l",
                                "--C1",
                                "--v1",
                                "--i1" })
        QVERIFY2(help.contains(u"\n  "_s + QLatin1String(option) + u' '), option);
}

void TestNetworkFamily::helpNamesOnlyItsOptions_data()
{
    QTest::addColumn<QByteArrayList>("command");
    const QByteArrayList analyses[]
        = { { "design" }, { "losses" }, { "stress" }, { "parts" }, { "modes" }, { "coil", "fit" } };
    for (const QByteArrayList &analysis : analyses) {
        QTest::addRow("%s", analysis.join(' ').constData()) << analysis;
        // Higher-order networks have their own subcommand and so their own help; the 4th-order
        // designs are values of DESIGN and are covered by the analysis's help above.
        for (const HigherOrderNetworkFacts &facts : higherOrderNetworks)
            QTest::addRow("%s %s", analysis.join(' ').constData(), facts.name)
                << analysis + QByteArrayList { facts.name };
    }
    for (const char *coil : { "secondary", "primary", "coupling", "topload" })
        QTest::addRow("coil %s", coil) << QByteArrayList { "coil", coil };
    // The parent command has a help of its own, apart from those of its subcommands.
    QTest::newRow("coil") << QByteArrayList { "coil" };
    QTest::newRow("coupling") << QByteArrayList { "coupling" };
}

// Every option that the help's text names is one the subcommand takes: no "unless --as-typed"
// where --as-typed is refused.
void TestNetworkFamily::helpNamesOnlyItsOptions()
{
    QFETCH(QByteArrayList, command);
    const QString help = QString::fromUtf8(runCli(command + QByteArrayList { "--help" }).out);
    QStringList taken;
    // Collects the options that the subcommand declares. MultilineOption lets ^ match at each line
    // and not just at the start of the help. A line that opens with a short form such as -h is not
    // matched, so --help is exempted below.
    const QRegularExpression declared(u"^  (--[A-Za-z0-9-]+)"_s,
                                      QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &match : declared.globalMatch(help))
        taken << match.captured(1);
    // Options of the subcommands below a command are theirs, named in their own help.
    const bool hasSubcommands = help.contains(u"\nSubcommands:\n"_s);
    // Finds long options in running text. The lookbehind refuses a match that starts inside a word
    // or a run of dashes, and the letter required after the dashes leaves out a bare "--".
    const QRegularExpression named(u"(?<![A-Za-z0-9-])(--[A-Za-z][A-Za-z0-9-]*)"_s);
    for (const QString &line : help.split(u'\n')) {
        if (line.startsWith(u"  "_s) || line.startsWith(u"Usage:"_s))
            continue; // the options' own lines
        for (const QRegularExpressionMatch &match : named.globalMatch(line)) {
            if (match.captured(1) == u"--help"_s || hasSubcommands)
                continue;
            // The failure message gives the option and its whole line, as the same option may be
            // named in several places.
            QVERIFY2(taken.contains(match.captured(1)),
                     qPrintable(match.captured(1) + u" in: "_s + line));
        }
    }
}

// A higher-order network writes its element values as a value file where one is asked for, in
// the value file's lines from the output back to C1; none by default or with --no-value-file.
void TestNetworkFamily::higherOrderValueFile()
{
    // The folder and what was written in it are removed when this object goes out of scope, so it
    // must outlive the checks on the file.
    QTemporaryDir folder;
    const QByteArray path = folder.filePath(u"ladder.val"_s).toUtf8();
    const CliRun run = runCli({ "design", "ladder6", "--value-file", path, "--json" });
    QCOMPARE(run.status, 0);
    // The document must give back the path as it was typed, so a caller can find the file from the
    // JSON alone.
    QCOMPARE(nlohmann::json::parse(run.out.toStdString())["value_file"].get<std::string>(),
             path.toStdString());
    QFile file(QString::fromUtf8(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Opened without QIODevice::Text, the file is compared byte for byte, so the \r\n line ends
    // are part of the check. Each number has 14 decimals and a four-digit exponent; C1 = 1 nF is
    // written as 1.00000000000000E-0009.
    QCOMPARE(file.readAll(),
             QByteArray("C3  2.06611570247934E-0010\r\n"
                        "L3  2.82000000000000E-0002\r\n"
                        "C2  4.40771349862259E-0010\r\n"
                        "L2  1.28181818181818E-0002\r\n"
                        "L1  1.06818181818182E-0002\r\n"
                        "C1  1.00000000000000E-0009\r\n"));
    // The empty list is the case of no option at all: it must behave as --no-value-file does.
    for (const QByteArrayList &none : { QByteArrayList { "--no-value-file" }, QByteArrayList {} }) {
        const CliRun plain = runCli(QByteArrayList { "design", "magnifier", "--json" } + none);
        QVERIFY(nlohmann::json::parse(plain.out.toStdString())["value_file"].is_null());
    }
    // The file asked for is the only one in the folder, so nothing else was left beside it.
    QVERIFY(QDir(folder.path()).entryList(QDir::Files) == QStringList { u"ladder.val"_s });
}

// No test here needs a display, so a QCoreApplication is enough; the moc file has to be included
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestNetworkFamily)
#include "tst_networkfamily.moc"
