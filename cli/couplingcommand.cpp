// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 coupling: k12 of a built transformer-coupled network from its measured frequencies,
// the nearest pairs of the mode and the retuning of the primary.
#include "commandcontext.h"
#include "couplingreport.h"
#include "designoptions.h"
#include "exitstatus.h"
#include "guardedrun.h"
#include "subcommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace {

// Finds the coupling of a built network from its measured frequencies. The option texts are
// collected in one shared struct, turned into a measurement, handed to couplingFromMeasurements
// and printed as lines or as JSON. Parsing and running are separate: the parse callback only
// checks that one side was given and stores a closure in context.run, and the work happens when
// that closure is called, inside guardedRun. A refusal travels as text in the result, not as an
// exception, so the output is still printed and the refusal then decides the exit status.
struct CouplingCommandOptions
{
    // Kept as text until measurement() reads them, together with the option's name. An empty
    // optional means the option was not given, which is what measurement() and the parse callback
    // branch on.
    std::optional<std::string> f1, f2, fA, fB, L1, C1, L2, C2;
    std::string mode = "c1";
    int32_t maxL = modeTableDefaultLimit;
    size_t pairs = 5;
    bool json = false;
};

// The measurement the options give; throws DesignInputError or FloatFault.
CouplingMeasurement measurement(const CouplingCommandOptions &o, std::string &refusal)
{
    CouplingMeasurement m;
    // The optionals are dereferenced unchecked here and below. That rests on the parser: --fa and
    // --fb are required, --f1 and --f2 need each other, --C1, --L2 and --C2 need one another and
    // --L1, and the callback rejects a command line with neither side.
    m.fA = readQuantityInput("--fa", *o.fA, Quantity::Frequency);
    m.fB = readQuantityInput("--fb", *o.fB, Quantity::Frequency);
    if (o.f1) {
        m.f1 = readQuantityInput("--f1", *o.f1, Quantity::Frequency);
        m.f2 = readQuantityInput("--f2", *o.f2, Quantity::Frequency);
        // L1 is a free extra on this side: the resonances are already known, and it only lets the
        // pairs be given in henries.
        if (o.L1)
            m.L1 = readQuantityInput("--L1", *o.L1, Quantity::Inductance);
    } else {
        // A refusal here does not stop the function: the measurement is still completed and
        // returned, because the report and the document are built from it even then.
        refusal
            = setResonancesFromElements(m, readQuantityInput("--L1", *o.L1, Quantity::Inductance),
                                        readQuantityInput("--C1", *o.C1, Quantity::Capacitance),
                                        readQuantityInput("--L2", *o.L2, Quantity::Inductance),
                                        readQuantityInput("--C2", *o.C2, Quantity::Capacitance));
    }
    // The parser admits only c1 and l1, so everything else here means c1.
    m.energyInL1 = o.mode == "l1";
    m.maxL = o.maxL;
    m.pairCount = o.pairs;
    return m;
}

int runCouplingCommand(const CouplingCommandOptions &options, CommandContext &context)
{
    std::ostream &out = context.streams.out;
    CouplingMeasurement m;
    CouplingResult result;
    // The refusal is written straight into the result. If it is not empty, the calculation is
    // skipped and the result keeps it; if it is empty, replacing the whole result below loses
    // nothing.
    m = measurement(options, result.refusal);
    if (result.refusal.empty())
        result = couplingFromMeasurements(m);
    // Built whole before it is printed, so that a fault prints nothing of it.
    std::string text;
    if (options.json) {
        text = couplingDocument(m, result).dump(2) + '\n';
    } else {
        for (const std::string &line : couplingReport(m, result))
            text += line + '\n';
    }
    // Printed for a refused measurement too, and flushed before the message goes to the error
    // stream, so that the two appear in this order on a terminal.
    out << text;
    out.flush();
    if (!result.refusal.empty()) {
        context.streams.err << "tav4 coupling: " << result.refusal << '\n';
        return result.faulted ? exitstatus::fault : exitstatus::refused;
    }
    return exitstatus::ok;
}

