// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 coil fit: the primary (turns and height) that realises a transformer-coupled design
// with a given secondary, or the strongest coupling it reaches and the nearest mode it can.
#include "coilcommand.h"

#include "coilerror.h"
#include "coilgeometry.h"
#include "coiltexts.h"
#include "designfile.h"
#include "designoutcome.h"
#include "designsecondary.h"
#include "engineering.h"
#include "exitstatus.h"
#include "figuretext.h"
#include "latin1text.h"
#include "primaryfit.h"
#include "reachablemode.h"
#include "skineffect.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

using nlohmann::ordered_json;

namespace {

struct FitOptions
{
    std::string design;
    DesignOptions inputs;
    std::optional<std::string> secondary, primary, topLoad, gap, base;
    std::string designFile; // --file: the design, inputs and coils the options start from
    bool inPlace = false;
    bool json = false;
};

// The design, its inputs and the coils: from the file when given, the options over them.
struct FitStart
{
    const DesignNames *design = nullptr;
    DesignInputs inputs;
    WholeSecondary secondary;
    Primary shape;
};

long double lengthOption(const std::string &name, const std::string &text)
{
    const long double value = coilLength(name, text);
    requireHeight(name, value);
    return value;
}

// The secondary's base and top load: each option over the file's coils.
void secondaryPlace(const FitOptions &o, const DesignFile &file, WholeSecondary &secondary)
{
    const CoilTextName fileField = coilFileFieldName(o.designFile);
    secondary.base = o.base ? std::optional(lengthOption("--base", *o.base))
                            : baseFromCoilTexts(file.coils, fileField);
    std::optional<TopLoadOnCoil> top = topLoadFromCoilTexts(file.coils, fileField);
    if (o.topLoad)
        top = TopLoadOnCoil { topLoadFromDescription("--topload", *o.topLoad), top ? top->gap : 0 };
    if (o.gap && !top)
        throw CoilDescriptionError("--gap: the gap is the top load's; give --topload too");
    if (o.gap)
        top->gap = lengthOption("--gap", *o.gap);
    if (top) {
        secondary.topLoad = top->load;
        secondary.gap = top->gap;
    }
    secondary.inPlace = o.inPlace;
}

// The secondary gives L2 and C2: an option that gives them too is refused.
void refuseSecondaryElements(const FitOptions &o)
{
    for (const auto text : { &InputTexts::L2, &InputTexts::C2 }) {
        const InputField &field = inputField(text);
        if (o.inputs.given.numbers[size_t(&field - inputFields.data())])
            throw CoilDescriptionError(
                std::string("--") + field.name + ": the fit takes " + field.name
                + " from the secondary (and its top load), so that k12 and Q2 belong to the same "
                  "coil; leave --"
                + field.name + " out");
    }
}

FitStart fitStart(const FitOptions &o)
{
    refuseSecondaryElements(o);
    FitStart start;
    DesignFile file;
    if (!o.designFile.empty()) {
        file = readDesignFile(o.designFile);
        start.design = &designNames(file.design);
        start.inputs.texts = file.texts;
        start.inputs.currents = file.currentUnit;
    }
    if (!o.design.empty())
        start.design = designNamed(o.design);
    start.inputs = designInputs(o.inputs.given, o.inputs.asTyped, "--", start.inputs);
    if (!o.secondary && file.coils.empty())
        throw CoilDescriptionError(
            "--secondary: required, unless --file names a design file with coils");
    if (!o.primary && file.coils.empty())
        throw CoilDescriptionError(
            "--primary: required, unless --file names a design file with coils");
    start.secondary.coil = o.secondary
        ? solenoidFromDescription("--secondary", *o.secondary)
        : solenoidFromCoilTexts(file.coils, coilFileFieldName(o.designFile));
    secondaryPlace(o, file, start.secondary);
    start.shape = o.primary ? primaryFromDescription("--primary", *o.primary, false)
                            : primaryFromCoilTexts(file.coils, coilFileFieldName(o.designFile));
    return start;
}

ordered_json fitJson(const PrimaryFit &fit)
{
    return { { "turns", double(fit.turns) },
             { "height_m", double(fit.height) },
             { "L1_H", double(fit.L1) },
             { "k12", double(fit.k12) } };
}

// The windings' skin-effect resistance and Q, each at its own resonance in the design: the
// fitted primary's at the L1-C1 resonance, the secondary's at the L2-C2 resonance.
struct WindingLosses
{
    long double f1 = 0, R1 = 0, Q1 = 0; // Hz, ohms
};

WindingLosses primaryLosses(const Primary &shape, const PrimaryFit &fit, const DesignState &state)
{
    WindingLosses w;
    Primary primary = shape;
    primary.turns = fit.turns;
    const Winding winding = primaryWinding(primary);
    w.f1 = selfResonance(fit.L1, state.C1.value());
    w.R1 = wireResistance(windingWireLength(winding), primary.wireDiameter, w.f1);
    w.Q1 = qualityFactor(fit.L1, w.R1, w.f1);
    return w;
}

// Where the design's L2 and C2 came from, for the report.
std::string elementsSource(const WholeSecondary &secondary, const SecondaryForDesign &d, bool L2)
{
    if (d.inPlace)
        return "the secondary in place, equivalent";
    if (L2)
        return "the secondary's filament sum";
    if (!secondary.topLoad)
        return "Medhurst's C self, no top load";
    return "top load " + shown6(d.topLoadCapacitance, "F")
        + (secondary.base ? " over the ground" : " isolated") + " + self "
        + shown6(d.selfCapacitance, "F");
}

int runFit(const FitOptions &o, CommandContext &context)
{
    const FitStart start = fitStart(o);
    const DesignNames &procedure = *start.design;
    if (procedure.kind != DesignKind::Transformer)
        throw CoilError("DESIGN: only the transformer design has an L1 and a k12 to realise");
    const Primary &shape = start.shape;
    checkSolenoid(start.secondary.coil);
    checkPrimaryShape(shape);
    const SecondaryForDesign secondary = secondaryForDesign(start.secondary);
    DesignInputs inputs = start.inputs;
    inputs.texts = withSecondaryElements(inputs.texts, secondary);
    const DesignOutcome outcome = runDesign(procedure, inputs, ValueFileDestination { false, {} });
    std::ostream &out = context.streams.out;
    std::ostream &err = context.streams.err;
    if (outcome.status != DesignStatus::Ok) {
        err << "tav4 coil fit: " << latin1ToUtf8(outcome.message) << '\n';
        return exitStatus(outcome.status);
    }
    const long double L1 = outcome.state.L1.value();
    const long double k12 = outcome.state.k12.value();
    const PrimaryFit fit = fitPrimary(secondary.fit, shape, L1, std::fabs(k12));
    ordered_json document { { "design_L1_H", double(L1) },
                            { "design_k12", double(k12) },
                            { "design_L2_H", double(secondary.L2) },
                            { "design_C2_F", double(secondary.C2) },
                            { "in_place", start.secondary.inPlace } };
    if (fit.found) {
        document.update(fitJson(fit));
        document["reversed"] = k12 < 0;
        const WindingLosses losses = primaryLosses(shape, fit, outcome.state);
        document["f1_Hz"] = double(losses.f1);
        document["R1_ac_ohm"] = double(losses.R1);
        document["Q1"] = double(losses.Q1);
        document["f2_Hz"] = double(secondary.f2);
        document["R2_ac_ohm"] = double(secondary.R2);
        document["Q2"] = double(secondary.Q2);
        if (o.json) {
            out << document.dump(2) << '\n';
        } else {
            out << "L2      " << EngineeringStr(double(secondary.L2), "H", 6) << " ("
                << elementsSource(start.secondary, secondary, true) << ")\n"
                << "C2      " << EngineeringStr(double(secondary.C2), "F", 6) << " ("
                << elementsSource(start.secondary, secondary, false) << ")\n"
                << "turns   " << fixedText(fit.turns, 6) << " (tap)\n"
                << "height  " << EngineeringStr(double(fit.height), "m", 6)
                << " (the secondary's lowest turn above the primary's plane)\n"
                << "L1      " << EngineeringStr(double(fit.L1), "H", 6) << '\n'
                << "k12     " << fixedText(fit.k12, 8) << '\n'
                << "Q1      " << fixedText(losses.Q1, 1) << " (R ac "
                << EngineeringStr(double(losses.R1), "\xCE\xA9", 6) << " at L1-C1 resonance "
                << EngineeringStr(double(losses.f1), "Hz", 6) << ")\n"
                << "Q2      " << fixedText(secondary.Q2, 1) << " (R ac "
                << EngineeringStr(double(secondary.R2), "\xCE\xA9", 6) << " at L2-C2 resonance "
                << EngineeringStr(double(secondary.f2), "Hz", 6) << ")\n";
            if (k12 < 0)
                out << "The design's k12 is negative: connect the primary the other way.\n";
        }
        return exitstatus::ok;
    }
    const std::optional<ReachableMode> nearest = fit.turns > 0
        ? nearestReachableMode(inputs.texts, secondary.fit, shape, std::fabs(k12), fit.largestK12)
        : std::nullopt;
    document["reason"] = fit.reason;
    document["largest_k12"] = double(fit.largestK12);
    document["height_of_largest_m"] = double(fit.heightOfLargest);
    if (nearest) {
        ordered_json mode { { "k", nearest->pair.k }, { "l", nearest->pair.l } };
        mode["k12"] = double(nearest->k12);
        mode.update(fitJson(nearest->fit));
        document["nearest_mode"] = mode;
    } else {
        document["nearest_mode"] = nullptr;
    }
    if (o.json)
        out << document.dump(2) << '\n';
    err << "tav4 coil fit: no such primary: " << fit.reason << '\n';
    if (nearest)
        err << "tav4 coil fit: the nearest mode it reaches is k=" << nearest->pair.k
            << ", l=" << nearest->pair.l << " (k12 " << fixedText(nearest->k12, 4)
            << "): " << fixedText(nearest->fit.turns, 4) << " turns at "
            << EngineeringStr(double(nearest->fit.height), "m", 6) << '\n';
    else
        err << "tav4 coil fit: it reaches no mode with l up to 21\n";
    return exitstatus::refused;
}

} // namespace

