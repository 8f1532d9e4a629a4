// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 drive: the burst of a bridge-driven transformer-coupled network, exact, its ring-down,
// the tap that ends it cleanly or the on-time for a peak current, and what the parts take.
#include "breakoutoption.h"
#include "capacitorratingtext.h"
#include "coilerror.h"
#include "coiltexts.h"
#include "commandcontext.h"
#include "designednetwork.h"
#include "designfile.h"
#include "designoptions.h"
#include "drivenetlist.h"
#include "drivereport.h"
#include "drivetable.h"
#include "engineering.h"
#include "exitstatus.h"
#include "filearguments.h"
#include "guardedrun.h"
#include "jsondocument.h"
#include "latin1text.h"
#include "lossoptions.h"
#include "quantitytext.h"
#include "stresserror.h"
#include "subcommand.h"
#include "usageerror.h"
#include "wholeoption.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <memory>

namespace {

using nlohmann::ordered_json;

// The options as CLI11 leaves them: quantities stay texts until the run, so that reading them and
// their precedence over a design file lie in requestOf. An unset optional means not given, which
// differs from a given 0. runDrive takes the struct through requestOf, analyzeDrive and bankOf
// before it prints or writes a file. CLI11 writes into the members by reference, so the struct
// must stay in place from buildDriveCommand on.
struct DriveCommandOptions
{
    std::optional<std::string> C1, L1, L2, C2, k12;
    std::optional<std::string> bus;
    std::string bridge = "full";
    std::optional<std::string> halfcycles, ontime, ocd, lead, start, qcw;
    LossOptions losses;
    std::optional<std::string> ringdown, bps, mmc, margin;
    BreakoutOptions breakout;
    bool solveL1 = false;
    std::optional<std::string> solveOnTime;
    std::string designFile;
    bool json = false;
    std::string csv, netlist;
};

long double decimal(const char *option, const std::string &text, Quantity quantity)
{
    return readQuantityInput(option, text, quantity).value();
}

// An option not given stays nullopt, and the caller chooses what that means: 0 for --lead and
// --ringdown, still unset for --ocd and --qcw.
std::optional<long double> decimal(const char *option, const std::optional<std::string> &text,
                                   Quantity quantity)
{
    if (!text)
        return std::nullopt;
    return decimal(option, *text, quantity);
}

// Clamped because size_t can be narrower than 64 bits: with 32 bits, 4294967297 would wrap to 1
// half cycle, but here it becomes 4294967295 and cannot pass for a small count.
size_t whole(const char *option, const std::string &text)
{
    return size_t(std::min<uint64_t>(wholeOption(option, text), SIZE_MAX));
}

// HZ:M, the start frequency and the number of half cycles switched at it.
OpenLoopStart openLoopStart(const std::string &text)
{
    // Splits at the first colon: 180k:4 gives 180000 Hz and 4 half cycles. A further colon stays
    // in the count's text, for wholeOption to judge.
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        throw UsageError("--start \"" + text
                         + "\": HZ:M is expected, the frequency and the half cycles at it "
                           "(e.g. 180k:4)");
    OpenLoopStart start;
    start.frequency = decimal("--start", text.substr(0, colon), Quantity::Frequency);
    start.halfCycles = whole("--start", text.substr(colon + 1));
    return start;
}

DriveSettings settingsOf(const DriveCommandOptions &o)
{
    DriveSettings s;
    // Tested here rather than by CLI11, so a missing --bus is reported only after the design file
    // and the network options have been read.
    if (!o.bus)
        throw UsageError("--bus is required: the bridge's supply voltage");
    s.bus = decimal("--bus", *o.bus, Quantity::Voltage);
    s.bridge = o.bridge == "half" ? Bridge::Half : Bridge::Full;
    if (o.halfcycles)
        s.halfCycles = whole("--halfcycles", *o.halfcycles);
    s.onTime = decimal("--ontime", o.ontime, Quantity::Time);
    s.overCurrent = decimal("--ocd", o.ocd, Quantity::Current);
    s.lead = decimal("--lead", o.lead, Quantity::Time).value_or(0);
    if (o.start)
        s.start = openLoopStart(*o.start);
    s.qcwStart = decimal("--qcw", o.qcw, Quantity::Voltage);
    s.ringdown = decimal("--ringdown", o.ringdown, Quantity::Time).value_or(0);
    if (const std::optional<BreakoutVoltage> breakout = o.breakout.voltage())
        s.breakout = breakout->volts;
    if (o.bps)
        s.bps = decimal("--bps", *o.bps, Quantity::Frequency);
    return s;
}

// The network's values: the options over those of a design file (its transformer design's,
// or its coils' as wound) over nothing.
struct NetworkValues
{
    // Empty means that neither the file nor an option gave the value, which is how requestOf finds
    // what is missing.
    std::optional<long double> C1, L1, L2, C2, k12;
    LossTexts losses;
};

// The values of a design file; a design it refuses (a multiplier pair) throws DesignRefusal.
NetworkValues fileValues(const std::string &path, const LossOptions &given)
{
    const DesignFile file = readDesignFile(path);
    const std::optional<DesignKind> design = fourthOrderDesign(file.network);
    // A transformer design can do without coils, since its own values give the whole network. Any
    // other fourth-order design is used only for its C1, its losses and its coils, so without
    // coils it is refused.
    if (!design || (design != DesignKind::Transformer && file.coils.empty()))
        throw UsageError("--file: \"" + path + "\" holds a " + networkName(file.network) + " design"
                         + (design ? " without coils" : "")
                         + "; tav4 drive drives the transformer-coupled network: a transformer "
                           "design or coils");
    NetworkValues v;
    // The losses are merged as texts, the options over the file's, and read to numbers later in
    // requestOf.
    v.losses = given.over(file.losses);
    const DesignedNetwork network = designNetwork(file);
    // C1 comes from the design in both cases; the coils below replace the other four values but
    // not this one.
    v.C1 = network.state.C1.value();
    if (design == DesignKind::Transformer) {
        v.L1 = network.state.L1.value();
        v.L2 = network.state.L2.value();
        v.C2 = network.state.C2.value();
        // A negative k12 is the primary connected the other way: the same burst in |v2|.
        v.k12 = std::fabs(network.state.k12.value());
    }
    // Must follow the design's values: when the file has both, the network as wound replaces the
    // calculated one.
    if (!file.coils.empty()) {
        const CoilSet set = coilSetFromCoilTexts(file.coils, coilFileFieldName(path));
        checkCoilSet(set);
        const CoilFigures coils = coilFigures(set);
        v.L1 = coils.L1;
        v.L2 = coils.L2;
        v.C2 = coils.C2;
        v.k12 = std::fabs(coils.k12);
    }
    return v;
}

DriveRequest requestOf(const DriveCommandOptions &o)
{
    NetworkValues v;
    // Stands when there is no file. With one, fileValues replaces v as a whole and has already
    // merged these options in.
    v.losses = o.losses.texts();
    if (!o.designFile.empty())
        v = fileValues(o.designFile, o.losses);
    // Applied after the file is read, so a given option wins and an absent one leaves the file's
    // value.
    const auto take = [](std::optional<long double> &value, const char *option,
                         const std::optional<std::string> &text, Quantity quantity) {
        if (text)
            value = decimal(option, *text, quantity);
    };
    take(v.C1, "--C1", o.C1, Quantity::Capacitance);
    take(v.L1, "--L1", o.L1, Quantity::Inductance);
    take(v.L2, "--L2", o.L2, Quantity::Inductance);
    take(v.C2, "--C2", o.C2, Quantity::Capacitance);
    take(v.k12, "--k12", o.k12, Quantity::Number);
    DriveRequest r;
    r.settings = settingsOf(o);
    r.losses = fourthOrderLossInputs(readLossTexts(v.losses, 2));
    r.solveL1 = o.solveL1;
    r.solveOnTime = decimal("--solve-ontime", o.solveOnTime, Quantity::Current);
    // Finds the first missing value in the order C1, L2, C2, k12 and last L1, so one run names one
    // option even when several are missing.
    const char *missing = !v.C1 ? "--C1"
        : !v.L2                 ? "--L2"
        : !v.C2                 ? "--C2"
        : !v.k12                ? "--k12"
                                : nullptr;
    if (!missing && !v.L1 && !r.solveL1)
        missing = "--L1";
    if (missing)
        throw UsageError(std::string(missing)
                         + " is required, unless --file names a design file that gives it");
    r.C1 = *v.C1;
    // 0 is passed when no L1 was given, which only --solve-L1 lets through. The search then starts
    // from the tuned tap, L1 C1 = L2 C2: C1 = 100 nF, L2 = 20 mH and C2 = 30 pF give 6 uH.
    r.L1 = v.L1.value_or(0);
    r.L2 = *v.L2;
    r.C2 = *v.C2;
    r.k12 = *v.k12;
    return r;
}

std::optional<DriveBank> bankOf(const DriveCommandOptions &o, const DriveAnalysis &analysis)
{
    if (!o.mmc)
        return std::nullopt;
    const CapacitorRatingText rating = capacitorRatingFromDescription("--mmc", *o.mmc);
    BankRequirements requirements;
    requirements.tolerance = rating.tolerance;
    if (o.margin)
        requirements.margin = decimal("--margin", *o.margin, Quantity::Percentage);
    // Comes before the planning, so that a rating it rejects does not reach planDriveBank.
    checkRating(rating.rating, requirements);
    return planDriveBank(analysis, rating.rating, requirements);
}

int writeExports(const DriveCommandOptions &o, const DriveAnalysis &analysis,
                 CommandContext &context)
{
    // Follows the file being written, so that the handler can name it. If the netlist fails, the
    // CSV is not tried; if the CSV fails, the netlist stays written. The texts are made inside the
    // try too, so a Fault from driveCsv is reported under the CSV's name.
    const std::string *writing = nullptr;
    try {
        if (!o.netlist.empty()) {
            writing = &o.netlist;
            writeOutputFile(o.netlist, driveNetlist(analysis), context.streams.out);
        }
        if (!o.csv.empty()) {
            writing = &o.csv;
            writeOutputFile(o.csv, driveCsv(analysis), context.streams.out);
        }
    } catch (const Fault &fault) {
        context.streams.err << "tav4 drive: " << shown(*writing) << ": "
                            << withFullStop(fault.message()) << '\n';
        return exitstatus::fault;
    }
    return exitstatus::ok;
}

// Prints the document of the analysis, its report or nothing (an export to standard output),
// then writes the exports.
int runDrive(const DriveCommandOptions &o, CommandContext &context)
{
    std::ostream &out = context.streams.out;
    // Two exports in one stream would run into each other. The test comes before the analysis, so
    // nothing has been computed or printed yet.
    if (isStandardOutput(o.csv) && isStandardOutput(o.netlist))
        throw UsageError("only one of --csv and --netlist can go to standard output");
    const DriveAnalysis analysis = analyzeDrive(requestOf(o));
    // Planned before the first output, so a bank that is refused does not leave a report printed
    // without it.
    const std::optional<DriveBank> bank = bankOf(o, analysis);
    // Takes precedence over --json: when an export goes to standard output, no document is
    // printed.
    if (isStandardOutput(o.csv) || isStandardOutput(o.netlist)) {
        // The export is all that standard output carries.
    } else if (o.json) {
        out << driveDocument(analysis, bank).dump(2) << '\n';
    } else {
        out << driveReport(analysis);
        if (bank) {
            out << '\n';
            for (const std::string &line : driveBankLines(*bank))
                out << line << '\n';
        }
    }
    // Last, so the report is already out when an export fails; the failure then shows in the exit
    // status.
    return writeExports(o, analysis, context);
}

int runDriveCommand(const DriveCommandOptions &o, CommandContext &context)
{
    std::ostream &err = context.streams.err;
    return guardedRun("tav4 drive", err, [&] {
        try {
            return runDrive(o, context);
        } catch (const DriveUnmet &error) {
            // With --json a request that cannot be met still gives a document on standard output,
            // so its reader finds the status and the reason there. The message goes to err in
            // either case.
            if (o.json) {
                ordered_json document = jsonDocument();
                document["status"] = "refused";
                document["reason"] = error.message();
                context.streams.out << document.dump(2) << '\n';
            }
            err << "tav4 drive: " << withFullStop(error.message()) << '\n';
            return exitstatus::refused;
        } catch (const DriveError &error) {
            // An input that the analysis refuses counts as a usage error and gives no document,
            // even with --json.
            err << "tav4 drive: " << withFullStop(error.message()) << '\n';
            return exitstatus::usage;
        }
    });
}

// The micro sign is given as its two UTF-8 bytes. The character after a hex escape must not be a
// hex digit, or it would be read as part of the escape; here it is a bracket.
const char *const driveNumbersHelp
    = "Numbers: 28.2e-3, .5, or with one SI prefix instead of an exponent: p n u (or \xC2\xB5) m "
      "k M G,\nso 1n is 1e-9 and 28.2m is 28.2e-3; M is mega (1e6), not milli. A number may end "
      "in its\nquantity's unit after the prefix: 150nF, 8.7uH, 340V, 100us, 600A, 140kHz. Any "
      "other text is\nrefused.\nLosses: Q1 is taken at the resonance of L1 with C1, Q2 at "
      "that of L2 with C2, R = sqrt(L/C)/Q;\nthe load and the streamers lie across C2.";

// Puts the model and the limits of the analysis in words, so it has to change with them. For a 340
// V bus the full bridge puts +-340 V on the primary and the half bridge +-170 V.
const char *const driveFooter
    = "Model: C1 in series with L1 and the bridge, L2 with C2 coupled by k12, from rest. Each "
      "half\ncycle the bridge puts +-V (+-V/2 for a half bridge) on the primary and switches at "
      "the\nfirst zero of i1 (less the lead); between two switchings the network's response is "
      "in\nclosed form. After the burst the gates are off and the diodes clamp the primary to "
      "the\nbus while i1 flows, leaving it open while v1 + M di2/dt lies within +-V. A --start "
      "HZ:M\nswitches the first M half cycles open loop at HZ; --qcw V0 ramps the bus from V0 "
      "at t = 0\nto V at the on-time. --solve-L1 searches the tap from L1 (or the tuned one, "
      "L1 C1 = L2 C2)\nwithin a tuning of 1.25 either way for C1 empty at the N-th switching, "
      "bracketing only\nwhere every half cycle keeps its count of extrema of i1.";

// None of these is marked required, because --file can give them; requestOf looks for gaps once
// both sources are merged.
void addNetworkOptions(CLI::App &command, DriveCommandOptions &o)
{
    const char *const group = "Network";
    command.add_option("--C1", o.C1, "primary capacitance in farads")->type_name("F")->group(group);
    command.add_option("--L1", o.L1, "primary inductance in henries (the tap)")
        ->type_name("H")
        ->group(group);
    command.add_option("--L2", o.L2, "secondary inductance in henries")
        ->type_name("H")
        ->group(group);
    command.add_option("--C2", o.C2, "secondary capacitance in farads (top load and coil)")
        ->type_name("F")
        ->group(group);
    command.add_option("--k12", o.k12, "coupling coefficient, 0 <= k12 < 1")
        ->type_name("K")
        ->group(group);
    // An empty name would look like no --file at all, as requestOf tests designFile.empty().
    refuseEmptyName(command.add_option("--file", o.designFile,
                                       "take the network from the design file FILE: its "
                                       "transformer design's values, its losses, and its coils "
                                       "as wound when it has them; the options override them"))
        ->type_name("FILE")
        ->group(group);
}

void addBridgeOptions(CLI::App &command, DriveCommandOptions &o)
{
    const char *const group = "Bridge";
    command.add_option("--bus", o.bus, "bus voltage in volts")->type_name("V")->group(group);
    // The check has an empty description so that the help shows the choices once, through
    // type_name.
    command.add_option("--bridge", o.bridge, "full (+-V) or half (+-V/2) bridge (default full)")
        ->check(CLI::IsMember({ "full", "half" }).description(""))
        ->type_name("full|half")
        ->group(group);
    // Kept for --ontime, which excludes it: CLI11 then refuses the two together, in either order.
    CLI::Option *n = command
                         .add_option("--halfcycles", o.halfcycles,
                                     "end the burst after N half cycles (at most 100000)")
                         ->type_name("N")
                         ->group(group);
    command
        .add_option("--ontime", o.ontime,
                    "end the burst at the first switching at or after T seconds")
        ->type_name("T")
        ->excludes(n)
        ->group(group);
    command
        .add_option("--ocd", o.ocd,
                    "end the burst at the first switching after |i1| exceeds this many amperes")
        ->type_name("A")
        ->group(group);
    command.add_option("--lead", o.lead, "switch this many seconds before each zero of i1")
        ->type_name("S")
        ->group(group);
    // Taken as one text and split by openLoopStart. 180k:4 is four half cycles of 1/360000 s,
    // about 2.78 us each, so the open-loop start lasts about 11.1 us.
    command
        .add_option("--start", o.start,
                    "switch the first M half cycles open loop at HZ (each 1/(2 HZ) long)")
        ->type_name("HZ:M")
        ->group(group);
    command.add_option("--qcw", o.qcw, "ramp the bus from V0 at t = 0 to --bus at the on-time")
        ->type_name("V0")
        ->group(group);
}

void addAfterOptions(CLI::App &command, DriveCommandOptions &o)
{
    const char *const group = "After the burst";
    command
        .add_option("--ringdown", o.ringdown,
                    "follow the ring-down, the diodes clamping the primary, for S seconds")
        ->type_name("S")
        ->group(group);
    command
        .add_option("--bps", o.bps,
                    "bursts per second: the rms currents, C1's peak voltage and the power drawn")
        ->type_name("N")
        ->group(group);
    // One text with all the ratings, read in bankOf after the analysis, so a mistake in it is
    // reported only then. The need for --bps is stated in the help and not set as a CLI11 rule
    // here.
    command
        .add_option("--mmc", o.mmc,
                    "plan C1 as a bank of one capacitor's data sheet, as tav4 stress --mmc takes "
                    "it: C in farads, V rated DC volts, Ipk and Irms in amperes, esr in ohms (or "
                    "df), dvdt in V/s (2G or 2000V/us); optional tol in percent; needs --bps")
        ->type_name("C=..,V=..,Ipk=..,Irms=..,esr=..,dvdt=..")
        ->group(group);
    // With 20 percent, a peak of 500 A counts as 600 A against Ipk.
    command
        .add_option("--margin", o.margin,
                    "safety margin of the bank in percent: every stress times (1 + margin) "
                    "within the ratings (default 0)")
        ->type_name("PERCENT")
        ->group(group);
}

void addSolveOptions(CLI::App &command, DriveCommandOptions &o)
{
    const char *const group = "Solve";
    // Kept so that --solve-ontime can exclude it: one run searches for the tap or for the on-time,
    // not both.
    CLI::Option *tap = command.add_flag("--solve-L1", o.solveL1,
                                        "find the tap L1 at which the N-th switching finds C1 "
                                        "empty (needs --halfcycles)");
    tap->group(group);
    command
        .add_option("--solve-ontime", o.solveOnTime,
                    "find the on-time and N at which |i1| first reaches A (no --halfcycles or "
                    "--ontime)")
        ->type_name("A")
        ->excludes(tap)
        ->group(group);
}

void buildDriveCommand(CLI::App &command, CommandContext &context)
{
    // Shared with the callback, which keeps the struct alive after this function returns; the
    // options hold references into it.
    auto o = std::make_shared<DriveCommandOptions>();
    addNetworkOptions(command, *o);
    addBridgeOptions(command, *o);
    o->losses.addTo(command, NetworkKind::Transformer);
    addAfterOptions(command, *o);
    o->breakout.addTo(command);
    addSolveOptions(command, *o);
    const char *const outputs = "Output";
    // The help lists the document's members by hand, so a change to their names has to be repeated
    // here.
    command
        .add_flag("--json", o->json,
                  "print one JSON document: format, values, rload_ohm, streamer_F, bridge, bus_V, "
                  "L1_H, f1_Hz, f2_Hz, switching_frequency_Hz, ended_by, half_cycles, "
                  "i1_peak_A, v2_peak_V, bus_energy_J, dissipated_J, end, turn_off_A, "
                  "ringdown, elements; with --solve-L1 tap, with --solve-ontime ontime, with "
                  "--breakout breakout, with --bps bps_Hz, C1_i_rms_A, C1_v_peak_V and "
                  "power_W, with --mmc mmc; an unmet on-time gives format, status, reason")
        ->group(outputs);
    refuseEmptyName(command.add_option("--csv", o->csv,
                                       "write the waveforms t, e, v1, i1, v2, i2 of the burst "
                                       "and the ring-down to FILE (- for standard output)"))
        ->type_name("FILE")
        ->group(outputs);
    refuseEmptyName(command.add_option("--netlist", o->netlist,
                                       "write the driven network as a SPICE netlist for "
                                       "ngspice -b to FILE (- for standard output)"))
        ->type_name("FILE")
        ->group(outputs);
    // The numbers have to agree with exitstatus: runDriveCommand returns refused for an unmet
    // request and usage for a DriveError.
    command.footer(std::string(driveNumbersHelp) + "\n" + driveFooter
                   + "\nExit status: 0 done, 1 a floating-point fault or a file error, 2 a "
                     "usage error or a\nrefused input (nothing ran), 3 a request that cannot "
                     "be met (a target current never\nreached) or a design file's refused "
                     "multiplier pair.");
    // Parsing only stores the run in context; nothing is computed until that stored function is
    // called. Both lambdas hold the options' pointer by value and context by reference, so context
    // must outlive them.
    command.callback(
        [o, &context] { context.run = [o, &context] { return runDriveCommand(*o, context); }; });
}

} // namespace

void addDriveCommand(CLI::App &program, CommandContext &context)
{
    addSubcommand(program, context, "drive",
                  "The burst of a bridge-driven (solid-state) resonant transformer, exact: the "
                  "current and voltage of every half cycle, the ring-down, the tap that ends the "
                  "burst with C1 empty, the on-time for a peak current, and what the parts take",
                  buildDriveCommand);
}
