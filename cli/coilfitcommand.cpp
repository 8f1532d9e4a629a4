// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 coil fit: the primary (turns and height) that realises a transformer-coupled design
// with a given secondary, or the strongest coupling it reaches and the nearest mode it can.
#include "coilcommand.h"

#include "coilerror.h"
#include "coilspec.h"
#include "designfile.h"
#include "designoutcome.h"
#include "engineering.h"
#include "exitstatus.h"
#include "latin1text.h"
#include "primaryfit.h"
#include "reachablemode.h"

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
        throw CoilSpecError("--secondary: required, unless --file names a design file with coils");
    if (!o.primary && file.coils.empty())
        throw CoilSpecError("--primary: required, unless --file names a design file with coils");
    start.secondary = o.secondary ? solenoidFromSpec("--secondary", *o.secondary)
                                  : solenoidFromCoilTexts(o.designFile, file.coils);
    start.shape = o.primary ? primaryFromSpec("--primary", *o.primary, false)
                            : primaryFromCoilTexts(o.designFile, file.coils);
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
        if (o.json) {
            out << document.dump(2) << '\n';
        } else {
            out << "turns   " << fixed(fit.turns, 6) << " (tap)\n"
                << "height  " << EngineeringStr(double(fit.height), "m", 6)
                << " (the secondary's lowest turn above the primary's plane)\n"
                << "L1      " << EngineeringStr(double(fit.L1), "H", 6) << '\n'
                << "k12     " << fixed(fit.k12, 8) << '\n';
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
                     "solenoid:diameter=D,turns=N,pitch=P,wire=W (or length=H for pitch=P)")
        ->type_name("SPEC");
    command
        ->add_option("--primary", o->primary,
                     "spiral:inner-diameter=D,pitch=P,wire=W (or helix:..., "
                     "cone:...,angle=DEG); the fit finds the turns")
        ->type_name("SPEC");
    command->add_flag("--json", o->json,
                      "print one JSON document: turns, height_m, L1_H, k12 (or reason, "
                      "largest_k12, height_of_largest_m, nearest_mode)");
    command->footer(
        std::string(numberTextHelp)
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
