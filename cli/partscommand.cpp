// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 parts and tav4 parts magnifier|ladder6|ladder8: the real-parts analyses of one design,
// or its efficiency with chosen parts.
#include "commandcontext.h"
#include "designednetwork.h"
#include "designoptions.h"
#include "exitstatus.h"
#include "guardedrun.h"
#include "lossyefficiency.h"
#include "networkoptions.h"
#include "partserror.h"
#include "partsreport.h"
#include "partstext.h"
#include "subcommand.h"
#include "usageerror.h"
#include "wholeoption.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <memory>

namespace {

// Declares the parts command with its higher-order subcommands and runs the analyses of one
// designed network. Parsing only fills this struct with texts and stores a closure in context.run;
// runParts() reads the texts strictly when that closure is called. It then takes one of two paths:
// with --with it changes elements of the design and prints their efficiency, otherwise it computes
// sensitivity, worst case, Monte Carlo and standard values into one PartsAnalyses and prints that.
// The 4th-order command and its subcommands share this code, but each has its own options object.
struct PartsCommandOptions
{
    NetworkOptions network; // with the losses of every network analysed
    std::vector<std::string> tolerances; // NAME=PERCENT
    std::string series = "E24";
    std::string distribution = "uniform";
    // The numeric options are kept as text so that runParts() applies the program's own checks and
    // messages instead of CLI11's conversion.
    std::string samples = "10000";
    std::string seed = "1";
    std::string threads = "0";
    std::vector<std::string> with; // NAME=VALUE
    bool json = false;
};

// "C1 L1 L2 C2 C3 k12": the names of the elements a network's NAME=VALUE can give.
std::string elementNames(const RealNetwork &network)
{
    // A fixed list, not elementsOf(): it also names elements that the network at hand may lack,
    // which assignment() refuses with a message of their own.
    if (!network.higherOrder)
        return "C1 L1 L2 C2 C3 k12";
    std::string text;
    for (const Element element : elementsOf(network))
        text += std::string(text.empty() ? "" : " ") + elementName(element);
    return text;
}

// "the low-pass network", "the 6th-order low-pass ladder network".
std::string networkInSentence(const RealNetwork &network)
{
    if (network.higherOrder)
        return inSentence(higherOrderFacts(*network.higherOrder));
    return std::string("the ") + networkTitle(network.kind) + " network";
}

// "NAME=TEXT" into the element and the strictly read number.
std::pair<Element, double> assignment(const std::string &option, const std::string &text,
                                      const RealNetwork &network, bool percent)
{
    const size_t equals = text.find('=');
    const std::string name = text.substr(0, equals);
    const std::optional<Element> element = elementFromName(name);
    const std::vector<Element> present = elementsOf(network);
    // For a 4th-order network a name counts as known up to k12 in the order of the enum, even when
    // this network lacks the element. The test relies on C1 to k12 standing before the other
    // elements in Element. A higher-order network knows only the elements it has.
    const bool named = element
        && (!network.higherOrder
                ? size_t(*element) <= size_t(Element::k12)
                : std::find(present.begin(), present.end(), *element) != present.end());
    if (equals == std::string::npos || !named)
        throw UsageError(option + " \"" + text + "\": NAME=VALUE with NAME one of "
                         + elementNames(network));
    // A known name may still be absent from this network. C3 is let through for the 4th-order
    // networks other than LowPass and Transformer even when elementsOf() leaves it out, so a value
    // can be set for it there.
    if (std::find(present.begin(), present.end(), *element) == present.end()
        && !(*element == Element::C3 && !network.higherOrder && network.kind != DesignKind::LowPass
             && network.kind != DesignKind::Transformer))
        throw UsageError(option + " \"" + text + "\": " + networkInSentence(network) + " has no "
                         + name);
    // percent is tested first, so --tol k12=1% reads as a percentage, while --with k12=0.1 reads
    // as a plain number.
    const Quantity quantity = percent ? Quantity::Percentage
        : *element == Element::k12    ? Quantity::Number
        : isCapacitor(*element)       ? Quantity::Capacitance
                                      : Quantity::Inductance;
    // The element's name joins the option in the label, so the reader is told "--with C2" and not
    // just the option, which may be repeated.
    const long double read
        = readQuantityInput(option + " " + name, text.substr(equals + 1), quantity).value();
    const double value = double(read);
    // The analyses compute in doubles: a value they cannot hold is refused as such, not taken
    // for the infinity or zero it would become.
    if (!std::isfinite(value) || (read != 0 && std::abs(value) < DBL_MIN))
        throw UsageError(option + " \"" + text
                         + "\": out of the range of the analysis, whose values lie from "
                           "2.3e-308 to 1.7e308 in magnitude");
    return { *element, value };
}

// --threads: 0 (one per core) to maxThreads, in decimal digits only.
unsigned threadCount(const std::string &text)
{
    constexpr uint64_t maxThreads = 1024;
    // Compared in 64 bits before the cast: with a 32-bit unsigned, 4294967297 would otherwise wrap
    // to 1 and pass as a valid count.
    const uint64_t threads = wholeOption("--threads", text);
    if (threads > maxThreads)
        throw UsageError("--threads \"" + text + "\": at most " + std::to_string(maxThreads)
                         + " threads");
    return unsigned(threads);
}

// The elements of NAME=VALUE assignments, each named once.
void refuseRepeated(const std::string &option, const std::string &text, std::vector<Element> &named,
                    Element element)
{
    // Compares elements, not texts, so "C2=390p" followed by "C2=400p" is refused instead of the
    // later one silently winning. The caller owns the list and starts it empty for its option.
    if (std::find(named.begin(), named.end(), element) != named.end())
        throw UsageError(option + " \"" + text + "\": " + elementName(element) + " is given twice");
    named.push_back(element);
}

// Designs the network once and works from that one result on both paths. Output is written only
// after the figures are computed, so a refusal or fault in the analyses leaves the output stream
// untouched.
int runParts(const PartsCommandOptions &options, CommandContext &context)
{
    std::ostream &out = context.streams.out;
    const DesignDescription description = options.network.description("tav4 parts");
    const NetworkLossInputs losses = lossInputsOf(description);
    // Read before the design is computed, so a bad count is refused early, and on the --with path
    // too.
    const unsigned threads = threadCount(options.threads);
    const DesignedNetwork designed = designNetworkForAnalysis(description);
    PartsAnalyses a;
    // A higher-order design carries its own record; a 4th-order one is rebuilt from the entry of
    // its kind and the computed state.
    a.network = designed.higherOrder
        ? networkFromDesign(*designed.higherOrder)
        : networkFromDesign(*fourthOrderDesign(designed.kind()), designed.state);
    if (designed.higherOrder)
        a.multipliers = designed.higherOrder->inputs.multipliers;
    // The losses are worked out from the designed values, before an element is changed. The copy
    // made for --with inherits them, so C2=390p replaces the capacitance but leaves the
    // resistances as they were.
    a.network.losses = realLosses(a.network, losses);

    if (!options.with.empty()) {
        // Changes go into a copy, while assignment() keeps judging the names against the network
        // as designed.
        RealNetwork changed = a.network;
        std::vector<Element> named;
        for (const std::string &text : options.with) {
            const auto [element, value] = assignment("--with", text, a.network, false);
            refuseRepeated("--with", text, named, element);
            changed.value(element) = value;
        }
        // Evaluated once after the last assignment, so several --with options act together and
        // their order does not matter.
        const TransferEfficiency result = transferEfficiency(changed);
        if (options.json)
            out << chosenPartsDocument(changed, a.multipliers, result).dump(2) << '\n';
        else
            out << chosenPartsLine(changed, result) << '\n';
        return exitstatus::ok;
    }

    std::vector<Element> named;
    for (const std::string &text : options.tolerances) {
        // Elements without a --tol keep the tolerance that PartsAnalyses starts with.
        const auto [element, value] = assignment("--tol", text, a.network, true);
        refuseRepeated("--tol", text, named, element);
        a.tolerances.of(element) = value;
    }
    const std::optional<ESeries> series = seriesFromName(options.series);
    if (!series)
        throw UsageError("--series \"" + options.series
                         + "\": the series are E6, E12, E24, E48 and E96");
    // Copied only after the --tol loop; earlier, the Monte Carlo run would miss the given
    // tolerances and disagree with the worst case.
    a.monteCarlo.tolerances = a.tolerances;
    // Any text but "normal" means uniform here; the IsMember check of the option has already
    // refused other words.
    a.monteCarlo.distribution
        = options.distribution == "normal" ? Distribution::Normal : Distribution::Uniform;
    a.monteCarlo.samples = size_t(wholeOption("--samples", options.samples));
    a.monteCarlo.seed = wholeOption("--seed", options.seed);
    // Stands before the first analysis so that a refused setting costs no computing time and the
    // Monte Carlo run starts from checked settings.
    checkMonteCarloSettings(a.network, a.monteCarlo);

    a.sensitivity = sensitivity(a.network);
    a.worst = worstCase(a.network, a.tolerances);
    a.samples = *monteCarlo(a.network, a.monteCarlo, threads);
    a.standard = standardValues(a.network, *series);
    if (options.json) {
        out << partsDocument(a).dump(2) << '\n';
    } else {
        for (const std::string &line : partsReportLines(a))
            out << line << '\n';
    }
    return exitstatus::ok;
}

// CLI11 keeps references to the fields and writes to them during the parse, so the struct lives on
// the heap and must outlast this function. The callback set by runWhenChosen() holds the pointer
// too.
std::shared_ptr<PartsCommandOptions> addPartsOptions(CLI::App &command,
                                                     std::optional<HigherOrderNetwork> network)
{
    auto options = std::make_shared<PartsCommandOptions>();
    // Must be set before addTo(), which chooses the inputs to declare by it.
    options->network.network = network;
    // false leaves the loss options out here because they are added below, after the parts
    // options. Declaring them in both places would make CLI11 throw for a repeated name.
    options->network.addTo(command, false);

    const char *const group = "Parts";
    command
        .add_option("--tol", options->tolerances,
                    network ? "tolerance of one element in percent, repeatable (default 5 for the "
                              "coils and capacitors, 2 for k12), e.g. --tol C2=2 --tol L1=1%"
                            : "tolerance of one element in percent, repeatable (default 5 for C1 "
                              "L1 L2 C2 C3, 2 for k12), e.g. --tol C2=2 --tol k12=1%")
        ->type_name("NAME=PERCENT")
        ->group(group);
    command.add_option("--series", options->series, "E6, E12, E24 (default), E48 or E96")
        ->type_name("SERIES")
        ->group(group);
    // The check runs during the parse. Its description is emptied because CLI11 would append it to
    // the type name, which already shows both words.
    command
        .add_option("--distribution", options->distribution,
                    "uniform within the tolerance (default), or normal with the tolerance at "
                    "3 sigma")
        ->type_name("uniform|normal")
        ->check(CLI::IsMember({ "uniform", "normal" }).description(""))
        ->group(group);
    command.add_option("--samples", options->samples, "Monte Carlo samples (default 10000)")
        ->type_name("N")
        ->group(group);
    command.add_option("--seed", options->seed, "seed of the Monte Carlo samples (default 1)")
        ->type_name("S")
        ->group(group);
    command
        .add_option("--threads", options->threads,
                    "threads of the Monte Carlo run (default 0: one per core; at most 1024); the "
                    "figures do not depend on it")
        ->type_name("N")
        ->group(group);
    command
        .add_option("--with", options->with,
                    "replace an element of the designed network, repeatable, e.g. --with "
                    "C2=390p --with L1=15.5m; prints only the efficiency and its time")
        ->type_name("NAME=VALUE")
        ->group(group);
    // The 4th-order command does not know its design while options are being declared, so LowPass
    // stands in for the whole family.
    options->network.losses.addTo(command, network ? networkKind(*network) : NetworkKind::LowPass);
    options->network.addFileOption(command,
                                   "start from the design file FILE: its design, mode, input "
                                   "texts and losses; the options override them");
    command.add_flag("--json", options->json, "print one JSON document instead of the text");
    return options;
}

// The exit statuses are listed by hand and must follow the code; of these, runParts() itself
// returns only 0.
std::string partsFooter(NetworkKind network)
{
    return std::string(numberTextHelp) + "\n" + lossHelp(network)
        + " A Q is taken with\nthe designed values; the resistances stay as the "
          "parts vary."
        + "\nEfficiency: the largest share of the initial energy in the output "
          "capacitance within\n0.5 to 1.5 times the design's energy transfer time.\n"
          "Exit status: 0 done, 1 a floating-point fault of the design, 2 a usage "
          "error or a\nrefused tolerance, series, sample count or value (nothing "
          "ran), 3 a refused multiplier pair.";
}

// The callback fires after the parse and only stores the work; the caller of context.run starts
// it. context and command are held by reference and must outlive their use, while the options are
// shared by pointer.
void runWhenChosen(CLI::App &command, const std::shared_ptr<PartsCommandOptions> &options,
                   CommandContext &context)
{
    command.callback([options, &context, &command] {
        // CLI11 also calls the parent's callback when a subcommand was given. Without this return,
        // "tav4 parts magnifier" would be asked for a DESIGN or have its stored run replaced by
        // the parent's.
        if (!command.get_subcommands().empty())
            return; // a higher-order network: its own subcommand runs
        // Called within the parse, so a missing DESIGN is reported like CLI11's own errors and no
        // run is stored.
        options->network.requireDesign();
        // The inner closure takes its own copy of the pointer, which keeps the texts alive until
        // the run.
        context.run = [options, &context] {
            return guardedRun("tav4 parts", context.streams.err,
                              [&] { return runParts(*options, context); });
        };
    });
}

void buildPartsCommand(CLI::App &command, CommandContext &context)
{
    const std::shared_ptr<PartsCommandOptions> options = addPartsOptions(command, std::nullopt);
    command.footer(partsFooter(NetworkKind::LowPass));
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks) {
        // The builder copies facts.network instead of referring to the loop variable, so it stays
        // valid whenever it is called.
        addSubcommand(command, context, facts.name,
                      "Real parts of " + inSentence(facts)
                          + ": sensitivity, worst case, Monte Carlo and standard values, or "
                            "the efficiency with chosen parts (--with)",
                      [network = facts.network](CLI::App &sub, CommandContext &c) {
                          // A separate options object keeps texts given to the subcommand apart
                          // from those of the parent command.
                          const std::shared_ptr<PartsCommandOptions> own
                              = addPartsOptions(sub, network);
                          sub.footer(partsFooter(networkKind(network)));
                          runWhenChosen(sub, own, c);
                      });
    }
    runWhenChosen(command, options, context);
}

} // namespace

void addPartsCommand(CLI::App &program, CommandContext &context)
{
    addSubcommand(program, context, "parts",
                  "Real parts of one design: sensitivity, worst case, Monte Carlo and standard "
                  "values, or the efficiency with chosen parts (--with); magnifier, ladder6 and "
                  "ladder8 take their own options",
                  buildPartsCommand);
}
