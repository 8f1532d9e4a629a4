// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 coil fit and tav4 coil fit magnifier: the primary (turns and height) that realises a
// transformer-coupled design or a magnifier with a given secondary, or the strongest coupling
// it reaches and the nearest mode it can.
#include "coilcommand.h"

#include "coilerror.h"
#include "coilgeometry.h"
#include "coiltexts.h"
#include "designednetwork.h"
#include "designfile.h"
#include "designsecondary.h"
#include "exitstatus.h"
#include "fitreport.h"
#include "guardedrun.h"
#include "latin1text.h"
#include "networkfit.h"
#include "networkoptions.h"
#include "primaryfit.h"
#include "reachablemode.h"
#include "subcommand.h"
#include "transferrule.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Holds the command's option texts as typed; they stay unread until runFit, so a bad length or
// coil text is reported by the run and not by the parser. addFitOptions binds the parser to these
// members by reference, so the object lives on the heap under a shared_ptr. The parse callback and
// the stored run each keep a copy of that pointer, which keeps the members in place until the fit
// has ended.
struct FitOptions
{
    // Its own network member tells the two forms of the command apart: empty for coil fit itself,
    // set for a named higher-order network.
    NetworkOptions network;
    // An empty optional means the option was left out, and then the coils of the design file are
    // consulted.
    std::optional<std::string> secondary, primary, topLoad, gap, base;
    bool inPlace = false;
    bool json = false;
};

// The design and the coils: from the file when given, the options over them.
struct FitStart
{
    DesignFile design; // with the format of the file its coils came from
    WholeSecondary secondary;
    Primary shape;
};

// The one reader for --base and --gap, so that both pass the same height check after the text has
// been turned into a number.
long double lengthOption(const std::string &name, const std::string &text)
{
    const long double value = coilLength(name, text);
    requireHeight(name, value);
    return value;
}

// The secondary's base and top load: each option over the coils of the design file.
void secondaryPlace(const FitOptions &o, const CoilTexts &coils, WholeSecondary &secondary)
{
    const CoilTextName fileField = coilFileFieldName(o.network.designFile);
    secondary.base = o.base ? std::optional(lengthOption("--base", *o.base))
                            : baseFromCoilTexts(coils, fileField);
    std::optional<TopLoadOnCoil> top = topLoadFromCoilTexts(coils, fileField);
    // A new top load replaces the file's load but keeps the file's gap: with 50 mm in the file,
    // --topload alone puts the new load at 50 mm too. Without a load in the file the gap starts at
    // 0.
    if (o.topLoad)
        top = TopLoadOnCoil { topLoadFromDescription("--topload", *o.topLoad), top ? top->gap : 0 };
    if (o.gap && !top)
        throw CoilDescriptionError("--gap: the gap is the top load's; give --topload too");
    // Written after the load is settled, so that --gap overrides a gap carried over from the file.
    if (o.gap)
        top->gap = lengthOption("--gap", *o.gap);
    // Without a load from either source, topLoad and gap are left as WholeSecondary starts them,
    // and runFit can test topLoad for presence.
    if (top) {
        secondary.topLoad = top->load;
        secondary.gap = top->gap;
    }
    secondary.inPlace = o.inPlace;
}

// The secondary gives L2 and C2 of the transformer design: an option that gives them too is
// refused.
void refuseSecondaryElements(const FitOptions &o)
{
    for (const auto text : { &InputTexts::L2, &InputTexts::C2 }) {
        const InputField &field = inputField(text);
        // The index of the field is its distance from the start of inputFields, which works only
        // while inputField returns a reference into that array and given.numbers follows the same
        // order.
        if (o.network.inputs.given.numbers[size_t(&field - inputFields.data())])
            throw CoilDescriptionError(
                std::string("--") + field.name + ": the fit takes " + field.name
                + " from the secondary (and its top load), so that k12 and Q2 belong to the same "
                  "coil; leave --"
                + field.name + " out");
    }
}

// Merges the design file with the options, item by item, so that one coil may come from the file
// and the other from an option. It reads descriptions only; runFit checks the geometry afterwards.
FitStart fitStart(const FitOptions &o)
{
    FitStart start;
    // This has to come first, since the coil texts used below are part of the description it
    // returns.
    start.design = o.network.description("tav4 coil fit");
    const CoilTexts &coils = start.design.coils;
    const std::string &file = o.network.designFile;
    // The parser can't mark --secondary and --primary as required, because whether they may be
    // left out depends on what the design file holds. When both are missing, the secondary is the
    // one reported.
    if (!o.secondary && coils.empty())
        throw CoilDescriptionError(
            "--secondary: required, unless --file names a design file with coils");
    if (!o.primary && coils.empty())
        throw CoilDescriptionError(
            "--primary: required, unless --file names a design file with coils");
    start.secondary.coil = o.secondary ? solenoidFromDescription("--secondary", *o.secondary)
                                       : solenoidFromCoilTexts(coils, coilFileFieldName(file));
    // The file's coils are passed even when --secondary replaced the winding, so the file's base
    // and top load still apply to the new coil unless their own options override them.
    secondaryPlace(o, coils, start.secondary);
    start.shape = o.primary ? primaryFromDescription("--primary", *o.primary, false)
                            : primaryFromCoilTexts(coils, coilFileFieldName(file));
    return start;
}

