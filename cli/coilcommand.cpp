// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 coil: the coils a builder winds, from geometry to L, C, k and Q, and the primary that
// realises a transformer-coupled design.
#include "coilcommand.h"

#include "guardedrun.h"

#include "breakoutoption.h"
#include "coilerror.h"
#include "coilgeometry.h"
#include "coilreport.h"
#include "coiltexts.h"
#include "commandcontext.h"
#include "designoptions.h"
#include "exitstatus.h"
#include "figuretext.h"
#include "subcommand.h"
#include "topload.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

// Builds the command tree for coil calculations and runs whichever one the command line picks.
// Each add function registers a subcommand together with a builder; the builder binds the options
// to a shared struct of raw texts and sets a parse callback. That callback does no calculation: it
// stores a closure in context.run, which later passes through guardedCoilRun to the matching run
// function. The run function turns the texts into a geometry, stops with an exception on a bad
// combination, and prints a finished report as text or JSON. Since numbers are read only inside
// the guarded call, their errors end up there and not in the parser.
int guardedCoilRun(const char *command, CommandContext &context, const std::function<int()> &run)
{
    return guardedRun(command, context.streams.err, run);
}

namespace {

// Both output forms come from the same CoilReport, so a figure added to the report has to be
// handled by coilDocument and by its text lines alike.
void print(std::ostream &out, bool json, const CoilReport &report)
{
    // JSON output is one document indented by two spaces and ended with a newline; the early
    // return keeps the text lines from following it.
    if (json) {
        out << coilDocument(report).dump(2) << '\n';
        return;
    }
    for (const std::string &line : coilLinesText(report.lines))
        out << line << '\n';
}

// Holds the option values as typed, to be converted in runSecondary. The plain strings belong to
// required options; an empty optional means the option was not given, which is different from
// giving it as 0 (see --base).
struct SecondaryOptions
{
    std::string diameter, turns, wire;
    std::optional<std::string> pitch, length, frequency, topLoad, gap, base, threshold;
    bool json = false;
    bool profile = false;
};

// The top load of --topload, its lowest point --gap above the secondary's top turn, over the
// ground when --base gives the lowest turn's height above it.
struct PlacedTopLoad
{
    TopLoad load;
    // Counted from the coil's top turn to the load's lowest point, whereas load.height is a height
    // above the ground. Both are kept because the report inputs take the gap on its own.
    long double gap = 0;
};

// Dereferences o.topLoad without a test, so it may be called only when --topload was given, as
// runSecondary does.
PlacedTopLoad secondaryTopLoad(const SecondaryOptions &o, const Solenoid &coil,
                               const std::optional<long double> &base)
{
    PlacedTopLoad placed { topLoadFromDescription("--topload", *o.topLoad), 0 };
    placed.gap = o.gap ? coilLength("--gap", *o.gap) : 0;
    requireHeight("--gap", placed.gap);
    // Zero passes: the load's lowest point is then level with the top turn. A negative gap would
    // sink the load into the winding, so it stops here with the value in the message.
    if (placed.gap < 0)
        throw CoilError("--gap: " + shown6(placed.gap, "m")
                        + " puts the top load below the coil's top turn; 0 or more is expected");
    // The height over the ground follows from the coil, its base and the gap, so it can be worked
    // out only with a base. Without one the load keeps the state topLoadFromDescription left it
    // in, with no height set, and counts as isolated.
    if (base)
        placed.load.height
            = SecondaryInPlace { coil, *base, placed.load, placed.gap }.placedTopLoad()->height;
    return placed;
}

// Gives the field at which the air breaks down, from the text or else the default. Both go through
// the same check, so callers can use the result without testing it again.
long double breakoutField(const std::optional<std::string> &text)
{
    const long double threshold = text
        ? readQuantityInput("--threshold", *text, Quantity::Number).value()
        : defaultBreakoutField;
    checkBreakoutField(threshold);
    return threshold;
}

int runSecondary(const SecondaryOptions &o, CommandContext &context)
{
    // The fields are filled in a fixed order: the turns must be known before the pitch, because a
    // pitch given as --length is the length divided by the turns.
    Solenoid coil;
    coil.diameter = coilLength("--diameter", o.diameter);
    coil.turns = coilTurns("--turns", o.turns);
    coil.wireDiameter = coilLength("--wire", o.wire);
    // A null pointer tells solenoidPitch that the option is absent; it throws unless exactly one
    // of the two is present. A length of 0.4 with 800 turns gives a pitch of 0.0005.
    coil.pitch = solenoidPitch("--pitch or --length", coil.turns, o.pitch ? &*o.pitch : nullptr,
                               o.length ? &*o.length : nullptr);
    // Checked once the whole solenoid is filled in and before anything is derived from it, since
    // the top load's placing below already uses the coil.
    checkSolenoid(coil);
    // Stays empty without --base, and that emptiness carries meaning: it selects the coil without
    // a ground plane. Replacing it by 0 would instead put the lowest turn on the ground.
    std::optional<long double> base;
    if (o.base) {
        base = coilLength("--base", *o.base);
        requireHeight("--base", *base);
    }
    const long double threshold = breakoutField(o.threshold);
    SecondaryReportInputs inputs;
    inputs.coil = coil;
    inputs.base = base;
    // The load and its gap are passed on together or not at all. The parser lets --gap and
    // --threshold through only along with --topload, so neither can be given and then silently
    // dropped here.
    if (o.topLoad) {
        const PlacedTopLoad placed = secondaryTopLoad(o, coil, base);
        inputs.topLoad = placed.load;
        inputs.gap = placed.gap;
    }
    // Left empty when not given, so that the report picks the default named in the help: f2 with a
    // top load, else the self-resonance.
    if (o.frequency)
        inputs.frequency
            = readQuantityInput("--frequency", *o.frequency, Quantity::Frequency).value();
    inputs.threshold = threshold;
    inputs.profile = o.profile;
    // The report is complete before print is entered, so a calculation that throws writes no
    // partial result to the output stream.
    print(context.streams.out, o.json, secondaryReport(inputs));
    return exitstatus::ok;
}

// The angle is optional here although a cone needs it, because the parser does not know the rule
// that ties it to the kind; runPrimary enforces that.
struct PrimaryOptions
{
    std::string kind, innerDiameter, turns, pitch, wire;
    std::optional<std::string> angle, frequency;
    bool json = false;
};

int runPrimary(const PrimaryOptions &o, CommandContext &context)
{
    Primary coil;
    // Dereferenced without a test: the IsMember check on the option admits only spiral, helix and
    // cone. A name added to that list must also be known to primaryKindFromName, or this reads an
    // empty optional.
    coil.kind = *primaryKindFromName(o.kind);
    coil.innerDiameter = coilLength("--inner-diameter", o.innerDiameter);
    coil.turns = coilTurns("--turns", o.turns);
    coil.pitch = coilLength("--pitch", o.pitch);
    coil.wireDiameter = coilLength("--wire", o.wire);
    // The angle is required for a cone and refused for the other kinds, so that an angle typed for
    // a spiral or helix is reported and not quietly ignored.
    if (coil.kind == PrimaryKind::Cone) {
        if (!o.angle)
            throw CoilError("--angle: a cone needs the angle of its slope in degrees");
        coil.angleDegrees = coilAngle("--angle", *o.angle);
    } else if (o.angle) {
        throw CoilError("--angle: only a cone has an angle");
    }
    checkPrimary(coil);
    // Without a frequency the report has only the inductance and the wire length; R ac and Q
    // depend on it and there is no default, unlike for the secondary.
    std::optional<long double> frequency;
    if (o.frequency)
        frequency = readQuantityInput("--frequency", *o.frequency, Quantity::Frequency).value();
    print(context.streams.out, o.json, primaryReport(coil, frequency));
    return exitstatus::ok;
}

// The primary and the secondary are each a whole description such as kind:key=value,... in one
// text, taken apart only in runCoupling.
struct CouplingOptions
{
    std::string primary, secondary, height;
    bool json = false;
};

int runCoupling(const CouplingOptions &o, CommandContext &context)
{
    // The true makes turns= a known and required key: the mutual inductance needs a fully wound
    // primary, not just its shape.
    const Primary primary = primaryFromDescription("--primary", o.primary, true);
    const Solenoid secondary = solenoidFromDescription("--secondary", o.secondary);
    // The sign is not restricted here, because a negative height is a valid arrangement: the
    // secondary then reaches below the primary's plane.
    const long double height = coilLength("--height", o.height);
    print(context.streams.out, o.json,
          coilCouplingReport(coilCoupling(primary, secondary, height)));
    return exitstatus::ok;
}

// Which of these belong together depends on the kind: diameter for a sphere, outer and tube for a
// toroid. The height and the secondary exclude each other, and base and gap have a meaning only
// with the secondary.
struct TopLoadOptions
{
    std::string kind;
    std::optional<std::string> diameter, outer, tube, height, threshold, secondary, base, gap;
    bool json = false;
};

// The top load on --secondary, --gap above its top turn, the lowest turn --base over the
// ground: the field with the coil under it at the voltage of its first resonance.
FieldPeak fieldOverTheCoil(const TopLoadOptions &o, TopLoad &load)
{
    // An absent base or gap counts as 0 here, so the coil always stands over a ground plane. That
    // differs from runSecondary, where leaving out --base means no ground at all.
    SecondaryInPlace inPlace;
    inPlace.coil = solenoidFromDescription("--secondary", *o.secondary);
    inPlace.base = o.base ? coilLength("--base", *o.base) : 0;
    inPlace.gap = o.gap ? coilLength("--gap", *o.gap) : 0;
    requireHeight("--base", inPlace.base);
    requireHeight("--gap", inPlace.gap);
    inPlace.topLoad = load;
    // Checks the complete arrangement before it is used to place the load and to solve for the
    // field, so it has to follow the last assignment to inPlace.
    checkSecondaryInPlace(inPlace);
    // Writes the placed load, now with its height over the ground, back through the reference. The
    // caller's report then gives the capacitance at that same height and not that of an isolated
    // load.
    load = *inPlace.placedTopLoad();
    return *secondaryInPlace(inPlace).topLoadField;
}

int runTopLoad(const TopLoadOptions &o, CommandContext &context)
{
    // The kind is assigned only in the toroid branch, so a sphere relies on TopLoad's default
    // kind.
    TopLoad load;
    if (o.kind == "sphere") {
        // A sphere with a toroid's option is refused along with one that lacks its diameter, so a
        // mixed-up command line does not get an answer for the wrong body. The toroid branch
        // mirrors this.
        if (!o.diameter || o.outer || o.tube)
            throw CoilError("--diameter: a sphere takes its --diameter (no --outer or --tube)");
        load.diameter = coilLength("--diameter", *o.diameter);
    } else {
        if (!o.outer || !o.tube || o.diameter)
            throw CoilError("--outer and --tube: a toroid takes its outside diameter and its "
                            "tube's diameter (no --diameter)");
        load.kind = TopLoadKind::Toroid;
        load.diameter = coilLength("--outer", *o.outer);
        load.tube = coilLength("--tube", *o.tube);
    }
    // The parser excludes --height together with --secondary, so this value is never overwritten
    // by the height that fieldOverTheCoil works out.
    if (o.height)
        load.height = coilLength("--height", *o.height);
    // Read before the field over the coil is solved, so that a bad threshold is reported without
    // waiting for that calculation.
    const long double threshold = breakoutField(o.threshold);
    // Empty means the load stands alone; a value tells the report to use the field found with the
    // coil under the load.
    std::optional<FieldPeak> overTheCoil;
    if (o.secondary)
        overTheCoil = fieldOverTheCoil(o, load);
    // Has to come after fieldOverTheCoil, which may have changed load.
    print(context.streams.out, o.json, topLoadReport(load, overTheCoil, threshold));
    return exitstatus::ok;
}

void buildCoilCommand(CLI::App &coil, CommandContext &context)
{
    // Exactly one subcommand per call: the bare command and two subcommands together are both
    // parse errors. This matters because context.run has room for a single closure.
    coil.require_subcommand(1, 1);
    coil.footer(std::string(coilLengthHelp) + "\n" + strictNumberTextHelp
                + "\nExit status: 0 done, 1 a floating-point fault, 2 a usage error or a "
                  "refused\ngeometry (the message names the input), 3 no primary realises the "
                  "design (fit).");
    addCoilSecondaryCommand(coil, context);
    addCoilPrimaryCommand(coil, context);
    addCoilCouplingCommand(coil, context);
    addCoilTopLoadCommand(coil, context);
    addCoilFitCommand(coil, context);
}

void buildCoilSecondaryCommand(CLI::App &app, CommandContext &context)
{
    // Shared, because the options write into these fields during parsing and the closures read
    // them after this builder has returned. The captured copies of the pointer keep the struct
    // alive; a local struct would leave the options with dangling references.
    auto o = std::make_shared<SecondaryOptions>();
    CLI::App *command = &app;
    command->add_option("--diameter", o->diameter, "coil diameter (a length)")
        ->type_name("D")
        ->required();
    command->add_option("--turns", o->turns, "turns, a whole number")->type_name("N")->required();
    auto *pitch
        = command->add_option("--pitch", o->pitch, "distance of neighbouring turns (a length)")
              ->type_name("P");
    auto *length = command->add_option("--length", o->length, "winding length (turns x pitch)")
                       ->type_name("H");
    // Covers only the case of both being given. That one of them must be given is tested in the
    // callback below.
    pitch->excludes(length);
    command->add_option("--wire", o->wire, "wire diameter")->type_name("W")->required();
    command
        ->add_option("--frequency", o->frequency,
                     "frequency of R ac and Q in Hz (default: f2 with a top load, else the "
                     "self-resonance)")
        ->type_name("F");
    const char *const top = "Top load (C2 = its capacitance + C self)";
    auto *topLoad = command
                        ->add_option("--topload", o->topLoad,
                                     "sphere:diameter=D or toroid:outer=D,tube=d (overall "
                                     "outside and tube diameters; tube = outer/2 is the horned "
                                     "toroid), e.g. toroid:outer=600mm,tube=150mm")
                        ->type_name("COIL")
                        ->group(top);
    // The needs link makes the parser reject a gap without a top load; the same holds for the
    // threshold.
    command
        ->add_option("--gap", o->gap, "the top load's lowest point above the top turn (default 0)")
        ->type_name("G")
        ->group(top)
        ->needs(topLoad);
    command->add_option("--threshold", o->threshold, breakoutThresholdHelp)
        ->type_name("E")
        ->group(top)
        ->needs(topLoad);
    const char *const place = "In place";
    auto *base = command
                     ->add_option("--base", o->base,
                                  "the lowest turn's height above the ground plane: the "
                                  "secondary in place and the top load over the ground (left "
                                  "out: the top load isolated)")
                     ->type_name("B")
                     ->group(place);
    // Voltage and current by section exist only in the model of the coil in place, hence the tie
    // to --base.
    command
        ->add_flag("--profile", o->profile,
                   "print the voltage and the current at each section's upper end")
        ->group(place)
        ->needs(base);
    command->add_flag(
        "--json", o->json,
        "print one JSON document: L_H, L_sheet_H, C_self_F, C_self_extrapolated, f_self_Hz, "
        "frequency_Hz, R_ac_ohm, Q, length_m, wire_length_m; with --topload C_topload_F, C2_F, "
        "f2_Hz, max_field_per_volt_per_m, max_field_r_m, max_field_z_m, threshold_V_per_m, "
        "breakout_voltage_V; with --base f_insitu_Hz, L_es_H, C_es_F, R_es_ohm, Q_insitu, "
        "insitu_section_count, insitu_change, voltage_profile, current_profile");
    command->footer(
        std::string(coilLengthHelp)
        + "\nR ac: copper at 20 degrees C, the skin effect of an isolated straight wire (no "
          "proximity\neffect). C self: the table of R. G. Medhurst, \"H.F. resistance and "
          "self-capacitance of\nsingle-layer solenoids\", Wireless Engineer, Feb. 1947 pp. 35-43 "
          "and Mar. 1947 pp. 80-92,\nmeasured on coils standing on a grounded base; between its "
          "rows (height/diameter 0.1 to\n50) a monotone cubic in ln(H/D), beyond them the power "
          "law of its end rows, marked\n\"extrapolated\". A pitch down to 5 % below the wire is "
          "a close-wound coil (touching\nturns, rounded figures).\n"
          "In place (--base): the winding in sections, their inductances by the filament sums,\n"
          "the capacitances of the winding (a sheet at the wire centres), the top load and the\n"
          "ground by boundary elements; the first resonance with the base grounded, and the\n"
          "lumped L and C with that resonance and, at the top's voltage, the same stored energy\n"
          "(what a design takes as L2 and C2). The sections double until f moves less than\n"
          "0.01 %. Walls, ceiling, the primary and the leads are not in the model.\n"
          "E max: the largest field on the top load per volt of the top, refined where it "
          "peaks;\nthe breakout voltage is --threshold over it.");
    // Runs once parsing has succeeded. The option pointers are captured to ask whether each was
    // given; they belong to the app, so they are valid for as long as this callback is.
    command->callback([o, &context, pitch, length] {
        // Thrown from inside the parse, so it is reported like any other missing required option
        // and no run is stored.
        if (!*pitch && !*length)
            throw CLI::RequiredError("--pitch or --length");
        // Only stores the work. The closure holds its own share of the options but refers to
        // context, which must therefore outlive it.
        context.run = [o, &context] {
            return guardedCoilRun("tav4 coil secondary", context,
                                  [&] { return runSecondary(*o, context); });
        };
    });
}

void buildCoilPrimaryCommand(CLI::App &app, CommandContext &context)
{
    auto o = std::make_shared<PrimaryOptions>();
    CLI::App *command = &app;
    // A name without dashes makes this a positional argument. The empty description keeps the
    // validator's own list of names out of the help, where the option's text already gives them.
    command->add_option("kind", o->kind, "spiral, helix or cone")
        ->type_name("KIND")
        ->required()
        ->check(CLI::IsMember({ "spiral", "helix", "cone" }).description(""));
    command
        ->add_option("--inner-diameter", o->innerDiameter,
                     "diameter of the innermost (spiral, cone) or every (helix) turn")
        ->type_name("D")
        ->required();
    command->add_option("--turns", o->turns, "turns, fractions allowed (a tap)")
        ->type_name("N")
        ->required();
    command
        ->add_option("--pitch", o->pitch,
                     "distance of neighbouring turns: radial (spiral), axial (helix), along the "
                     "slope (cone)")
        ->type_name("P")
        ->required();
    command->add_option("--wire", o->wire, "wire or tube diameter")->type_name("W")->required();
    // Not marked as required, since only one kind needs it; a missing or surplus angle is reported
    // when the command runs.
    command
        ->add_option("--angle", o->angle, "a cone's slope above its plane in degrees (30, 30deg)")
        ->type_name("DEG");
    command->add_option("--frequency", o->frequency, "frequency of R ac and Q in Hz")
        ->type_name("F");
    command->add_flag("--json", o->json,
                      "print one JSON document: L_H, wire_length_m (and "
                      "frequency_Hz, R_ac_ohm, Q with --frequency)");
    command->footer(std::string(coilLengthHelp)
                    + "\nTurn i (from 0) of a spiral lies at the inner radius plus i pitches; of "
                      "a cone i pitches\nalong its slope. The last turn of a fractional count "
                      "carries its fraction.");
    // Unlike the secondary's callback this one tests nothing: the parser already enforces the
    // required options, and the angle is left to runPrimary.
    command->callback([o, &context] {
        context.run = [o, &context] {
            return guardedCoilRun("tav4 coil primary", context,
                                  [&] { return runPrimary(*o, context); });
        };
    });
}

void buildCoilCouplingCommand(CLI::App &app, CommandContext &context)
{
    auto o = std::make_shared<CouplingOptions>();
    CLI::App *command = &app;
    // Taken as plain text, so a mistake inside the description shows up in the guarded run with
    // the option's name, not as a parse error.
    command
        ->add_option("--primary", o->primary,
                     "spiral:inner-diameter=D,turns=N,pitch=P,wire=W (or helix:..., "
                     "cone:...,angle=DEG), e.g. spiral:inner-diameter=150mm,turns=8,pitch=12mm,"
                     "wire=6mm")
        ->type_name("COIL")
        ->required();
    command
        ->add_option("--secondary", o->secondary,
                     "solenoid:diameter=D,turns=N,pitch=P,wire=W (or length=H for pitch=P), "
                     "e.g. solenoid:diameter=100mm,turns=800,length=400mm,wire=0.4mm")
        ->type_name("COIL")
        ->required();
    command
        ->add_option("--height", o->height,
                     "the secondary's lowest turn above the primary's plane; negative when "
                     "it passes through")
        ->type_name("H")
        ->required();
    command->add_flag("--json", o->json, "print one JSON document: L1_H, L2_H, M_H, k12");
    command->footer(coilLengthHelp);
    command->callback([o, &context] {
        context.run = [o, &context] {
            return guardedCoilRun("tav4 coil coupling", context,
                                  [&] { return runCoupling(*o, context); });
        };
    });
}

void buildCoilTopLoadCommand(CLI::App &app, CommandContext &context)
{
    auto o = std::make_shared<TopLoadOptions>();
    CLI::App *command = &app;
    command->add_option("kind", o->kind, "sphere or toroid")
        ->type_name("KIND")
        ->required()
        ->check(CLI::IsMember({ "sphere", "toroid" }).description(""));
    // None of the three sizes is required on its own, because the right set depends on the kind;
    // runTopLoad decides.
    command->add_option("--diameter", o->diameter, "a sphere's diameter")->type_name("D");
    command->add_option("--outer", o->outer, "a toroid's overall outside diameter")->type_name("D");
    command->add_option("--tube", o->tube, "a toroid's tube diameter")->type_name("d");
    auto *height = command
                       ->add_option("--height", o->height,
                                    "the centre's height above the ground plane (left out: "
                                    "isolated)")
                       ->type_name("H");
    command->add_option("--threshold", o->threshold, breakoutThresholdHelp)->type_name("E");
    const char *const over = "Over the coil (the field with the secondary under it)";
    // Excludes --height because the load's height then follows from the base, the coil and the
    // gap, and a second value could contradict it.
    auto *secondary = command
                          ->add_option("--secondary", o->secondary,
                                       "solenoid:diameter=D,turns=N,pitch=P,wire=W (or length=H "
                                       "for pitch=P) under the load")
                          ->type_name("COIL")
                          ->group(over)
                          ->excludes(height);
    command
        ->add_option("--base", o->base,
                     "the secondary's lowest turn above the ground plane (default 0)")
        ->type_name("B")
        ->group(over)
        ->needs(secondary);
    command->add_option("--gap", o->gap, "the load's lowest point above the top turn (default 0)")
        ->type_name("G")
        ->group(over)
        ->needs(secondary);
    command->add_flag("--json", o->json,
                      "print one JSON document: C_F, max_field_per_volt_per_m, max_field_r_m, "
                      "max_field_z_m, threshold_V_per_m, breakout_voltage_V");
    command->footer(
        std::string(coilLengthHelp)
        + "\nBy an axisymmetric boundary-element solution, the capacitance within 10^-5 of the "
          "exact\nvalues. E max: the largest surface field per volt of the load, where the charge "
          "density\npeaks, refined there and extrapolated in the number of rings (within 10^-4 of "
          "the exact\nfield of a sphere alone or over a plane); with --secondary the coil under "
          "it stands at the\nvoltage of its first resonance, and C_F is still the load's alone at "
          "its height. The\nbreakout voltage is --threshold over E max: where the air at the "
          "load's surface first\nbreaks down (corona, then streamers).\nThe C2 of a design is the "
          "top load's capacitance plus the coil's self-capacitance, or\nthe secondary's in place "
          "(tav4 coil secondary --base).");
    // The options pointer is copied into both closures, so the texts survive until runTopLoad
    // reads them.
    command->callback([o, &context] {
        context.run = [o, &context] {
            return guardedCoilRun("tav4 coil topload", context,
                                  [&] { return runTopLoad(*o, context); });
        };
    });
}

} // namespace