void addCoilFitCommand(CLI::App &coil, CommandContext &context)
{
    auto o = std::make_shared<FitOptions>();
    CLI::App *command = coil.add_subcommand(
        "fit",
        "The primary that realises a transformer-coupled design with the secondary: its "
        "turns (a tap) and the secondary's height above it");
    addDesignArgument(*command, o->design);
    command
        ->add_option("--file", o->designFile,
                     "a design file (.tav4): its design and inputs, and its coils for "
                     "--secondary and --primary left out; options override")
        ->type_name("FILE");
    o->inputs.addTo(*command);
    for (const char *element : { "--L2", "--C2" })
        command->get_option(element)->description(
            "not here: the secondary (with its top load) gives the design's "
            + std::string(element + 2));
    command
        ->add_option("--secondary", o->secondary,
                     "solenoid:diameter=D,turns=N,pitch=P,wire=W (or length=H for pitch=P), "
                     "e.g. solenoid:diameter=100mm,turns=800,length=400mm,wire=0.4mm")
        ->type_name("COIL");
    command
        ->add_option("--primary", o->primary,
                     "spiral:inner-diameter=D,pitch=P,wire=W (or helix:..., "
                     "cone:...,angle=DEG); the fit finds the turns; e.g. "
                     "spiral:inner-diameter=150mm,pitch=12mm,wire=6mm")
        ->type_name("COIL");
    const char *const whole = "The whole secondary (it gives the design's L2 and C2)";
    auto *topLoad = command
                        ->add_option("--topload", o->topLoad,
                                     "sphere:diameter=D or toroid:outer=D,tube=d on the "
                                     "secondary (default: the file's, or none), e.g. "
                                     "toroid:outer=600mm,tube=150mm")
                        ->type_name("COIL")
                        ->group(whole);
    command
        ->add_option("--gap", o->gap, "the top load's lowest point above the top turn (default 0)")
        ->type_name("G")
        ->group(whole)
        ->needs(topLoad);
    command
        ->add_option("--base", o->base,
                     "the lowest turn's height above the ground plane (left out: the top "
                     "load isolated)")
        ->type_name("B")
        ->group(whole);
    command
        ->add_flag("--in-place", o->inPlace,
                   "fit to the secondary in place (needs --base): L2 and C2 the equivalent L and "
                   "C of its first resonance over the ground with its top load, k12 with its "
                   "current along the winding")
        ->group(whole);
    command->add_flag("--json", o->json,
                      "print one JSON document: design_L1_H, design_k12, design_L2_H, "
                      "design_C2_F, in_place, turns, height_m, L1_H, k12, reversed, f1_Hz, "
                      "R1_ac_ohm, Q1, f2_Hz, R2_ac_ohm, Q2 (or reason, largest_k12, "
                      "height_of_largest_m, nearest_mode)");
    command->footer(
        std::string(coilLengthHelp) + "\n"
        + std::string("The design's L2 and C2 are the secondary's (--L2 and --C2 are refused): L2 "
                      "its\nfilament sum and C2 its top load's capacitance (over the ground at "
                      "its height with\n--base, isolated without; the coil under it is not in "
                      "that figure) plus Medhurst's C\nself; with --in-place the equivalent L and "
                      "C of the whole secondary in place, the top\nload over the coil. Q2 is "
                      "taken at the resonance of that L2 with that C2.\n")
        + numberTextHelp
        + "\nExit status: 0 done, 1 a floating-point fault or a design file that cannot be "
          "read, 2 a\nusage error or a refused geometry, 3 a refused multiplier pair, or "
          "no\nprimary of "
          "that kind, pitch and inner diameter realises the design (the message\n"
          "gives the largest k12 it reaches and the nearest mode).");
    command->callback([o, &context] {
        if (o->design.empty() && o->designFile.empty())
            throw CLI::RequiredError("DESIGN or --file");
        context.run = [o, &context] {
            return guardedCoilRun("tav4 coil fit", context, [&] { return runFit(*o, context); });
        };
    });
}
