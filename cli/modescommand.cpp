// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 modes: the mode table of one design, as text, CSV or JSON.
#include "commandcontext.h"
#include "designoptions.h"
#include "exitstatus.h"
#include "guardedrun.h"
#include "higherordermodereport.h"
#include "modecolumns.h"
#include "modereport.h"
#include "networkoptions.h"
#include "subcommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <memory>

namespace {

// Sets up the modes command with one subcommand for each higher-order network, and tabulates a
// design over its multipliers. Parsing fills a ModesCommandOptions; the parser's callback then
// only stores a job in context.run, and the table is built when that job is called. runModes()
// resolves the options and a design file into one description and takes one of two paths, by
// whether its network is of higher order. The parser holds references into the options and the
// callbacks use them later, so they are shared and owned by the callbacks.
struct ModesCommandOptions
{
    NetworkOptions network;
    int32_t maxL = modeTableDefaultLimit; // of a higher-order network: the largest multiplier
    bool csv = false;
    bool json = false;
};

void printLines(const std::vector<std::string> &lines, std::ostream &out)
{
    for (const std::string &line : lines)
        out << line << '\n';
}

int runModes(const ModesCommandOptions &options, CommandContext &context)
{
    const DesignDescription description = options.network.description("tav4 modes");
    std::ostream &out = context.streams.out;
    // The network is taken from the description and not from the options, because the plain
    // command has no fixed network and a design file given to it may hold a higher-order one.
    if (const std::optional<HigherOrderNetwork> network = higherOrderNetwork(description.network)) {
        const HigherOrderInputs in = higherOrderInputs(*network, description.higherOrder);
        // The two flags exclude each other at parsing, so the order in which they are tested here
        // does not matter.
        writeHigherOrderModeTable(in, options.maxL,
                                  options.json      ? ModeTableForm::Json
                                      : options.csv ? ModeTableForm::Csv
                                                    : ModeTableForm::Text,
                                  out);
        return exitstatus::ok;
    }
    // The dereference rests on the return above: what gets here is no higher-order network and so
    // has to be a 4th-order design.
    const ModeTable table
        = buildModeTable(*fourthOrderDesign(description.network), description.texts, options.maxL);
    if (options.csv)
        out << modeTableCsv(table);
    else if (options.json)
        out << modeTableDocument(table, description.texts, options.maxL).dump(2) << '\n';
    else
        printLines(tableLines(modeTextTable(table)), out);
    return exitstatus::ok;
}

// The table options: --max-l (of a higher-order network also --max-m, its largest
// multiplier), --csv and --json.
std::shared_ptr<ModesCommandOptions> addModesOptions(CLI::App &command,
                                                     std::optional<HigherOrderNetwork> network)
{
    // Allocated on the heap because the options registered here keep pointing into it after this
    // function has returned.
    auto options = std::make_shared<ModesCommandOptions>();
    // Has to be set before addTo(), which chooses the options to register by it.
    options->network.network = network;
    // false leaves out the loss options, which the mode table does not use.
    options->network.addTo(command, false);
    if (network) {
        // Replaces the 4th-order default before parsing, so it holds when the option is not given.
        // The defaults named in the help texts here are written out by hand and have to follow the
        // constants.
        options->maxL = higherOrderModesDefaultLimit;
        command
            .add_option("--max-l,--max-m", options->maxL,
                        "the largest multiplier (default 15, at most "
                            + std::to_string(higherOrderModesLargestLimit) + ")")
            ->type_name("N")
            ->check(CLI::Range(2, int(higherOrderModesLargestLimit)));
    } else {
        // The lower bound is 2 because the smallest pair is 1:2; with a limit of 1 there would be
        // no row at all.
        command
            .add_option("--max-l", options->maxL,
                        "the largest upper multiplier l (default 21, at most 200)")
            ->type_name("N")
            ->check(CLI::Range(2, int(modeTableLargestLimit)));
    }
    options->network.addFileOption(command,
                                   "start from the design file FILE: its design, mode and input "
                                   "texts; the options override them");
    // Kept so that --json can name it as the flag it excludes.
    CLI::Option *csv = command.add_flag("--csv", options->csv, "print the table as CSV");
    command.add_flag("--json", options->json, "print the table as one JSON document")
        ->excludes(csv);
    return options;
}

void buildHigherOrderModesCommand(CLI::App &command, CommandContext &context,
                                  HigherOrderNetwork network)
{
    const std::shared_ptr<ModesCommandOptions> options = addModesOptions(command, network);
    command.footer(std::string(numberTextHelp) + "\n" + higherOrderRuleHelp
                   + "\nThe multipliers of the design inputs are ignored. Values in SI units.");
    // Runs at the end of parsing and only stores the job. The inner lambda copies the shared
    // pointer, which keeps the options alive until the job has run; the context is held by
    // reference and has to live as long.
    command.callback([options, &context] {
        context.run = [options, &context] {
            return guardedRun("tav4 modes", context.streams.err,
                              [&] { return runModes(*options, context); });
        };
    });
}

void buildModesCommand(CLI::App &command, CommandContext &context)
{
    const std::shared_ptr<ModesCommandOptions> options = addModesOptions(command, std::nullopt);
    command.footer(std::string(numberTextHelp)
                   + "\nThe rows are the pairs 1 <= k < l <= N that the mode accepts, the "
                     "multipliers of the\ndesign inputs being ignored; a pair whose design "
                     "faults is listed with its fault.\nThe text shows values with an SI "
                     "prefix and their unit (360.000 pF); --csv and --json\ngive them in SI "
                     "units with every digit: F, H, Hz, s, V, A; the gain in V/V (energy in\n"
                     "C1) or V/A (in L1).");
    // The network is captured by value, so each subcommand keeps its own and does not depend on
    // the loop variable.
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks)
        addSubcommand(command, context, facts.name,
                      "Tabulate " + inSentence(facts) + " at every allowed set of multipliers",
                      [network = facts.network](CLI::App &sub, CommandContext &c) {
                          buildHigherOrderModesCommand(sub, c, network);
                      });
    command.callback([options, &context, &command] {
        // CLI11 calls the callback of a command also when one of its subcommands was parsed, and
        // after that of the subcommand. Without this return, "modes" with a network's subcommand
        // would be refused for a missing DESIGN, or the job of the subcommand would be replaced.
        if (!command.get_subcommands().empty())
            return; // a higher-order network: its own subcommand runs
        // Checked here and not inside the job, so that a missing design is reported as a parse
        // error of the command line.
        options->network.requireDesign();
        context.run = [options, &context] {
            return guardedRun("tav4 modes", context.streams.err,
                              [&] { return runModes(*options, context); });
        };
    });
}

} // namespace

void addModesCommand(CLI::App &program, CommandContext &context)
{
    addSubcommand(program, context, "modes",
                  "Run a design for every multiplier pair of the transfer mode and tabulate them",
                  buildModesCommand);
}
