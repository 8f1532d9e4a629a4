// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 losses and tav4 losses magnifier|ladder6|ladder8: the energy a design delivers with
// lossy coils and a load, the instants to quench it, its lossy modes and the inverse questions.
#include "breakoutoption.h"
#include "breakoutreport.h"
#include "commandcontext.h"
#include "designednetwork.h"
#include "designoptions.h"
#include "exitstatus.h"
#include "guardedrun.h"
#include "networkbreakout.h"
#include "networklosses.h"
#include "networklossreport.h"
#include "networkoptions.h"
#include "subcommand.h"
#include "usageerror.h"
#include "wholeoption.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <memory>

namespace {

using nlohmann::ordered_json;

// Builds the losses command for a design named on the command line, with one nested subcommand for
// each higher-order network, and runs them all through the same code. The parser fills a shared
// options object, and a callback then stores the run in the context for later. The run turns the
// options into a description, designs the network, adds the losses and analyses the peaks.
// Breakout and spark-length figures build on that analysis, and printing as text or JSON comes
// last.
struct LossesCommandOptions
{
    NetworkOptions network;
    // Kept as text and parsed by halfcyclesOption within the run, so a bad count is reported from
    // there and not by the parser. "0" takes all peaks in the window.
    std::string halfcycles = "0";
    std::optional<std::string> target;
    BreakoutOptions breakout;
    std::optional<std::string> bps;
    bool json = false;
};

// The breakout in the bang and the spark length, when asked.
BangFigures bangFigures(const LossesCommandOptions &options, const DesignedNetwork &network,
                        const NetworkLosses &losses, const LossAnalysis &analysis)
{
    BangFigures bang;
    bang.voltage = options.breakout.voltage();
    // Read before the mode is tested, so a malformed number is reported ahead of the mode conflict
    // below.
    if (options.bps)
        bang.bps = readQuantityInput("--bps", *options.bps, Quantity::Number).value();
    // Refused rather than ignored, since the rule holds only for a bang that starts with the
    // energy in C1. It can be tested only here, once the design has settled the mode.
    if (bang.bps && network.energyInL1())
        throw UsageError("--bps: the spark-length rule is one of spark-gap coils, whose bang "
                         "starts with the energy in C1");
    // Only a higher-order network renames the output, after its last node: three nodes give "v3".
    // Other designs keep the default name in BangFigures.
    if (losses.higherOrder)
        bang.output = "v" + std::to_string(losses.higherOrder->nodes());
    if (bang.voltage)
        bang.breakout = networkBreakout(losses, network.initial(), bang.voltage->volts);
    // The order matters: the delivered energy takes the breakout found above, and the spark length
    // takes the delivered energy. Without a breakout voltage, bang.breakout still has its initial
    // state when it is passed on.
    if (bang.bps) {
        bang.delivered = deliveredEnergy(analysis, bang.breakout,
                                         networkBangEnergy(losses, network.initial()));
        bang.spark = sparkLengthBand(bang.delivered, *bang.bps);
    }
    return bang;
}

int runLosses(const LossesCommandOptions &options, CommandContext &context)
{
    // Nothing is caught in this function. Both callbacks call it inside guardedRun, and a new
    // caller has to deal with the exceptions itself.
    const DesignDescription description = options.network.description("tav4 losses");
    const NetworkLossInputs inputs = lossInputsOf(description);
    // The loss, count and target texts are all read before the design is made, so a mistyped one
    // costs no calculation.
    const size_t halfcycles = halfcyclesOption(options.halfcycles);
    std::optional<long double> target;
    if (options.target)
        target = readQuantityInput("--target", *options.target, Quantity::Share).value();
    const DesignedNetwork network = designNetworkForAnalysis(description);
    const NetworkLosses losses = networkLosses(network, inputs);
    std::optional<InverseAnswers> inverse;
    // Takes the same halfcycles as the analysis below, so that target and printed best share refer
    // to the same choice of peaks.
    if (target)
        inverse = networkInverseAnswers(losses, *target, halfcycles);
    const LossAnalysis analysis = analyzeNetworkLosses(losses, halfcycles);
    // Still ahead of any output: a refusal of --bps leaves no half-printed report behind.
    const BangFigures bang = bangFigures(options, network, losses, analysis);
    std::ostream &out = context.streams.out;
    if (options.json) {
        // The bang figures are added to the finished losses document, so JSON mode prints a single
        // object.
        ordered_json document = lossesDocument(network, losses, analysis, inverse);
        addBangFiguresJson(document, bang);
        out << document.dump(2) << '\n';
    } else {
        for (const std::string &line : lossesReportLines(network, losses, analysis, inverse))
            out << line << '\n';
        for (const std::string &line : bangFigureLines(bang, analysis))
            out << line << '\n';
    }
    return exitstatus::ok;
}

// The options of the losses command of any network.
std::shared_ptr<LossesCommandOptions> addLossesOptions(CLI::App &command,
                                                       std::optional<HigherOrderNetwork> network)
{
    auto options = std::make_shared<LossesCommandOptions>();
    // An empty network marks the plain losses command, whose design comes from the command line or
    // the file. It is set before addTo, so that the options can be laid out for it.
    options->network.network = network;
    options->network.addTo(command);
    const char *const group = "Analysis";
    command
        .add_option("--halfcycles", options->halfcycles,
                    "take the best of the first N peaks of the output share (default 0: all "
                    "in the window)")
        ->type_name("N")
        ->group(group);
    // Only the help text depends on the network: the plain command speaks of Q2, the others of the
    // output coil. The value lands in the same field.
    command
        .add_option("--target", options->target,
                    network ? "answer the inverse questions for this best share (0.9 or 90%): the "
                              "smallest Q of the output coil, the smallest equal Q, the load that "
                              "halves the share"
                            : "answer the inverse questions for this best share (0.9 or 90%): the "
                              "smallest Q2, the smallest equal Q, the load that halves the share")
        ->type_name("SHARE")
        ->group(group);
    options->breakout.addTo(command);
    command
        .add_option("--bps", options->bps,
                    "bangs per second: the spark length by the builders' rule of thumb from the "
                    "energy delivered per bang")
        ->type_name("N")
        ->group("Breakout");
    options->network.addFileOption(
        command,
        network ? "start from the design file FILE: its mode, input texts and losses, "
                  "read as the main window reads typed text; the options override them"
                : "start from the design file FILE: its design (unless DESIGN is "
                  "given), its mode, input texts and losses, read as the main window "
                  "reads typed text; the options override them");
    command.add_flag("--json", options->json, "print one JSON document instead of the text");
    return options;
}

void buildHigherOrderLossesCommand(CLI::App &command, CommandContext &context,
                                   HigherOrderNetwork network)
{
    // The lambdas below hold copies of this pointer; without them the options would be destroyed
    // on return while the parser still refers to them.
    const std::shared_ptr<LossesCommandOptions> options = addLossesOptions(command, network);
    command.footer(std::string(numberTextHelp) + "\n" + higherOrderLossOptionsHelp
                   + "\nWindow: 0 < t <= 1.5 T, T the lossless design's energy transfer time; "
                     "shares of the\ninitial energy.\nExit status: 0 done, 1 a floating-point "
                     "fault, 2 a usage error or a refused loss\n(nothing ran), 3 refused "
                     "multipliers or values.");
    command.callback([options, &context] {
        context.run = [options, &context] {
            // The inner lambda can capture by reference because it is used only during this call,
            // while the enclosing run and its options pointer exist.
            return guardedRun("tav4 losses", context.streams.err,
                              [&] { return runLosses(*options, context); });
        };
    });
}

void buildLossesCommand(CLI::App &command, CommandContext &context)
{
    const std::shared_ptr<LossesCommandOptions> options = addLossesOptions(command, std::nullopt);
    command.footer(std::string(numberTextHelp) + "\n" + lossOptionsHelp
                   + "\nWindow: 0 < t <= 1.5 T, T the lossless design's energy transfer time; "
                     "shares of the\ninitial energy.\nExit status: 0 done, 1 a floating-point "
                     "fault of the design, 2 a usage error or a\nrefused loss or target "
                     "(nothing ran), 3 a refused multiplier pair.");
    // The nested commands are added to this command, so each has its own options object and shares
    // none with the plain one.
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks)
        addSubcommand(command, context, facts.name,
                      "The energy " + inSentence(facts)
                          + " delivers with lossy coils and a load: the peaks of the output "
                            "share, the instants to quench and the lossy modes",
                      [network = facts.network](CLI::App &sub, CommandContext &c) {
                          // network was copied into the lambda, so the builder does not depend on
                          // the loop variable.
                          buildHigherOrderLossesCommand(sub, c, network);
                      });
    // CLI11 also runs the callback of a parent command when a nested one was parsed, and
    // get_subcommands() lists those parsed. Without the early return this callback would go on to
    // require a design and set the run of the plain command.
    command.callback([options, &command, &context] {
        if (!command.get_subcommands().empty())
            return; // a higher-order network: its own subcommand runs
        // Checked in the callback, ahead of storing the run. DESIGN cannot simply be a mandatory
        // argument, because --file may supply the design instead.
        options->network.requireDesign();
        context.run = [options, &context] {
            return guardedRun("tav4 losses", context.streams.err,
                              [&] { return runLosses(*options, context); });
        };
    });
}

} // namespace

void addLossesCommand(CLI::App &program, CommandContext &context)
{
    // buildLossesCommand is passed as the builder and adds the options, the footer and the nested
    // commands to the new command.
    addSubcommand(program, context, "losses",
                  "The energy one design delivers with lossy coils and a load: the peaks of the "
                  "output share, the instants to quench, the lossy modes and the quality needed "
                  "for a target; magnifier, ladder6 and ladder8 take their own options",
                  buildLossesCommand);
}
