// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 coil fit and tav4 coil fit magnifier: the primary (turns and height) that realises a
// transformer-coupled design or a magnifier with a given secondary, or the strongest coupling
// it reaches and the nearest mode it can.
#include "coilcommand.h"

#include "coilerror.h"
#include "coiltexts.h"
#include "designednetwork.h"
#include "designfile.h"
#include "engineering.h"
#include "exitstatus.h"
#include "guardedrun.h"
#include "higherordermodes.h"
#include "latin1text.h"
#include "networkoptions.h"
#include "primaryfit.h"
#include "reachablemode.h"
#include "skineffect.h"
#include "transferrule.h"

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
    NetworkOptions network;
    std::optional<std::string> secondary, primary;
    bool json = false;
};

// The design and the coils: from the file when given, the options over them.
struct FitStart
{
    DesignFile design; // with the format of the file its coils came from
    Solenoid secondary;
    Primary shape;
};

FitStart fitStart(const FitOptions &o)
{
    FitStart start;
    start.design = o.network.description("tav4 coil fit");
    const CoilTexts &coils = start.design.coils;
    const std::string &file = o.network.designFile;
    if (!o.secondary && coils.empty())
        throw CoilDescriptionError(
            "--secondary: required, unless --file names a design file with coils");
    if (!o.primary && coils.empty())
        throw CoilDescriptionError(
            "--primary: required, unless --file names a design file with coils");
    start.secondary = o.secondary ? solenoidFromDescription("--secondary", *o.secondary)
                                  : solenoidFromCoilTexts(coils, coilFileFieldName(file));
    start.shape = o.primary ? primaryFromDescription("--primary", *o.primary, false)
                            : primaryFromCoilTexts(coils, coilFileFieldName(file));
    return start;
}

// The coupled pair of the design: L1 with C1, coupled by k12 to L2 with C2.
struct CoupledPair
{
    long double L1 = 0, C1 = 0, k12 = 0, L2 = 0, C2 = 0; // H, F
};

CoupledPair coupledPair(const DesignedNetwork &network)
{
    if (network.higherOrder) {
        const HigherOrderDesign &d = *network.higherOrder;
        return { d.value("L1").value(), d.value("C1").value(), d.k12.value(), d.value("L2").value(),
                 d.value("C2").value() };
    }
    const DesignState &s = network.state;
    return { s.L1.value(), s.C1.value(), s.k12.value(), s.L2.value(), s.C2.value() };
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
                            const CoupledPair &pair)
{
    WindingLosses w;
    Primary primary = shape;
    primary.turns = fit.turns;
    const Winding winding = primaryWinding(primary);
    w.f1 = selfResonance(fit.L1, pair.C1);
    w.R1 = wireResistance(windingWireLength(winding), primary.wireDiameter, w.f1);
    w.Q1 = qualityFactor(fit.L1, w.R1, w.f1);
    const long double L2 = solenoidInductance(secondary);
    w.f2 = selfResonance(pair.L2, pair.C2);
    w.R2 = wireResistance(secondary.wireLength(), secondary.wireDiameter, w.f2);
    w.Q2 = qualityFactor(L2, w.R2, w.f2);
    return w;
}

