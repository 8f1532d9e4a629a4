// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 coil, run in the process: the JSON figures against the core's calculation, the text
// reports, the fit and its refusal with status 3, and every refused input with its message.
#include "clirun.h"
#include "coilcoupling.h"
#include "coilset.h"
#include "designfile.h"
#include "higherorder.h"
#include "insitu.h"
#include "medhurst.h"
#include "primaryfit.h"
#include "skineffect.h"
#include "topload.h"

#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

// Puts "coil" in front of the given arguments, so a test's list begins with the subcommand.
// refused() relies on this when it takes arguments.first() as the name in the usage line.
CliRun runCoil(const QStringList &arguments)
{
    return runCli(utf8Arguments(QStringList { u"coil"_s } + arguments));
}

// json::parse throws when standard output is empty or is not one whole JSON document. A QCOMPARE
// of the status before the call therefore gives a clearer failure than the exception would.
nlohmann::json jsonOf(const CliRun &run)
{
    return nlohmann::json::parse(run.out.toStdString());
}

// The same coil in two forms, the text for the command line here and the core's struct below. They
// must change together, for the tests run the command with one and calculate the expected figures
// from the other.
const QString secondaryCoil = u"solenoid:diameter=0.16,turns=1000,pitch=0.6mm,wire=0.5mm"_s;
// Diameter, turns, pitch and wire in metres. The pitch of 0.6 mm over 1000 turns makes a winding
// 0.6 m long, the --length that secondaryJson() gives in its place. The L suffix keeps the
// literals in long double, so the expected figures do not start from values rounded to double.
const Solenoid secondary { 0.16L, 1000, 0.6e-3L, 0.5e-3L };

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills a table first, and the slot of the same name without the ending then runs once for each
// row, fetching its columns with QFETCH.
class TestCoilCli : public QObject
{
    Q_OBJECT

private slots:
    void secondaryJson();
    void secondaryWithTopLoad();
    void couplingJsonAndText();
    void topLoadText();
    void topLoadOverTheCoil();
    void fitWholeSecondary_data();
    void fitWholeSecondary();
    void magnifierFitFound();
    void fitOutOfReach();
    void fitFromDesignFile();
    void refused_data();
    void refused();
    void acceptedAtTheLimits_data();
    void acceptedAtTheLimits();
};

void TestCoilCli::secondaryJson()
{
    // The coil is `secondary` again in other spellings: 160mm for 0.16, 500u for 0.5e-3, and a
    // length of 0.6 m in place of the pitch, 0.6 / 1000 = 0.6 mm. Equal figures below therefore
    // also test how units and prefixes are read.
    const CliRun run = runCoil({ "secondary", "--diameter", "160mm", "--turns", "1000", "--length",
                                 "0.6", "--wire", "500u", "--json", "--frequency", "100k" });
    QCOMPARE(run.status, 0);
    const nlohmann::json d = jsonOf(run);
    // QCOMPARE on two doubles allows a relative difference of about 1e-12, so the long double
    // results are narrowed with double() before they are compared. Being relative, the tolerance
    // serves henries and picofarads alike.
    QCOMPARE(d["L_H"].get<double>(), double(solenoidInductance(secondary)));
    QCOMPARE(d["L_sheet_H"].get<double>(), double(sheetInductance(secondary).corrected));
    QCOMPARE(d["C_self_F"].get<double>(), double(medhurstCapacitance(secondary)));
    QCOMPARE(d["frequency_Hz"].get<double>(), 1e5);
    // With a frequency given and no top load these are tested just for being there and positive;
    // secondaryWithTopLoad() compares a Q with the core's figure.
    for (const char *key : { "f_self_Hz", "R_ac_ohm", "Q" })
        QVERIFY(d[key].get<double>() > 0);
}

