// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 coil fit: the primary (turns and height) that realises a transformer-coupled design
// with a given secondary, or the strongest coupling it reaches and the nearest mode it can.
#include "coilcommand.h"

#include "coilerror.h"
#include "coiltexts.h"
#include "designfile.h"
#include "designoutcome.h"
#include "engineering.h"
#include "exitstatus.h"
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
    std::optional<std::string> secondary, primary;
    std::string designFile; // --file: the design, inputs and coils the options start from
    bool json = false;
};

// The design, its inputs and the coils: from the file when given, the options over them.
struct FitStart
{
    const DesignNames *design = nullptr;
    DesignInputs inputs;
    Solenoid secondary;
    Primary shape;
};

FitStart fitStart(const FitOptions &o)
{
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
    start.secondary = o.secondary
        ? solenoidFromDescription("--secondary", *o.secondary)
        : solenoidFromCoilTexts(file.coils, coilFileFieldName(o.designFile));
    start.shape = o.primary ? primaryFromDescription("--primary", *o.primary, false)
                            : primaryFromCoilTexts(file.coils, coilFileFieldName(o.designFile));
    return start;
}

std::string fixed(long double value, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*Lf", digits, value);
    return text;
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
    long double f2 = 0, R2 = 0, Q2 = 0;
};

WindingLosses windingLosses(const Solenoid &secondary, const Primary &shape, const PrimaryFit &fit,
                            const DesignState &state)
{
    WindingLosses w;
    Primary primary = shape;
    primary.turns = fit.turns;
    const Winding winding = primaryWinding(primary);
    w.f1 = selfResonance(fit.L1, state.C1.value());
    w.R1 = wireResistance(windingWireLength(winding), primary.wireDiameter, w.f1);
    w.Q1 = qualityFactor(fit.L1, w.R1, w.f1);
    const long double L2 = solenoidInductance(secondary);
    w.f2 = selfResonance(state.L2.value(), state.C2.value());
    w.R2 = wireResistance(secondary.wireLength(), secondary.wireDiameter, w.f2);
    w.Q2 = qualityFactor(L2, w.R2, w.f2);
    return w;
}

int runFit(const FitOptions &o, CommandContext &context)
{
    const FitStart start = fitStart(o);
    const DesignNames &procedure = *start.design;
    if (procedure.kind != DesignKind::Transformer)
        throw CoilError("DESIGN: only the transformer design has an L1 and a k12 to realise");
    const Solenoid &secondary = start.secondary;
    const Primary &shape = start.shape;
    checkSolenoid(secondary);
    checkPrimaryShape(shape);
    const DesignInputs &inputs = start.inputs;
    const DesignOutcome outcome = runDesign(procedure, inputs, ValueFileDestination { false, {} });
    std::ostream &out = context.streams.out;
    std::ostream &err = context.streams.err;
    if (outcome.status != DesignStatus::Ok) {
        err << "tav4 coil fit: " << latin1ToUtf8(outcome.message) << '\n';
        return exitStatus(outcome.status);
    }
    const long double L1 = outcome.state.L1.value();
    const long double k12 = outcome.state.k12.value();
    const PrimaryFit fit = fitPrimary(secondary, shape, L1, std::fabs(k12));
    ordered_json document { { "design_L1_H", double(L1) }, { "design_k12", double(k12) } };
    if (fit.found) {
        document.update(fitJson(fit));
        document["reversed"] = k12 < 0;
        const WindingLosses losses = windingLosses(secondary, shape, fit, outcome.state);
        document["f1_Hz"] = double(losses.f1);
        document["R1_ac_ohm"] = double(losses.R1);
        document["Q1"] = double(losses.Q1);
        document["f2_Hz"] = double(losses.f2);
        document["R2_ac_ohm"] = double(losses.R2);
        document["Q2"] = double(losses.Q2);
        if (o.json) {
            out << document.dump(2) << '\n';
        } else {
            out << "turns   " << fixed(fit.turns, 6) << " (tap)\n"
                << "height  " << EngineeringStr(double(fit.height), "m", 6)
                << " (the secondary's lowest turn above the primary's plane)\n"
                << "L1      " << EngineeringStr(double(fit.L1), "H", 6) << '\n'
                << "k12     " << fixed(fit.k12, 8) << '\n'
                << "Q1      " << fixed(losses.Q1, 1) << " (R ac "
                << EngineeringStr(double(losses.R1), "\xCE\xA9", 6) << " at L1-C1 resonance "
                << EngineeringStr(double(losses.f1), "Hz", 6) << ")\n"
                << "Q2      " << fixed(losses.Q2, 1) << " (R ac "
                << EngineeringStr(double(losses.R2), "\xCE\xA9", 6) << " at L2-C2 resonance "
                << EngineeringStr(double(losses.f2), "Hz", 6) << ")\n";
            if (k12 < 0)
                out << "The design's k12 is negative: connect the primary the other way.\n";
        }
        return exitstatus::ok;
    }
    const std::optional<ReachableMode> nearest = fit.turns > 0
        ? nearestReachableMode(inputs.texts, secondary, shape, std::fabs(k12), fit.largestK12)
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
            << ", l=" << nearest->pair.l << " (k12 " << fixed(nearest->k12, 4)
            << "): " << fixed(nearest->fit.turns, 4) << " turns at "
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
    command->add_flag("--json", o->json,
                      "print one JSON document: turns, height_m, L1_H, k12, reversed, f1_Hz, "
                      "R1_ac_ohm, Q1, f2_Hz, R2_ac_ohm, Q2 (or reason, largest_k12, "
                      "height_of_largest_m, nearest_mode)");
    command->footer(
        std::string(coilLengthHelp) + "\n" + numberTextHelp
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