int runFit(const FitOptions &o, CommandContext &context)
{
    const FitStart start = fitStart(o);
    const NetworkKind kind = start.design.network;
    if (kind != NetworkKind::Transformer && kind != NetworkKind::Magnifier)
        throw CoilError(std::string(o.network.network ? "" : "DESIGN: ") + "the "
                        + networkName(kind)
                        + " network has no coupled coils: only the transformer design and the "
                          "magnifier have an L1 and a k12 to realise");
    const Solenoid &secondary = start.secondary;
    const Primary &shape = start.shape;
    checkSolenoid(secondary);
    checkPrimaryShape(shape);
    std::ostream &out = context.streams.out;
    std::ostream &err = context.streams.err;
    const DesignedNetwork network = designNetwork(start.design);
    const CoupledPair pair = coupledPair(network);
    const long double L1 = pair.L1;
    const long double k12 = pair.k12;
    const PrimaryFit fit = fitPrimary(secondary, shape, L1, std::fabs(k12));
    ordered_json document { { "design_L1_H", double(L1) }, { "design_k12", double(k12) } };
    if (fit.found) {
        document.update(fitJson(fit));
        document["reversed"] = k12 < 0;
        const WindingLosses losses = windingLosses(secondary, shape, fit, pair);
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
    std::optional<ReachableMode> nearest;
    if (fit.turns > 0 && network.higherOrder)
        nearest = nearestMagnifierMode(network.higherOrder->inputs, secondary, shape,
                                       std::fabs(k12), fit.largestK12);
    else if (fit.turns > 0)
        nearest = nearestReachableMode(start.design.texts, secondary, shape, std::fabs(k12),
                                       fit.largestK12);
    document["reason"] = fit.reason;
    document["largest_k12"] = double(fit.largestK12);
    document["height_of_largest_m"] = double(fit.heightOfLargest);
    if (nearest) {
        ordered_json mode;
        for (size_t i = 0; i < nearest->multipliers.size(); ++i)
            mode[multiplierNames[i]] = nearest->multipliers[i];
        mode["k12"] = double(nearest->k12);
        mode.update(fitJson(nearest->fit));
        document["nearest_mode"] = mode;
    } else {
        document["nearest_mode"] = nullptr;
    }
    if (o.json)
        out << document.dump(2) << '\n';
    err << "tav4 coil fit: no such primary: " << fit.reason << '\n';
    if (nearest) {
        err << "tav4 coil fit: the nearest mode it reaches is ";
        for (size_t i = 0; i < nearest->multipliers.size(); ++i)
            err << (i ? ", " : "") << multiplierNames[i] << "=" << nearest->multipliers[i];
        err << " (k12 " << fixed(nearest->k12, 4) << "): " << fixed(nearest->fit.turns, 4)
            << " turns at " << EngineeringStr(double(nearest->fit.height), "m", 6) << '\n';
    } else if (network.higherOrder) {
        err << "tav4 coil fit: it reaches no mode with multipliers up to "
            << higherOrderModesDefaultLimit << '\n';
    } else {
        err << "tav4 coil fit: it reaches no mode with l up to 21\n";
    }
    return exitstatus::refused;
}

std::shared_ptr<FitOptions> addFitOptions(CLI::App &command,
                                          std::optional<HigherOrderNetwork> network)
{
    auto o = std::make_shared<FitOptions>();
    o->network.network = network;
    if (!network)
        addDesignArgument(command, o->network.design);
    o->network
        .addFileOption(command,
                       "a design file (.tav4): its design and inputs, and its coils for "
                       "--secondary and --primary left out; options override")
        ->group("Options");
    if (network)
        o->network.addTo(command, false);
    else
        o->network.inputs.addTo(command);
    command
        .add_option("--secondary", o->secondary,
                    "solenoid:diameter=D,turns=N,pitch=P,wire=W (or length=H for pitch=P), "
                    "e.g. solenoid:diameter=100mm,turns=800,length=400mm,wire=0.4mm")
        ->type_name("COIL");
    command
        .add_option("--primary", o->primary,
                    "spiral:inner-diameter=D,pitch=P,wire=W (or helix:..., "
                    "cone:...,angle=DEG); the fit finds the turns; e.g. "
                    "spiral:inner-diameter=150mm,pitch=12mm,wire=6mm")
        ->type_name("COIL");
    command.add_flag("--json", o->json,
                     "print one JSON document: design_L1_H, design_k12, turns, height_m, L1_H, "
                     "k12, reversed, f1_Hz, R1_ac_ohm, Q1, f2_Hz, R2_ac_ohm, Q2 (or reason, "
                     "largest_k12, height_of_largest_m, nearest_mode)");
    return o;
}

const char *const fitFooter
    = "Exit status: 0 done, 1 a floating-point fault, 2 a usage error, a refused geometry or a\n"
      "design file that cannot be read, 3 a refused multiplier pair, or no primary of that\n"
      "kind, pitch and inner diameter realises the design (the message gives the largest k12\n"
      "it reaches and the nearest mode).";

void runWhenChosen(CLI::App &command, const std::shared_ptr<FitOptions> &o, CommandContext &context)
{
    command.callback([o, &context, &command] {
        if (!command.get_subcommands().empty())
            return; // a higher-order network: its own subcommand runs
        if (!o->network.network && o->network.design.empty() && o->network.designFile.empty())
            throw CLI::RequiredError("DESIGN or --file");
        context.run = [o, &context] {
            return guardedRun("tav4 coil fit", context.streams.err,
                              [&] { return runFit(*o, context); });
        };
    });
}

} // namespace

void addCoilFitCommand(CLI::App &coil, CommandContext &context)
{
    CLI::App *command = coil.add_subcommand(
        "fit",
        "The primary that realises a transformer-coupled design (or a magnifier) with the "
        "secondary: its turns (a tap) and the secondary's height above it");
    const std::shared_ptr<FitOptions> o = addFitOptions(*command, std::nullopt);
    command->footer(std::string(coilLengthHelp) + "\n" + numberTextHelp + "\n" + fitFooter);
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks) {
        CLI::App *sub = command->add_subcommand(
            facts.name,
            facts.network == HigherOrderNetwork::Magnifier
                ? "The primary L1 that realises the magnifier's L1 and k12 with its secondary "
                  "L2: its turns (a tap) and the secondary's height above it"
                : "Refused: " + inSentence(facts) + " has no coupled coils to realise");
        const std::shared_ptr<FitOptions> own = addFitOptions(*sub, facts.network);
        sub->footer(std::string(coilLengthHelp) + "\n" + numberTextHelp + "\n" + fitFooter);
        runWhenChosen(*sub, own, context);
    }
    runWhenChosen(*command, o, context);
}