// C2 is the top load's capacitance over the ground plus the coil's own, as the coils dialog
// takes it; R ac and Q then at f2.
void TestCoilCli::secondaryWithTopLoad()
{
    const CliRun run
        = runCoil({ "secondary", "--diameter", "0.16", "--turns", "1000", "--length", "0.6",
                    "--wire", "0.5mm", "--topload", "toroid:outer=0.6096,tube=0.1524", "--gap",
                    "20mm", "--base", "0.3", "--json" });
    QCOMPARE(run.status, 0);
    CoilSet set;
    // The command got a length, not a pitch, so the pitch is formed here by the same division, 0.6
    // m over 1000 turns.
    set.secondary = { 0.16L, 1000, 0.6L / 1000, 0.5e-3L };
    set.base = 0.3L;
    set.topLoad = TopLoad { TopLoadKind::Toroid, 0.6096L, 0.1524L, {} };
    set.gap = 0.02L;
    // The command was given no primary. These values complete the set that coilFigures() takes,
    // and the figures compared below are those of the secondary and its top load.
    set.primary = { PrimaryKind::Spiral, 0.25L, 15, 10e-3L, 6e-3L, 0 };
    set.height = 0.01L;
    const CoilFigures figures = coilFigures(set);
    const nlohmann::json d = jsonOf(run);
    QCOMPARE(d["C2_F"].get<double>(), double(figures.C2));
    QCOMPARE(d["C_topload_F"].get<double>(), double(figures.topLoadCapacitance));
    QCOMPARE(d["f2_Hz"].get<double>(), double(figures.f2));
    // No --frequency was given, so the frequency reported is f2 itself, and the Q on the next line
    // is the one at f2.
    QCOMPARE(d["frequency_Hz"].get<double>(), double(figures.f2));
    QCOMPARE(d["Q"].get<double>(), double(figures.Q2));
    // In place, the secondary on the same base with the toroid at the same gap.
    SecondaryInPlace inPlace;
    inPlace.coil = set.secondary;
    inPlace.base = set.base;
    inPlace.topLoad = set.topLoad;
    inPlace.gap = set.gap;
    const InPlaceFigures f = secondaryInPlace(inPlace);
    QCOMPARE(d["f_insitu_Hz"].get<double>(), double(f.frequency));
    QCOMPARE(d["L_es_H"].get<double>(), double(f.L));
    QCOMPARE(d["C_es_F"].get<double>(), double(f.C));
    // topLoadField is dereferenced here, which needs a top load in the set; without one there
    // would be no field to compare.
    QCOMPARE(d["max_field_per_volt_per_m"].get<double>(), double(f.topLoadField->perVolt));
    // The breakout voltage is the breakout field divided by the field per volt. With no
    // --threshold in the arguments the command takes 3e6 V/m, so the test must use the same
    // number.
    QCOMPARE(d["breakout_voltage_V"].get<double>(), double(3e6L / f.topLoadField->perVolt));
    // The profile gives the voltage at the ends of the sections, so n sections make n + 1 points.
    QCOMPARE(d["voltage_profile"].size(), size_t(f.sections + 1));
    // The last point has the ratio 1: the voltages of the profile are relative to the voltage
    // there.
    QCOMPARE(d["voltage_profile"].back()["v_ratio"].get<double>(), 1.0);
}

void TestCoilCli::couplingJsonAndText()
{
    // One list serves both runs, with --json added for the first, so the document and the text
    // report describe the same pair of coils.
    const QStringList arguments {
        "coupling",    "--primary",   "spiral:inner-diameter=0.25,turns=15,pitch=10mm,wire=6mm",
        "--secondary", secondaryCoil, "--height",
        "10mm"
    };
    const CliRun json = runCoil(arguments + QStringList { "--json" });
    QCOMPARE(json.status, 0);
    // The primary is the text of --primary in metres, in the order kind, inner diameter, turns,
    // pitch, wire. The last argument, 0.01, is the 10mm of --height.
    const CoilCoupling c
        = coilCoupling({ PrimaryKind::Spiral, 0.25L, 15, 10e-3L, 6e-3L, 0 }, secondary, 0.01L);
    const nlohmann::json d = jsonOf(json);
    QCOMPARE(d["k12"].get<double>(), double(c.k12));
    QCOMPARE(d["M_H"].get<double>(), double(c.M));
    const CliRun text = runCoil(arguments);
    // The whole report is compared, so an added line fails as well. The figures agree with each
    // other: k12 is M / sqrt(L1 L2), here 282.320 µH / sqrt(102.353 µH x 37.6440 mH) = 282.320 /
    // 1962.90 = 0.14383.
    QCOMPARE(text.outLines(),
             QStringList(
                 { "L1   102.353 µH", "L2   37.6440 mH", "M    282.320 µH", "k12  0.14382791" }));
}

void TestCoilCli::topLoadText()
{
    // Without a height or a coil under it the toroid is calculated as isolated, which the text
    // report says in its first two lines.
    const CliRun run = runCoil({ "topload", "toroid", "--outer", "0.6096", "--tube", "0.1524" });
    QCOMPARE(run.status, 0);
    // The peak lies at r 304.8 mm and z 0, half the outer diameter of 609.6 mm and level with the
    // centre. The last line follows from the one before: 3 MV/m / 5.98490 per metre = 501.26 kV.
    QCOMPARE(run.outLines(),
             QStringList({ "C isolated                 26.2133 pF",
                           "E max per volt (isolated)  5.98490 /m at r 304.8 mm, z 0.0 mm",
                           "breakout at 3.00000 MV/m   501.261 kV" }));
    // The height is that of the sphere's centre, so with a radius of 0.15 m the sphere hangs 75 mm
    // clear of the ground plane.
    const CliRun json = runCoil({ "topload", "sphere", "--diameter", "0.3", "--height", "0.225",
                                  "--threshold", "2.5M", "--json" });
    // A sphere has no tube, hence the 0 in third place; the fourth value is the height. The
    // toroids in the other tests leave it empty, as they are isolated or get their height from the
    // coil under them.
    const TopLoadField field = topLoadField({ TopLoadKind::Sphere, 0.3L, 0, 0.225L });
    const nlohmann::json d = jsonOf(json);
    QCOMPARE(d["C_F"].get<double>(), double(field.capacitance));
    QCOMPARE(d["max_field_per_volt_per_m"].get<double>(), double(field.peak.perVolt));
    QCOMPARE(d["max_field_z_m"].get<double>(), double(field.peak.z));
    // The threshold of the command line, 2.5M, takes the place of the usual 3e6 V/m. The division
    // must use the new value, or the voltage would come out 20 % too high.
    QCOMPARE(d["breakout_voltage_V"].get<double>(), double(2.5e6L / field.peak.perVolt));
}