// Returns ok for a primary found and refused for none. Unusable input leaves by exception instead,
// which the guardedRun around this call receives.
int runFit(const FitOptions &o, CommandContext &context)
{
    FitStart start = fitStart(o);
    const NetworkKind kind = start.design.network;
    // The kind comes from the design that was read, not from the subcommand's name. The test
    // follows fitStart, so a missing coil description is reported before an unsuitable network.
    // The message starts with DESIGN only when no subcommand fixed the network, as the positional
    // argument is then what chose it.
    if (kind != NetworkKind::Transformer && kind != NetworkKind::Magnifier)
        throw CoilError(std::string(o.network.network ? "" : "DESIGN: ") + "the "
                        + networkName(kind)
                        + " network has no coupled coils: only the transformer design and the "
                          "magnifier have an L1 and a k12 to realise");
    const Solenoid &secondary = start.secondary.coil;
    const Primary &shape = start.shape;
    // Both shapes are checked before any figure is computed from them.
    checkSolenoid(secondary);
    checkPrimaryShape(shape);
    // The transformer design takes L2 and C2 from the whole secondary; the magnifier's L2 is
    // its own design's.
    const bool transformer = kind == NetworkKind::Transformer;
    // Stays empty for the magnifier, and is passed on that way to the fit.
    std::optional<SecondaryForDesign> whole;
    if (transformer) {
        refuseSecondaryElements(o);
        whole = secondaryForDesign(start.secondary);
    } else if (start.secondary.inPlace || start.secondary.topLoad) {
        // Only the magnifier gets here, the other kinds having been refused above. The top load
        // may also have come from the design file's coils, not just from an option.
        throw CoilError("--in-place and --topload: the magnifier's secondary is the coil L2 "
                        "under its extra coil; only the transformer design takes its L2 and C2 "
                        "from the secondary");
    }
    std::ostream &out = context.streams.out;
    std::ostream &err = context.streams.err;
    const FitFigures f = fitPrimaryToNetwork(start.design, start.secondary, whole, shape);
    if (f.fit.found) {
        if (o.json) {
            out << fitDocument(f).dump(2) << '\n';
        } else {
            for (const std::string &line : fitLines(f))
                out << line << '\n';
        }
        return exitstatus::ok;
    }
    // With --json a refusal still prints its document on standard output, so a script can read the
    // reason there, while the messages below go to standard error in either form.
    if (o.json)
        out << fitDocument(f).dump(2) << '\n';
    for (const std::string &line : fitRefusalLines(f))
        err << "tav4 coil fit: " << line << '\n';
    return exitstatus::refused;
}

// The top load, gap, base and in place of the transformer design's secondary.
void addWholeSecondaryOptions(CLI::App &command, FitOptions &o)
{
    // CLI11 gathers options under one help heading by the group's text, so the four options below
    // share this string.
    const char *const whole = "The whole secondary (it gives the transformer design's L2 and C2)";
    CLI::Option *topLoad = command
                               .add_option("--topload", o.topLoad,
                                           "sphere:diameter=D or toroid:outer=D,tube=d on the "
                                           "secondary (default: the file's, or none), e.g. "
                                           "toroid:outer=600mm,tube=150mm")
                               ->type_name("COIL")
                               ->group(whole);
    command
        .add_option("--gap", o.gap, "the top load's lowest point above the top turn (default 0)")
        ->type_name("G")
        ->group(whole)
        ->needs(topLoad);
    command
        .add_option("--base", o.base,
                    "the lowest turn's height above the ground plane (left out: the top load "
                    "isolated)")
        ->type_name("B")
        ->group(whole);
    command
        .add_flag("--in-place", o.inPlace,
                  "fit to the secondary in place (needs --base): L2 and C2 the equivalent L and "
                  "C of its first resonance over the ground with its top load, k12 with its "
                  "current along the winding")
        ->group(whole);
}

// The rule of the transformer design's L2 and C2.
const char *const wholeSecondaryHelp
    = "The transformer design's L2 and C2 are the secondary's (--L2 and --C2 are refused): L2\n"
      "its filament sum and C2 its top load's capacitance (over the ground at its height with\n"
      "--base, isolated without; the coil under it is not in that figure) plus Medhurst's C\n"
      "self; with --in-place the equivalent L and C of the whole secondary in place, the top\n"
      "load over the coil. Q2 is taken at the resonance of that L2 with that C2.";