void buildCouplingCommand(CLI::App &app, CommandContext &context)
{
    // CLI11 keeps references to these fields and writes to them while parsing, after this function
    // has returned. The callback and the run closure each hold a copy of the pointer, which keeps
    // the struct alive.
    auto options = std::make_shared<CouplingCommandOptions>();
    CLI::App *command = &app;
    const char *const sides = "Each side alone (f1 and f2, or the four element values)";
    CLI::Option *f1 = command->add_option("--f1", options->f1, "resonance of L1 with C1, in Hz")
                          ->type_name("NUMBER")
                          ->group(sides);
    CLI::Option *f2 = command->add_option("--f2", options->f2, "resonance of L2 with C2, in Hz")
                          ->type_name("NUMBER")
                          ->group(sides);
    // needs() works in one direction only, so the pair is tied both ways.
    f1->needs(f2);
    f2->needs(f1);
    // Left out of the array below because it is also allowed beside --f1 and --f2. The elements
    // need it, but it needs none of them, so --L1 alone passes these relations and is caught in
    // the callback.
    CLI::Option *L1 = command
                          ->add_option("--L1", options->L1,
                                       "L1 in henries: with --f1 and --f2 it gives the L1 each "
                                       "pair needs in henries")
                          ->type_name("NUMBER")
                          ->group(sides);
    CLI::Option *elements[3] = {
        command->add_option("--C1", options->C1, "C1 in farads")->type_name("NUMBER")->group(sides),
        command->add_option("--L2", options->L2, "L2 in henries")
            ->type_name("NUMBER")
            ->group(sides),
        command->add_option("--C2", options->C2, "C2 in farads")->type_name("NUMBER")->group(sides),
    };
    // Ties the three to each other and to L1: --C1 alone, for instance, fails for want of --L1,
    // --L2 and --C2.
    for (CLI::Option *element : elements) {
        element->excludes(f1)->excludes(f2)->needs(L1);
        for (CLI::Option *other : elements) {
            if (other != element)
                element->needs(other);
        }
    }
    const char *const split = "The coupled pair";
    command->add_option("--fa", options->fA, "lower split frequency FA, in Hz")
        ->type_name("NUMBER")
        ->required()
        ->group(split);
    command->add_option("--fb", options->fB, "upper split frequency FB, in Hz")
        ->type_name("NUMBER")
        ->required()
        ->group(split);
    command->add_option("--mode", options->mode, "c1: energy in C1 (default), l1: energy in L1")
        ->type_name("c1|l1")
        ->check(CLI::IsMember({ "c1", "l1" }).description(""));
    command
        ->add_option("--max-l", options->maxL,
                     "the largest l of the pairs (default 21, at most 200)")
        ->type_name("N")
        ->check(CLI::Range(2, int(modeTableLargestLimit)));
    command->add_option("--pairs", options->pairs, "how many nearest pairs (default 5)")
        ->type_name("N")
        ->check(CLI::Range(1, 1000));
    command->add_flag("--json", options->json,
                      "print one JSON document: mode, f1_Hz, f2_Hz, fa_Hz, fb_Hz, then refusal, or "
                      "k12, sum_residual, ratio, pairs (nearest first: k, l, k12, "
                      "ratio_deviation, k12_deviation, f1_Hz, L1_factor, L1_H) and retuning "
                      "(possible, largest_k12, then factor, f1_Hz, L1_H, fa_Hz, fb_Hz or reason)");
    command->footer(std::string(strictNumberTextHelp)
                    + "\nExit status: 0 done, 1 a floating-point fault (values beyond the 80-bit "
                      "range), 2 a\nusage error or an "
                      "unusable number\ntext, 3 inconsistent measurements (the message names "
                      "the relation that fails).");
    command->callback([options, &context] {
        // Testing C1 is enough for the four element values, since it cannot be given without the
        // other three.
        if (!options->f1 && !options->C1)
            throw CLI::RequiredError("--f1 and --f2, or --L1, --C1, --L2 and --C2");
        context.run = [options, &context] {
            return guardedRun("tav4 coupling", context.streams.err,
                              [&] { return runCouplingCommand(*options, context); });
        };
    });
}

} // namespace

void addCouplingCommand(CLI::App &program, CommandContext &context)
{
    addSubcommand(program, context, "coupling",
                  "Find k12 of a built transformer-coupled network from measured frequencies, "
                  "the nearest pairs of the mode and the retuning of the primary",
                  buildCouplingCommand);
}