// Over the coil the field is the one of the secondary in place, with the coil at the voltage of
// its resonance; the capacitance is the load's alone at the height it stands.
void TestCoilCli::topLoadOverTheCoil()
{
    // The same toroid, base and gap as in secondaryWithTopLoad(), asked for from the side of the
    // top load, with the coil given as an option.
    const CliRun run
        = runCoil({ "topload", "toroid", "--outer", "0.6096", "--tube", "0.1524", "--secondary",
                    secondaryCoil, "--base", "0.3", "--gap", "20mm", "--json" });
    QCOMPARE(run.status, 0);
    SecondaryInPlace inPlace;
    inPlace.coil = secondary;
    inPlace.base = 0.3L;
    inPlace.topLoad = TopLoad { TopLoadKind::Toroid, 0.6096L, 0.1524L, {} };
    inPlace.gap = 0.02L;
    const InPlaceFigures f = secondaryInPlace(inPlace);
    const nlohmann::json d = jsonOf(run);
    QCOMPARE(d["max_field_per_volt_per_m"].get<double>(), double(f.topLoadField->perVolt));
    QCOMPARE(d["max_field_r_m"].get<double>(), double(f.topLoadField->r));
    // inPlace.topLoad carries no height of its own. placedTopLoad() gives the load with the height
    // it has in this place, and its capacitance is then calculated without the coil.
    QCOMPARE(d["C_F"].get<double>(), double(topLoadCapacitance(*inPlace.placedTopLoad())));
}

// The four rows take the same coil through the ways of getting C2: the coil's own capacitance,
// with an isolated load added, with the load over the ground added, and the equivalent of the
// whole secondary in place.
void TestCoilCli::fitWholeSecondary_data()
{
    // The options are appended to a common argument list in fitWholeSecondary(), which also looks
    // for --in-place in them to choose its expected values.
    QTest::addColumn<QStringList>("place"); // the options of the top load and the base
    QTest::addColumn<QString>("C2line"); // the second line of the text
    // clang-format off
    QTest::newRow("bare coil")          << QStringList {} << "C2      11.1286 pF (Medhurst's C self, no top load)";
    // The sum is rounded after the addition: 26.2133 + 11.1286 would give 37.3419 from the printed
    // parts, while the unrounded sum prints as 37.3418. The row below differs from its parts in
    // the last digit in the same way.
    QTest::newRow("toroid, isolated")   << QStringList { "--topload", "toroid:outer=0.6096,tube=0.1524", "--gap", "20mm" } << "C2      37.3418 pF (top load 26.2133 pF isolated + self 11.1286 pF)";
    QTest::newRow("toroid, on a base")  << QStringList { "--topload", "toroid:outer=0.6096,tube=0.1524", "--gap", "20mm", "--base", "0.3" } << "C2      40.7994 pF (top load 29.6709 pF over the ground + self 11.1286 pF)";
    // The base of 0.3 m, the gap and the toroid are repeated as numbers in the in-place branch of
    // fitWholeSecondary(). A change here needs the same change there.
    QTest::newRow("toroid, in place")   << QStringList { "--topload", "toroid:outer=0.6096,tube=0.1524", "--gap", "20mm", "--base", "0.3", "--in-place" } << "C2      30.3909 pF (the secondary in place, equivalent)";
    // clang-format on
}