// Builds the options for both forms: without a network it takes a DESIGN argument and the
// whole-secondary options, with one it takes that network's own inputs. The caller must hand the
// result to runWhenChosen, whose callback keeps it alive for the parser's references.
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
    if (network) {
        o->network.addTo(command, false);
    } else {
        o->network.inputs.addTo(command);
        // --L2 and --C2 stay defined here so that giving one reaches the explanation in
        // refuseSecondaryElements instead of an unknown-option error. They must have been added
        // first, as get_option throws for a name it can't find. Adding 2 skips the dashes: "--L2"
        // becomes "L2".
        for (const char *element : { "--L2", "--C2" })
            command.get_option(element)->description(
                "not here: the secondary (with its top load) gives the transformer design's "
                + std::string(element + 2));
    }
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
    if (!network)
        addWholeSecondaryOptions(command, *o);
    // Ends both --json texts below and closes the parenthesis they open; a higher-order network
    // lists a third multiplier, giving "k, l, m".
    const std::string nearestFields = "nearest_mode: the multipliers k, l"
        + std::string(network ? ", m" : "")
        + ", k12, turns, height_m, L1_H; null when it reaches no mode)";
    // The parentheses around the conditional are needed: + binds tighter than ?:, so without them
    // nearestFields would join only the second text.
    command.add_flag("--json", o->json,
                     (network
                          ? "print one JSON document: design_L1_H, design_k12, turns, height_m, "
                            "L1_H, k12, reversed, f1_Hz, R1_ac_ohm, Q1, f2_Hz, R2_ac_ohm, Q2 "
                            "(or reason, largest_k12, height_of_largest_m, "
                          : "print one JSON document: design_L1_H, design_k12, design_L2_H, "
                            "design_C2_F, in_place, turns, height_m, L1_H, k12, reversed, "
                            "f1_Hz, R1_ac_ohm, Q1, f2_Hz, R2_ac_ohm, Q2 (or reason, "
                            "largest_k12, height_of_largest_m, ")
                         + nearestFields);
    return o;
}

const char *const fitFooter
    = "Exit status: 0 done, 1 a floating-point fault, 2 a usage error, a refused geometry or a\n"
      "design file that cannot be read, 3 a refused multiplier pair, or no primary of that\n"
      "kind, pitch and inner diameter realises the design (the message gives the largest k12\n"
      "it reaches and the nearest mode).";

// The parse only stores the run in context.run; the fit starts once the whole command line has
// been accepted. The options are captured by shared pointer, but command and context by reference,
// so those two must outlive the parse and the run.
void runWhenChosen(CLI::App &command, const std::shared_ptr<FitOptions> &o, CommandContext &context)
{
    command.callback([o, &context, &command] {
        // CLI11 also calls the parent's callback when a subcommand was given; without this return
        // it would go on to demand a DESIGN or --file.
        if (!command.get_subcommands().empty())
            return; // a higher-order network: its own subcommand runs
        // RequiredError is one of CLI11's parse errors, so it is reported as a usage error with
        // the command's usage.
        if (!o->network.network && o->network.design.empty() && o->network.designFile.empty())
            throw CLI::RequiredError("DESIGN or --file");
        context.run = [o, &context] {
            return guardedRun("tav4 coil fit", context.streams.err,
                              [&] { return runFit(*o, context); });
        };
    });
}

void buildCoilFitCommand(CLI::App &command, CommandContext &context)
{
    const std::shared_ptr<FitOptions> o = addFitOptions(command, std::nullopt);
    command.footer(std::string(coilLengthHelp) + "\n" + wholeSecondaryHelp + "\n" + numberTextHelp
                   + "\n" + fitFooter);
    // Every network in the table gets a subcommand, including those that can't be fitted, so that
    // naming one leads to runFit's reasoned refusal.
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks) {
        addSubcommand(command, context, facts.name,
                      facts.network == HigherOrderNetwork::Magnifier
                          ? "The primary L1 that realises the magnifier's L1 and k12 with its "
                            "secondary L2: its turns (a tap) and the secondary's height above it"
                          : "Refused: " + inSentence(facts) + " has no coupled coils to realise",
                      [network = facts.network](CLI::App &sub, CommandContext &c) {
                          // The network is captured by value because this builder may run after
                          // the loop has ended. Each subcommand has its own FitOptions, separate
                          // from the parent's.
                          const std::shared_ptr<FitOptions> own = addFitOptions(sub, network);
                          // wholeSecondaryHelp is left out, since its rule for L2 and C2 concerns
                          // the transformer design alone.
                          sub.footer(std::string(coilLengthHelp) + "\n" + numberTextHelp + "\n"
                                     + fitFooter);
                          runWhenChosen(sub, own, c);
                      });
    }
    runWhenChosen(command, o, context);
}

} // namespace

void addCoilFitCommand(CLI::App &coil, CommandContext &context)
{
    addSubcommand(coil, context, "fit",
                  "The primary that realises a transformer-coupled design (or a magnifier) with "
                  "the secondary: its turns (a tap) and the secondary's height above it",
                  buildCoilFitCommand);
}