// The entry point for the whole group: the program calls this one, and buildCoilCommand then adds
// the subcommands beneath it.
void addCoilCommand(CLI::App &program, CommandContext &context)
{
    addSubcommand(program, context, "coil",
                  "The coils as wound: inductance, self-capacitance, resonance, resistance and Q "
                  "of a secondary, also in place over the ground; a primary's inductance; their "
                  "coupling; a top load's capacitance and breakout voltage; and the primary that "
                  "realises a transformer-coupled design",
                  buildCoilCommand);
}

// This function and the ones after it are visible outside the file so that buildCoilCommand can
// call them through the header, while their builders stay private to the file.
void addCoilSecondaryCommand(CLI::App &coil, CommandContext &context)
{
    addSubcommand(
        coil, context, "secondary",
        "A single-layer solenoid: L by the filament sum and by Nagaoka's current sheet with "
        "Rosa's corrections, C self by Medhurst's measured table, its self-resonance, R ac and "
        "Q; with its base over the ground, the secondary in place and its top load's breakout",
        buildCoilSecondaryCommand);
}

void addCoilPrimaryCommand(CLI::App &coil, CommandContext &context)
{
    addSubcommand(coil, context, "primary",
                  "A primary's inductance by the filament sum: a flat spiral, a helix or a cone",
                  buildCoilPrimaryCommand);
}

void addCoilCouplingCommand(CLI::App &coil, CommandContext &context)
{
    addSubcommand(coil, context, "coupling", "M and k12 of a primary and a secondary on one axis",
                  buildCoilCouplingCommand);
}

void addCoilTopLoadCommand(CLI::App &coil, CommandContext &context)
{
    addSubcommand(coil, context, "topload",
                  "A top load's capacitance, isolated or above a ground plane, its largest surface "
                  "field and its breakout voltage, also over the coil",
                  buildCoilTopLoadCommand);
}