// The design takes L2 and C2 from the secondary with its top load; Q2 is the coil's at their
// resonance; the fitted primary fed back through the forward calculation gives the design's
// L1 and k12 (in place with the current along the winding).
void TestCoilCli::fitWholeSecondary()
{
    QFETCH(QStringList, place);
    QFETCH(QString, C2line);
    // No number of turns and no height are given for the primary: those two are what the fit has
    // to find, and they are read back from the document below.
    const QStringList arguments = QStringList {
        "fit",         "transformer", "--k",       "9",
        "--l",         "10",          "--C1",      "10n",
        "--secondary", secondaryCoil, "--primary", "spiral:inner-diameter=0.25,pitch=10mm,wire=6mm"
    } + place;
    const CliRun run = runCoil(arguments + QStringList { "--json" });
    QCOMPARE(run.status, 0);
    const nlohmann::json d = jsonOf(run);
    const double L2 = d["design_L2_H"].get<double>();
    const double C2 = d["design_C2_F"].get<double>();
    // The resonance is worked out again from the L2 and C2 the document reports, so the three
    // figures must agree with each other whichever way the row got its C2.
    const double f2 = 1 / (2 * std::numbers::pi * std::sqrt(L2 * C2));
    QVERIFY(std::fabs(d["f2_Hz"].get<double>() / f2 - 1) < 1e-12);
    const bool inPlace = place.contains(u"--in-place"_s);
    // Starts as the coil with the same current in its turns. The branch below replaces it for the
    // in-place row, where both the inductance and the weight of the turns differ.
    FitSecondary coupled = uniformSecondary(secondary);
    if (inPlace) {
        SecondaryInPlace s;
        s.coil = secondary;
        s.base = 0.3L;
        s.topLoad = TopLoad { TopLoadKind::Toroid, 0.6096L, 0.1524L, {} };
        s.gap = 0.02L;
        const InPlaceFigures f = secondaryInPlace(s);
        coupled = fitSecondaryInPlace(s, f);
        QCOMPARE(d["Q2"].get<double>(), double(f.Q));
    } else {
        // Q2 is 2 pi f2 L2 / R2, with R2 the wire's resistance at f2 and not at direct current,
        // since the skin effect raises it with frequency. The bound of 1e-9 leaves room for f2
        // having been recalculated in double.
        const double R2
            = double(wireResistance(secondary.wireLength(), secondary.wireDiameter, f2));
        QVERIFY(std::fabs(d["Q2"].get<double>() / (2 * std::numbers::pi * f2 * L2 / R2) - 1)
                < 1e-9);
    }
    // Holds for both branches: L2 of the design must be that of the secondary used in the forward
    // calculation, or the k12 below would be formed with another inductance.
    QCOMPARE(L2, double(coupled.L2));
    const Primary primary {
        PrimaryKind::Spiral, 0.25L, d["turns"].get<double>(), 10e-3L, 6e-3L, 0
    };
    // A copy, so the turns can be lifted without changing `coupled`. The fit reports how high the
    // secondary stands over the primary, and the height is added to the z of each turn to bring
    // both windings into one frame.
    Winding placed = coupled.turns;
    for (Filament &turn : placed.turns)
        turn.z += d["height_m"].get<double>();
    const Winding winding = primaryWinding(primary);
    const long double L1 = windingInductance(winding);
    // k12 = M / sqrt(L1 L2), built from the windings themselves. coilCoupling() takes a plain
    // solenoid, which would not carry the current distribution of the in-place row.
    const long double k12 = windingMutualInductance(winding, placed) / std::sqrt(L1 * coupled.L2);
    // The turns and the height come from a search that ends at a tolerance, so the design's L1 and
    // k12 are met to one part in a million and not to the last digit.
    QVERIFY(std::fabs(double(L1) / d["design_L1_H"].get<double>() - 1) < 1e-6);
    QVERIFY(std::fabs(double(k12) / d["design_k12"].get<double>() - 1) < 1e-6);
    // Runs the command again without --json for the text. value(1) gives an empty string when
    // there are fewer than two lines, so a failed run shows up as a mismatch and not as an access
    // out of range.
    QCOMPARE(runCoil(arguments).outLines().value(1), C2line);
}

// The magnifier's primary: its L1 and its coupling k12 to the secondary L2, with the Q of the
// coils at the L1-C1 and L2-C2 resonances of the magnifier designed beside it.
void TestCoilCli::magnifierFitFound()
{
    const CliRun run = runCoil({ "fit", "magnifier", "--k", "5", "--l", "6", "--m", "7",
                                 "--secondary", secondaryCoil, "--primary",
                                 "helix:inner-diameter=0.25,pitch=10mm,wire=6mm", "--json" });
    QCOMPARE(run.status, 0);
    const nlohmann::json d = jsonOf(run);
    // The command was given the multipliers and no component values, so the expected design starts
    // from the defaults and changes just the 5, 6 and 7.
    HigherOrderInputs inputs = defaultHigherOrderInputs(HigherOrderNetwork::Magnifier);
    inputs.multipliers = { 5, 6, 7 };
    const HigherOrderDesign design = designHigherOrder(inputs);
    QCOMPARE(d["design_L1_H"].get<double>(), double(design.value("L1").value()));
    QCOMPARE(d["design_k12"].get<double>(), double(design.k12.value()));
    // The fitted turns and height go back through the forward calculation, which must give the L1
    // and k12 that the design asked for.
    const Primary primary { PrimaryKind::Helix, 0.25L, d["turns"].get<double>(), 10e-3L, 6e-3L, 0 };
    const CoilCoupling forward = coilCoupling(primary, secondary, d["height_m"].get<double>());
    QVERIFY(std::fabs(double(forward.L1 / design.value("L1").value()) - 1) < 1e-6);
    QVERIFY(std::fabs(double(forward.k12 / design.k12.value()) - 1) < 1e-6);
    // Looks up a pair of components by name and returns 1 / (2 pi sqrt(L C)), so f1 and f2 are
    // tested against the components of the design and not against each other.
    const auto resonance = [&design](const char *L, const char *C) {
        return 1
            / (2 * std::numbers::pi
               * std::sqrt(double(design.value(L).value() * design.value(C).value())));
    };
    QVERIFY(std::fabs(d["f1_Hz"].get<double>() / resonance("L1", "C1") - 1) < 1e-12);
    QVERIFY(std::fabs(d["f2_Hz"].get<double>() / resonance("L2", "C2") - 1) < 1e-12);

    // A flat spiral is far from the 1:2:3 magnifier's k12 of 0.674; the nearest set it
    // reaches has the coupling the forward calculation gives its turns and height.
    const CliRun far = runCoil({ "fit", "magnifier", "--secondary", secondaryCoil, "--primary",
                                 "spiral:inner-diameter=0.25,pitch=10mm,wire=6mm", "--json" });
    // A fit that fails still writes its JSON document; the status of 3 tells it apart from a
    // refused input, which gives 2 and no output.
    QCOMPARE(far.status, 3);
    const nlohmann::json n = jsonOf(far)["nearest_mode"];
    // A magnifier's mode has three multipliers, so the nearest one must name m beside k and l.
    QVERIFY(n.contains("m"));
    const Primary spiral { PrimaryKind::Spiral, 0.25L, n["turns"].get<double>(), 10e-3L, 6e-3L, 0 };
    const CoilCoupling nearest = coilCoupling(spiral, secondary, n["height_m"].get<double>());
    QVERIFY(std::fabs(double(nearest.k12) / n["k12"].get<double>() - 1) < 1e-6);
    // The leading line break makes sure that this is not the first line of standard error: the
    // reason for the failure comes before the advice.
    QVERIFY(far.err.contains("\ntav4 coil fit: the nearest mode it reaches is k="));
}

