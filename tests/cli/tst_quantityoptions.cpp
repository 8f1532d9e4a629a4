// SPDX-License-Identifier: GPL-3.0-or-later
// The unit table through the command line: each quantity's texts in an option of a subcommand
// that takes it give what the plain decimal of their value gives, and its refused texts the
// option's message.
#include "clirun.h"
#include "quantitycases.h"

#include <nlohmann/json.hpp>

#include <QTest>
namespace {

// An option of a subcommand that takes a quantity, and the subcommand's other arguments.
struct Probe
{
    QByteArray command; // "tav4 design", as a refusal names it
    QByteArrayList arguments; // before the option's argument
    QByteArray input; // the input as the refusal names it
    QByteArray before; // of the text in the option's argument (a description's other keys)
};

const QByteArray mmcRating = "C=1n,V=2k,Ipk=300,Irms=10,esr=5m,dvdt=";

Probe probeOf(Quantity quantity)
{
    const QByteArrayList design { "design", "lowpass", "--no-value-file", "--json" };
    const QByteArrayList stress { "stress", "lowpass", "--json" };
    switch (quantity) {
    case Quantity::Number:
        return { "tav4 losses", { "losses", "lowpass", "--json", "--Q1" }, "--Q1", {} };
    case Quantity::Share:
        return { "tav4 design", design + QByteArrayList { "--a" }, "--a", {} };
    case Quantity::Percentage:
        return { "tav4 stress",
                 stress + QByteArrayList { "--bps", "10", "--mmc", mmcRating + "200M", "--margin" },
                 "--margin",
                 {} };
    case Quantity::Capacitance:
        return { "tav4 design", design + QByteArrayList { "--C1" }, "--C1", {} };
    case Quantity::Inductance:
        return { "tav4 design", design + QByteArrayList { "--L2" }, "--L2", {} };
    case Quantity::Resistance:
        return { "tav4 losses", { "losses", "lowpass", "--json", "--R1" }, "--R1", {} };
    case Quantity::Voltage:
        return { "tav4 design", design + QByteArrayList { "--v1" }, "--v1", {} };
    case Quantity::Current:
        return { "tav4 design",
                 design + QByteArrayList { "--mode", "l1", "--k", "1", "--l", "3", "--i1" },
                 "--i1",
                 {} };
    case Quantity::Frequency:
        return { "tav4 coil secondary",
                 { "coil", "secondary", "--diameter", "0.1", "--turns", "100", "--pitch", "1mm",
                   "--wire", "0.5mm", "--json", "--frequency" },
                 "--frequency",
                 {} };
    case Quantity::Time:
        return { "tav4 stress", stress + QByteArrayList { "--quench" }, "--quench", {} };
    case Quantity::SlewRate:
        return { "tav4 stress", stress + QByteArrayList { "--bps", "10", "--mmc" }, "--mmc dvdt",
                 mmcRating };
    case Quantity::Length:
        return { "tav4 coil topload",
                 { "coil", "topload", "sphere", "--json", "--diameter" },
                 "--diameter",
                 {} };
    case Quantity::Angle:
        return { "tav4 coil primary",
                 { "coil", "primary", "cone", "--inner-diameter", "0.2", "--turns", "5", "--pitch",
                   "10mm", "--wire", "1mm", "--json", "--angle" },
                 "--angle",
                 {} };
    }
    return {};
}

CliRun runProbe(const Probe &probe, const QByteArray &text)
{
    return runCli(probe.arguments + QByteArrayList { probe.before + text });
}

// The document without the echo of the input texts.
nlohmann::json figures(const QByteArray &out)
{
    nlohmann::json document = nlohmann::json::parse(out.toStdString());
    document.erase("inputs");
    return document;
}

} // namespace

class TestQuantityOptions : public QObject
{
    Q_OBJECT

private slots:
    void unitTable_data();
    void unitTable();
};

void TestQuantityOptions::unitTable_data()
{
    addQuantityCaseRows();
}

void TestQuantityOptions::unitTable()
{
    QFETCH(Quantity, quantity);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, message);
    const Probe probe = probeOf(quantity);
    const CliRun run = runProbe(probe, text);
    if (!value.isEmpty()) {
        QVERIFY2(run.status == 0, run.err.constData());
        // The value in the option's own unit: a bare percentage is in percent.
        const CliRun plain
            = runProbe(probe, quantity == Quantity::Percentage ? value + "e2" : value);
        QVERIFY2(plain.status == 0, plain.err.constData());
        QCOMPARE(figures(run.out).dump(), figures(plain.out).dump());
        return;
    }
    QCOMPARE(run.status, 2);
    QCOMPARE(run.err.left(run.err.indexOf('\n')),
             probe.command + ": " + probe.input + " \"" + text + "\": " + message);
}

QTEST_GUILESS_MAIN(TestQuantityOptions)
#include "tst_quantityoptions.moc"
