// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 stress and tav4 stress magnifier|ladder6|ladder8: what each element of one design
// withstands per bang, and the capacitor banks.
#include "bankplan.h"
#include "capacitorratingtext.h"
#include "commandcontext.h"
#include "designoptions.h"
#include "exitstatus.h"
#include "guardedrun.h"
#include "networkoptions.h"
#include "networkstress.h"
#include "stressreport.h"
#include "subcommand.h"
#include "usageerror.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <memory>

namespace {

// Declares the stress command with its higher-order subcommands and reports what the elements of
// one design withstand. Parsing stores the option texts here and a closure in context.run;
// runStress() later reads them, designs the network, computes its stresses and, when --mmc is
// given, plans capacitor banks from those stresses. The settings and the capacitor's rating are
// checked before the design, so a refusal there costs no computation. The 4th-order command and
// its subcommands run the same code, each with its own options object.
struct StressCommandOptions
{
    NetworkOptions network;
    // Empty when the option is not given, which leaves the matching default of the settings or
    // requirements in force; an empty mmc also means that no banks are planned.
    std::optional<std::string> bps;
    std::optional<std::string> quench;
    std::optional<std::string> mmc;
    std::optional<std::string> margin;
    bool json = false;
};

long double number(const std::string &option, const std::string &text, Quantity quantity)
{
    return readQuantityInput(option, text, quantity).value();
}

// Order matters: options first, then the design, its stresses and the banks, and output last, so
// an exception on the way leaves no partial report.
int runStress(const StressCommandOptions &options, CommandContext &context)
{
    std::ostream &out = context.streams.out;
    StressSettings settings;
    if (options.bps)
        settings.bps = number("--bps", *options.bps, Quantity::Frequency);
    if (options.quench)
        settings.quench = number("--quench", *options.quench, Quantity::Time);
    std::optional<CapacitorRatingText> rating;
    BankRequirements requirements;
    // Read before --mmc is handled, because checkRating() judges the rating together with the
    // margin.
    if (options.margin)
        requirements.margin = number("--margin", *options.margin, Quantity::Percentage);
    if (options.mmc) {
        rating = capacitorRatingFromDescription("--mmc", *options.mmc);
        // The tolerance comes inside the --mmc text but is a demand on the bank, so it moves to
        // the requirements before they are checked.
        requirements.tolerance = rating->tolerance;
        checkRating(rating->rating, requirements);
        // Tested after the rating, so a faulty data sheet is reported ahead of a missing --bps.
        if (!settings.bps)
            throw UsageError("--mmc needs --bps: the rms current and the heating "
                             "depend on the repetition rate");
    }
    const DesignDescription description = options.network.description("tav4 stress");
    const NetworkLossInputs losses = lossInputsOf(description);
    const DesignedNetwork network = designNetworkForAnalysis(description);
    const StressResult stress = networkStress(network, losses, settings);
    // Stays empty without --mmc, and both outputs are handed it in that state.
    std::optional<BankPlan> plan;
    if (rating)
        plan = planNetworkBanks(network, stress, rating->rating, requirements, losses);
    if (options.json) {
        out << stressDocument(network, stress, plan).dump(2) << '\n';
    } else {
        // The pointer refers into the local rating, which outlives the loop; null stands for no
        // --mmc.
        for (const std::string &line :
             stressReportLines(network, stress, plan, rating ? &rating->rating : nullptr))
            out << line << '\n';
    }
    return exitstatus::ok;
}

// The struct is shared because CLI11 writes into its fields during the parse and the stored run
// reads them after this function has returned.
std::shared_ptr<StressCommandOptions> addStressOptions(CLI::App &command,
                                                       std::optional<HigherOrderNetwork> network)
{
    auto options = std::make_shared<StressCommandOptions>();
    // addTo() picks the inputs by this value, so it has to be set first.
    options->network.network = network;
    options->network.addTo(command);
    const char *const group = "Stress";
    command
        .add_option("--bps", options->bps,
                    "bangs per second (100 or 100Hz): the rms currents and power")
        ->type_name("N")
        ->group(group);
    command
        .add_option("--quench", options->quench,
                    "end of the bang in seconds from its start (default: the energy transfer "
                    "time)")
        ->type_name("TIME")
        ->group(group);
    // dvdt is in V/s here, unlike in capacitorRating(), which takes V/us: a bare 200 means 200 V/s
    // for this option but 2e8 V/s there.
    command
        .add_option(
            "--mmc", options->mmc,
            "one capacitor's data sheet: C in farads, V rated DC volts, Ipk and Irms "
            "in amperes, esr in ohms (or df, the dissipation factor: 0.001 or 0.1%), dvdt in V/s "
            "(2G or 2000V/us for 2000 V/\xC2\xB5s); optional tol, the bank's capacitance "
            "tolerance in percent (default 5, or 5%); needs --bps")
        ->type_name("C=..,V=..,Ipk=..,Irms=..,esr=..,dvdt=..")
        ->group(group);
    command
        .add_option("--margin", options->margin,
                    "safety margin in percent (10 or 10%): every stress times (1 + margin) "
                    "within the ratings (default 0)")
        ->type_name("PERCENT")
        ->group(group);
    options->network.addFileOption(command,
                                   "start from the design file FILE: its design, mode, input "
                                   "texts and losses; the options override them");
    command.add_flag("--json", options->json, "print one JSON document instead of the text");
    return options;
}

// The limit of 1000 capacitors and the exit statuses are plain text here and have to be kept in
// step with the code that applies them.
std::string stressFooter(NetworkKind network)
{
    return std::string(numberTextHelp) + "\n" + lossHelp(network)
        + "\nCharge: the integral of |i| over the bang; energy: the most the element "
          "holds.\nBanks: the fewest capacitors within every rating and the "
          "tolerance, at most 1000.\nExit status: 0 done, 1 a floating-point fault "
          "of the design, 2 a usage error or a\nrefused rating, rate or bank "
          "(nothing ran), 3 a refused multiplier pair.";
}

// Nothing is computed in the callback; it leaves a closure in context.run. The command and context
// are captured by reference and must still exist when used.
void runWhenChosen(CLI::App &command, const std::shared_ptr<StressCommandOptions> &options,
                   CommandContext &context)
{
    command.callback([options, &context, &command] {
        // The parent's callback fires for "tav4 stress ladder6" as well; returning here keeps it
        // from demanding a DESIGN or displacing the subcommand's run.
        if (!command.get_subcommands().empty())
            return; // a higher-order network: its own subcommand runs
        options->network.requireDesign();
        // Holds a second reference to the options, so they survive until the run.
        context.run = [options, &context] {
            return guardedRun("tav4 stress", context.streams.err,
                              [&] { return runStress(*options, context); });
        };
    });
}

void buildStressCommand(CLI::App &command, CommandContext &context)
{
    const std::shared_ptr<StressCommandOptions> options = addStressOptions(command, std::nullopt);
    command.footer(stressFooter(NetworkKind::LowPass));
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks) {
        // The network is copied into the builder, which therefore does not depend on the loop
        // variable.
        addSubcommand(command, context, facts.name,
                      "What each element of " + inSentence(facts)
                          + " withstands in one bang, with or without losses, and its "
                            "capacitor banks",
                      [network = facts.network](CLI::App &sub, CommandContext &c) {
                          // Fresh options for the subcommand, so its texts do not mix with the
                          // parent's.
                          const std::shared_ptr<StressCommandOptions> own
                              = addStressOptions(sub, network);
                          sub.footer(stressFooter(networkKind(network)));
                          runWhenChosen(sub, own, c);
                      });
    }
    runWhenChosen(command, options, context);
}

} // namespace

void addStressCommand(CLI::App &program, CommandContext &context)
{
    addSubcommand(program, context, "stress",
                  "What each element of one design withstands in one bang, with or without "
                  "losses: peak voltage and current, dv/dt, di/dt, charge, energy and rms "
                  "current, and the capacitor banks (--mmc); magnifier, ladder6 and ladder8 "
                  "take their own options",
                  buildStressCommand);
}