// The tight 1:2 mode (k12 = 0.6) is out of reach of a flat spiral: status 3, the largest k12,
// and a mode it reaches.
void TestCoilCli::fitOutOfReach()
{
    // Neither --k nor --l is given, so the design's default mode is the one tried.
    const CliRun run
        = runCoil({ "fit", "transformer", "--C1", "10n", "--secondary", secondaryCoil, "--primary",
                    "spiral:inner-diameter=0.25,pitch=10mm,wire=6mm", "--json" });
    QCOMPARE(run.status, 3);
    const nlohmann::json d = jsonOf(run);
    // The mode asks for 0.6, so a largest k12 below that is what justifies the refusal. The
    // nearest mode must then lie at or under this largest value, or it would be out of reach too.
    QVERIFY(d["largest_k12"].get<double>() < 0.6);
    QVERIFY(d["nearest_mode"]["k12"].get<double>() <= d["largest_k12"].get<double>());
    QVERIFY(run.err.startsWith("tav4 coil fit: no such primary: a spiral of inner diameter"));
}

// --file: the design, its inputs and its coils from a design file, the options over them.
void TestCoilCli::fitFromDesignFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    DesignFile file;
    file.network = NetworkKind::Transformer;
    file.texts.k = "9";
    file.texts.l = "10";
    // The file states an L2 and a C2 as any design does. The fit passes over them here, whereas a
    // --C2 on the command line is refused, as a row of refused_data() shows.
    file.texts.L2 = "37.644e-3";
    file.texts.C2 = "20e-12";
    file.texts.C1 = "10e-9";
    // The coils are kept as texts under their keys, here in spellings unlike those of the options
    // further down: 600mm over 1000 turns for a pitch of 0.6mm, 500u for 0.5mm.
    file.coils = { { "secondary-diameter", "160mm" }, { "secondary-turns", "1000" },
                   { "secondary-length", "600mm" },   { "secondary-wire", "500u" },
                   { "secondary-base", "300mm" },     { "topload-kind", "sphere" },
                   { "topload-diameter", "300mm" },   { "topload-gap", "50mm" },
                   { "primary-kind", "spiral" },      { "primary-inner-diameter", "250mm" },
                   { "primary-pitch", "10mm" },       { "primary-wire", "6mm" } };
    const QString path = folder.filePath(QStringLiteral("coil.tav4"));
    writeDesignFile(path.toStdString(), file);
    // No design is named on the command line: that it is a transformer also comes from the file.
    const CliRun fromFile = runCoil({ "fit", "--file", path, "--json" });
    QCOMPARE(fromFile.status, 0);
    // The file's L2 and C2 give way to the secondary's, its top load over the ground included.
    const CliRun fromOptions = runCoil(
        { "fit", "transformer", "--k", "9", "--l", "10", "--C1", "10n", "--secondary",
          secondaryCoil, "--topload", "sphere:diameter=0.3", "--gap", "50mm", "--base", "0.3",
          "--primary", "spiral:inner-diameter=0.25,pitch=10mm,wire=6mm", "--json" });
    // The two documents are compared byte for byte, so no trace of how a value was spelled, 10e-9
    // or 10n, may reach the output.
    QCOMPARE(fromFile.out, fromOptions.out);
    QCOMPARE(runCoil({ "fit", "--file", path, "--in-place" }).outLines().value(1),
             u"C2      20.7846 pF (the secondary in place, equivalent)"_s);
    // An option overrides the file: the 1:2 mode is out of reach.
    QCOMPARE(runCoil({ "fit", "--file", path, "--k", "1", "--l", "2" }).status, 3);

    // Writes the same path again with the coils removed. The design in the file is still whole,
    // but a fit without a secondary is an input error, status 2, and not a fit that failed.
    file.coils.clear();
    writeDesignFile(path.toStdString(), file);
    const CliRun noCoils = runCoil({ "fit", "--file", path });
    QCOMPARE(noCoils.status, 2);
    QCOMPARE(noCoils.err,
             QByteArray("tav4 coil fit: --secondary: required, unless --file names a design "
                        "file with coils\n"));
}

// The messages are compared in full, numbers included, so a changed wording or number format shows
// here. Where a message names a bound, the number is worked out from the row's own arguments.
void TestCoilCli::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // the first line of standard error
    // clang-format off
    QTest::newRow("zero diameter")      << QStringList { "secondary", "--diameter", "0", "--turns", "10", "--pitch", "1mm", "--wire", "0.5mm" } << "tav4 coil secondary: secondary diameter: 0 m is not a positive size";
    // The bounds come from the 5 % allowance: 0.95 x 500 µm = 475 µm of pitch, 10 turns x 475 µm =
    // 4.75 mm of length, and 400 µm / 0.95 = 421.053 µm of wire.
    QTest::newRow("pitch under wire")   << QStringList { "secondary", "--diameter", "0.1", "--turns", "10", "--pitch", "0.4mm", "--wire", "0.5mm" } << "tav4 coil secondary: secondary pitch: 400.000 µm is more than 5 % below the wire 500.000 µm, the turns would cut into each other; a close-wound coil needs a pitch of at least 475.000 µm (a winding length of at least 4.75000 mm) or a wire of at most 421.053 µm";
    QTest::newRow("half a turn")        << QStringList { "secondary", "--diameter", "0.1", "--turns", "10.5", "--pitch", "1mm", "--wire", "0.5mm" } << "tav4 coil secondary: secondary turns: a whole number from 1 to 100000 is expected";
    QTest::newRow("bad number")         << QStringList { "primary", "cone", "--inner-diameter", "0.2", "--turns", "5", "--pitch", "1x", "--wire", "1mm", "--angle", "30" } << "tav4 coil primary: --pitch \"1x\": x is not a unit of a length; write a length as 100.3mm, 10cm, 4in or 0.1 (metres)";
    QTest::newRow("cone without angle") << QStringList { "primary", "cone", "--inner-diameter", "0.2", "--turns", "5", "--pitch", "10mm", "--wire", "1mm" } << "tav4 coil primary: --angle: a cone needs the angle of its slope in degrees";
    QTest::newRow("flat cone")          << QStringList { "primary", "cone", "--inner-diameter", "0.2", "--turns", "5", "--pitch", "10mm", "--wire", "1mm", "--angle", "0" } << "tav4 coil primary: primary angle: a cone rises at more than 0 and less than 90 degrees (0 is a spiral, 90 a helix)";
    // A value that begins with a minus sign must be read as the value of --turns and not as
    // another option; it is the range that refuses it.
    QTest::newRow("negative turns")     << QStringList { "primary", "spiral", "--inner-diameter", "0.2", "--turns", "-5", "--pitch", "10mm", "--wire", "1mm" } << "tav4 coil primary: primary turns: more than 0 and at most 1000 are expected";
    // The height of 43.25 mm is the 40 mm from the first to the fifth turn of the primary, 4 x 10
    // mm, plus half of each wire, 3 mm + 0.25 mm.
    QTest::newRow("overlapping coils")  << QStringList { "coupling", "--primary", "helix:inner-diameter=0.16,turns=5,pitch=10mm,wire=6mm", "--secondary", "solenoid:diameter=0.16,turns=1000,pitch=0.6mm,wire=0.5mm", "--height", "0" } << "tav4 coil coupling: height: at 0 m the secondary's wire overlaps the primary's; it clears the primary from a height of 43.2500 mm up";
    QTest::newRow("unknown key")        << QStringList { "coupling", "--primary", "spiral:inner-diameter=0.16,turn=5,pitch=10mm,wire=6mm", "--secondary", "solenoid:diameter=0.16,turns=1000,pitch=0.6mm,wire=0.5mm", "--height", "0" } << "tav4 coil coupling: --primary \"spiral:inner-diameter=0.16,turn=5,pitch=10mm,wire=6mm\": \"turn=5\" is not KEY=VALUE with KEY inner-diameter, pitch, wire, angle or turns";
    // The two agree here, 100 turns x 1 mm = 0.1 m, and are refused all the same: giving both is
    // the error, not a contradiction between them.
    QTest::newRow("pitch and length")   << QStringList { "coupling", "--primary", "spiral:inner-diameter=0.3,turns=5,pitch=10mm,wire=6mm", "--secondary", "solenoid:diameter=0.16,turns=100,pitch=1mm,length=0.1,wire=0.5mm", "--height", "0" } << "tav4 coil coupling: --secondary: give the pitch or the length, one of them";
    QTest::newRow("top load below top")  << QStringList { "secondary", "--diameter", "0.16", "--turns", "100", "--pitch", "1mm", "--wire", "0.5mm", "--topload", "sphere:diameter=0.3", "--gap", "-1mm" } << "tav4 coil secondary: --gap: -1.00000 mm puts the top load below the coil's top turn; 0 or more is expected";
    // A message that begins with "tav4:" and no subcommand concerns the options as such. refused()
    // takes that beginning as the sign that a usage line must follow.
    QTest::newRow("gap without load")    << QStringList { "secondary", "--diameter", "0.16", "--turns", "100", "--pitch", "1mm", "--wire", "0.5mm", "--gap", "1mm" } << "tav4: --gap requires --topload";
    QTest::newRow("top load at ground") << QStringList { "topload", "sphere", "--diameter", "0.3", "--height", "0.1" } << "tav4 coil topload: top load height: at 100.000 mm the top load reaches the ground plane; its centre must be higher than 150.000 mm";
    // Half of 300 mm is 150 mm, and the tube is 1 µm over it. The half itself is accepted, as the
    // horned toroid in acceptedAtTheLimits_data().
    QTest::newRow("toroid past its axis") << QStringList { "topload", "toroid", "--outer", "0.3", "--tube", "0.150001" } << "tav4 coil topload: top load tube: 150.001 mm is more than half the outer diameter 300.000 mm, the toroid would cross its axis (half is the horned toroid, without a hole)";
    QTest::newRow("fit low-pass")       << QStringList { "fit", "lowpass", "--secondary", "solenoid:diameter=0.16,turns=1000,pitch=0.6mm,wire=0.5mm", "--primary", "spiral:inner-diameter=0.25,pitch=10mm,wire=6mm" } << "tav4 coil fit: DESIGN: the lowpass network has no coupled coils: only the transformer design and the magnifier have an L1 and a k12 to realise";
    QTest::newRow("fit with C2 given")  << QStringList { "fit", "transformer", "--C2", "20p", "--secondary", "solenoid:diameter=0.16,turns=1000,pitch=0.6mm,wire=0.5mm", "--primary", "spiral:inner-diameter=0.25,pitch=10mm,wire=6mm" } << "tav4 coil fit: --C2: the fit takes C2 from the secondary (and its top load), so that k12 and Q2 belong to the same coil; leave --C2 out";
    QTest::newRow("in place, no base")  << QStringList { "fit", "transformer", "--in-place", "--secondary", "solenoid:diameter=0.16,turns=1000,pitch=0.6mm,wire=0.5mm", "--primary", "spiral:inner-diameter=0.25,pitch=10mm,wire=6mm" } << "tav4 coil fit: --in-place: the secondary in place needs the base, the lowest turn's height above the ground";
    QTest::newRow("base under ground")  << QStringList { "secondary", "--diameter", "0.16", "--turns", "100", "--pitch", "1mm", "--wire", "0.5mm", "--base", "-1mm" } << "tav4 coil secondary: secondary base: at -1.00000 mm the lowest turn lies under the ground; 0 or more is expected";
    QTest::newRow("no breakout field")  << QStringList { "topload", "sphere", "--diameter", "0.3", "--threshold", "0" } << "tav4 coil topload: --threshold: the breakout field must be a positive field in V/m (3M is the usual 30 kV/cm)";
    QTest::newRow("height over a coil") << QStringList { "topload", "sphere", "--diameter", "0.3", "--height", "1", "--secondary", "solenoid:diameter=0.16,turns=100,pitch=1mm,wire=0.5mm" } << "tav4: --height excludes --secondary";
    // The first value beyond each limit: sizes from 1 nm to 1000 km, heights within 1000 km,
    // 1 to 100000 secondary turns, more than 0 and at most 1000 primary turns, a cone below 90 degrees.
    QTest::newRow("wire under 1 nm")       << QStringList { "secondary", "--diameter", "0.1", "--turns", "10", "--pitch", "1mm", "--wire", "0.999999n" } << "tav4 coil secondary: secondary wire: 999.999 pm is smaller than 1 nm";
    // 1000.001k is 1000001 m, which six digits show as 1.00000 Mm; the comparison is made on the
    // value and not on its printed form.
    QTest::newRow("diameter over 1000 km") << QStringList { "secondary", "--diameter", "1000.001k", "--turns", "10", "--pitch", "1mm", "--wire", "0.5mm" } << "tav4 coil secondary: secondary diameter: 1.00000 Mm is larger than 1000 km";
    QTest::newRow("no turn")               << QStringList { "secondary", "--diameter", "0.1", "--turns", "0", "--pitch", "1mm", "--wire", "0.5mm" } << "tav4 coil secondary: secondary turns: a whole number from 1 to 100000 is expected";
    QTest::newRow("100001 turns")          << QStringList { "secondary", "--diameter", "0.1", "--turns", "100001", "--pitch", "1mm", "--wire", "0.5mm" } << "tav4 coil secondary: secondary turns: a whole number from 1 to 100000 is expected";
    // Equal sizes are refused as well: the wire has to be thinner than the coil. The pitch is as
    // large as the wire, so the row cannot fail on the pitch first.
    QTest::newRow("wire as thick as coil") << QStringList { "secondary", "--diameter", "0.1", "--turns", "1", "--pitch", "100mm", "--wire", "100mm" } << "tav4 coil secondary: secondary wire: 100.000 mm is not thinner than the coil's diameter 100.000 mm";
    QTest::newRow("gap over 1000 km")      << QStringList { "secondary", "--diameter", "0.1", "--turns", "10", "--pitch", "1mm", "--wire", "0.5mm", "--topload", "sphere:diameter=0.3", "--gap", "1000.001k" } << "tav4 coil secondary: --gap: a height within 1000 km is expected";
    QTest::newRow("primary turns 0")       << QStringList { "primary", "spiral", "--inner-diameter", "0.2", "--turns", "0", "--pitch", "10mm", "--wire", "1mm" } << "tav4 coil primary: primary turns: more than 0 and at most 1000 are expected";
    // A primary may have a fraction of a turn, unlike a secondary, so the first value beyond the
    // limit can be as close to it as 1000.001.
    QTest::newRow("primary over 1000")     << QStringList { "primary", "spiral", "--inner-diameter", "0.2", "--turns", "1000.001", "--pitch", "10mm", "--wire", "1mm" } << "tav4 coil primary: primary turns: more than 0 and at most 1000 are expected";
    QTest::newRow("upright cone")          << QStringList { "primary", "cone", "--inner-diameter", "0.2", "--turns", "5", "--pitch", "10mm", "--wire", "1mm", "--angle", "90" } << "tav4 coil primary: primary angle: a cone rises at more than 0 and less than 90 degrees (0 is a spiral, 90 a helix)";
    // Touching the ground counts as reaching it: the centre stands at just the radius, 150 mm. The
    // row "sphere just above" has it 1 nm higher and is accepted.
    QTest::newRow("sphere on the ground")  << QStringList { "topload", "sphere", "--diameter", "0.3", "--height", "0.15" } << "tav4 coil topload: top load height: at 150.000 mm the top load reaches the ground plane; its centre must be higher than 150.000 mm";
    // clang-format on
}

void TestCoilCli::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliRun run = runCoil(arguments);
    // Refused input has its own status, and standard output must stay empty, so that a script
    // reading figures gets none at all.
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    // Takes the first line alone, since a usage error goes on with further lines.
    QCOMPARE(QString::fromUtf8(run.err).section(u'\n', 0, 0), message);
    // A usage error shows the usage of the whole command, every level named.
    if (message.startsWith(u"tav4: "))
        QVERIFY(QString::fromUtf8(run.err)
                    .section(u'\n', 1, 1)
                    .startsWith(u"Usage: tav4 coil "_s + arguments.first() + u" [OPTIONS]"_s));
}

// The counterpart of the limit rows in refused_data(): most of these values lie on a bound or just
// inside it. When a limit moves, both tables have to follow.
void TestCoilCli::acceptedAtTheLimits_data()
{
    QTest::addColumn<QStringList>("arguments");
    // clang-format off
    QTest::newRow("wire of 1 nm")          << QStringList { "secondary", "--diameter", "0.1", "--turns", "10", "--pitch", "1mm", "--wire", "1n" };
    QTest::newRow("diameter of 1000 km")   << QStringList { "secondary", "--diameter", "1000k", "--turns", "10", "--pitch", "1mm", "--wire", "0.5mm" };
    QTest::newRow("one turn")              << QStringList { "secondary", "--diameter", "0.1", "--turns", "1", "--pitch", "1mm", "--wire", "0.5mm" };
    QTest::newRow("100000 turns")          << QStringList { "secondary", "--diameter", "0.1", "--turns", "100000", "--pitch", "1mm", "--wire", "0.5mm" };
    QTest::newRow("pitch = wire")          << QStringList { "secondary", "--diameter", "0.1", "--turns", "10", "--pitch", "0.5mm", "--wire", "0.5mm" };
    // The pitch is 0.5 m / 1000 = 0.5 mm, less than the wire of 0.51 mm, but above 0.95 x 0.51 =
    // 0.4845 mm. The 5 % allowance is there for such rounded figures.
    QTest::newRow("close-wound, rounded")  << QStringList { "secondary", "--diameter", "0.1", "--turns", "1000", "--length", "0.5", "--wire", "0.51mm" };
    QTest::newRow("horned toroid")         << QStringList { "topload", "toroid", "--outer", "0.3", "--tube", "0.15" };
    QTest::newRow("gap 0")                 << QStringList { "secondary", "--diameter", "0.1", "--turns", "10", "--pitch", "1mm", "--wire", "0.5mm", "--topload", "sphere:diameter=0.3", "--gap", "0" };
    QTest::newRow("gap of 1000 km")        << QStringList { "secondary", "--diameter", "0.1", "--turns", "10", "--pitch", "1mm", "--wire", "0.5mm", "--topload", "sphere:diameter=0.3", "--gap", "1000k" };
    // The square of 1e-300 is too small for a double and becomes zero there, so this row would
    // show a formula that squares the turns in double and then divides by the result.
    QTest::newRow("a sliver of a turn")    << QStringList { "primary", "spiral", "--inner-diameter", "0.2", "--turns", "1e-300", "--pitch", "10mm", "--wire", "1mm" };
    QTest::newRow("1000 primary turns")    << QStringList { "primary", "spiral", "--inner-diameter", "0.2", "--turns", "1000", "--pitch", "10mm", "--wire", "1mm" };
    QTest::newRow("nearly upright cone")   << QStringList { "primary", "cone", "--inner-diameter", "0.2", "--turns", "5", "--pitch", "10mm", "--wire", "1mm", "--angle", "89.999" };
    QTest::newRow("sphere just above")     << QStringList { "topload", "sphere", "--diameter", "0.3", "--height", "0.150000001" };
    // clang-format on
}

// A value at its limit gives figures: no infinite or undefined one, nothing on standard error.
void TestCoilCli::acceptedAtTheLimits()
{
    QFETCH(QStringList, arguments);
    const CliRun run = runCoil(arguments);
    // Compared before the status, so that a failure prints the message the command gave and not
    // just a number.
    QCOMPARE(QString::fromUtf8(run.err), QString());
    QCOMPARE(run.status, 0);
    QVERIFY(!run.out.isEmpty());
    // Searches the text report for the letters, so a word containing "inf" or "nan" would fail
    // here too. The output is passed on to be shown with the failure.
    QVERIFY2(!run.out.contains("inf") && !run.out.contains("nan"), run.out.constData());
}

// Runs the slots under a QCoreApplication, so no display is needed. The class is declared in a
// .cpp file, so its moc output has to be included below.
QTEST_GUILESS_MAIN(TestCoilCli)
#include "tst_coilcli.moc"
