// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 losses magnifier|ladder6|ladder8: the energy a higher-order network delivers with lossy
// coils and a load, the instants to quench it and its lossy modes.
#include "commandcontext.h"
#include "designoptions.h"
#include "engineering.h"
#include "exitstatus.h"
#include "faults.h"
#include "filearguments.h"
#include "higherorderfile.h"
#include "higherorderlosses.h"
#include "higherorderoptions.h"
#include "lossreport.h"
#include "numbertext.h"
#include "transferrule.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <memory>

namespace {

using nlohmann::ordered_json;

// Registers a losses subcommand for each higher-order network and, when it runs, works out the
// energy share the lossy network delivers and prints it as text or JSON. The parser fills one
// options object, which the callback and the stored run share. The run reads the option texts
// first, then designs the lossless network, adds the losses, answers the inverse questions if a
// target was given and analyses the peaks. Printing comes last, and the exceptions caught around
// all this turn into messages and exit statuses.
struct HigherOrderLossesOptions
{
    HigherOrderOptions design;
    // Zero takes every peak in the window; N above zero takes the best of the first N.
    size_t halfcycles = 0;
    // Stays empty unless --target is given, and the inverse questions are then skipped.
    std::optional<std::string> target;
};

// An empty value means that no loss met the question, and it prints as "not reached". The flag
// only picks the unit: ohms for a resistance, otherwise a quality factor.
std::string answerText(const std::optional<long double> &value, bool resistance)
{
    if (!value)
        return "not reached";
    return resistance ? ohmsText(*value) : qualityText(*value);
}

void printInverse(const HigherOrderLossyNetwork &n, const InverseAnswers &inv, std::ostream &out)
{
    out << "\nFor a best share of " << shareText(inv.target) << ":\n";
    // The output coil is the last one, so its number is the node count. Despite its name,
    // smallestQ2 is printed here for that coil: with three nodes the line speaks of L3.
    out << "  smallest Q of L" << n.nodes()
        << " with the other coils as given: " << answerText(inv.smallestQ2, false) << '\n';
    out << "  smallest Q on every coil: " << answerText(inv.smallestEqualQ, false) << '\n';
    out << "Load that halves the best share " << shareText(inv.unloadedShare)
        << " without load: " << answerText(inv.halvingLoad, true) << '\n';
}

// Both arms are spelled as ordered_json because the conditional operator needs one common type.
// The value narrows to double, the type in which the library holds floating-point numbers by
// default.
ordered_json optionalNumber(const std::optional<long double> &value)
{
    return value ? ordered_json(double(*value)) : ordered_json(nullptr);
}

void printNetwork(const HigherOrderDesign &d, const HigherOrderLossyNetwork &n, std::ostream &out)
{
    const HigherOrderNetworkFacts &facts = higherOrderFacts(n.network);
    out << "Losses of " << inSentence(facts) << ", mode " << multiplierText(d.inputs.multipliers)
        << ", energy in " << (n.energyInL1 ? "L1" : "C1") << '\n';
    // This space and the one in " R" indent the first coil by two; later coils bring their own ",
    // R" separator, so the loop needs no case for the last one.
    out << " ";
    for (size_t j = 0; j < n.nodes(); ++j) {
        // Arrays count from 0 and coil names from 1, so index 0 prints as R1 and Q1. Q is worked
        // back from R, so both figures show whichever of the two the user gave.
        const std::string number = std::to_string(j + 1);
        out << (j ? ", R" : " R") << number << " = " << ohmsText(n.R[j]) << " (Q" << number << " = "
            << qualityText(qOfResistance(n.L[j], n.C[j], n.R[j])) << ")";
    }
    // A load of zero or less stands for no load at all and prints as "none"; analysisJson applies
    // the same test and writes null.
    out << "\n  load " << (n.rload > 0 ? ohmsText(n.rload) : std::string("none")) << ", streamers "
        << EngineeringStr(double(n.streamer), "F", 4) << " across C" << n.nodes() << '\n';
    out << "Lossless energy transfer time T: " << secondsText(n.transferTime) << '\n';
}

ordered_json analysisJson(const HigherOrderDesign &d, const HigherOrderLossyNetwork &n,
                          const LossAnalysis &a, const std::optional<InverseAnswers> &inverse)
{
    ordered_json document;
    document["design"] = higherOrderFacts(n.network).name;
    document["multipliers"] = d.inputs.multipliers;
    document["mode"] = n.energyInL1 ? "l1" : "c1";
    ordered_json R = ordered_json::array();
    for (const long double r : n.R)
        R.push_back(double(r));
    document["R_ohm"] = R;
    document["rload_ohm"] = n.rload > 0 ? ordered_json(double(n.rload)) : ordered_json(nullptr);
    document["streamer_F"] = double(n.streamer);
    addLossFiguresJson(document, a);
    // Without a target the "inverse" key is left out altogether. With one, a null inside it means
    // that this single answer was not reached.
    if (inverse) // min_Q_output: the output coil's Q, the others as given
        document["inverse"] = { { "target", double(inverse->target) },
                                { "min_Q_output", optionalNumber(inverse->smallestQ2) },
                                { "min_Q_equal", optionalNumber(inverse->smallestEqualQ) },
                                { "unloaded_share", double(inverse->unloadedShare) },
                                { "rload_halving_ohm", optionalNumber(inverse->halvingLoad) } };
    return document;
}

int runHigherOrderLosses(const HigherOrderLossesOptions &o, CommandContext &context)
{
    std::ostream &out = context.streams.out;
    std::ostream &err = context.streams.err;
    try {
        const HigherOrderInputs inputs = readHigherOrderInputs(o.design);
        // The coil count comes from the network's facts, the same number that addLossesSubcommand
        // used to register the --R and --Q options, so reading and registration cover the same
        // coils.
        const size_t coils = size_t(higherOrderFacts(o.design.network).nodes);
        const HigherOrderLossInputs losses = o.design.losses.inputs(coils);
        std::optional<long double> target;
        // Read before the design starts, so a malformed target is reported as a usage error with
        // no calculation begun.
        if (o.target)
            target = readQuantityInput("--target", *o.target, Quantity::Share).value();
        const HigherOrderDesign design = designHigherOrder(inputs);
        const HigherOrderLossyNetwork network = higherOrderLossyNetwork(design, losses);
        std::optional<InverseAnswers> inverse;
        // The inverse answers and the analysis below get the same halfcycles, so the best share
        // that a target is held against is picked from the same number of peaks as the one
        // printed.
        if (target)
            inverse = higherOrderInverseAnswers(network, *target, o.halfcycles);
        const LossAnalysis analysis = analyzeHigherOrderLosses(network, o.halfcycles);
        // All the calculations are over by now, so one that throws leaves nothing on the output
        // stream.
        if (o.design.json) {
            out << analysisJson(design, network, analysis, inverse).dump(2) << '\n';
        } else {
            printNetwork(design, network, out);
            printLossFigures(analysis, out);
            if (inverse)
                printInverse(network, *inverse, out);
        }
        return exitstatus::ok;
    } catch (const DesignInputError &error) {
        return reportInputError("tav4 losses", error, err);
    } catch (const DesignFileError &error) {
        err << "tav4 losses: " << shown(withFullStop(error.message())) << '\n';
        return exitstatus::usage;
    } catch (const LossError &error) {
        err << "tav4 losses: " << error.what() << '\n';
        return exitstatus::usage;
    } catch (const HigherOrderRefusal &refusal) {
        // A refused set of multipliers or values has an exit status of its own (3 in the help),
        // which lets a script tell it from a mistyped option (2) and from a floating-point fault
        // (1).
        err << "tav4 losses: " << withFullStop(refusal.what()) << '\n';
        return exitstatus::refused;
    } catch (const Fault &fault) {
        err << "tav4 losses: " << withFullStop(fault.message()) << '\n';
        return exitstatus::fault;
    }
}

void addLossesSubcommand(CLI::App &losses, CommandContext &context, HigherOrderNetwork network)
{
    // The parser writes into this object long after this function has returned. The shared_ptr
    // captured by the callback keeps it alive until then.
    auto o = std::make_shared<HigherOrderLossesOptions>();
    // Must be set before the options are added: addHigherOrderInputOptions reads it to choose the
    // multipliers, the name of the output coil and whether --C3 exists.
    o->design.network = network;
    const HigherOrderNetworkFacts &facts = higherOrderFacts(network);
    CLI::App *command = losses.add_subcommand(
        facts.name,
        "The energy " + inSentence(facts)
            + " delivers with lossy coils and a load: the peaks of the output "
              "share, the instants to quench and the lossy modes");
    addHigherOrderInputOptions(*command, o->design);
    o->design.losses.addTo(*command, size_t(facts.nodes));
    command
        ->add_option("--halfcycles", o->halfcycles,
                     "take the best of the first N peaks of the output share (default 0: all "
                     "in the window)")
        ->type_name("N")
        ->check(CLI::Validator(
            [](const std::string &text) {
                // Digits only, before the text turns into an unsigned count ("-1" would wrap).
                const bool digits = !text.empty() && text.size() < 19
                    && text.find_first_not_of("0123456789") == std::string::npos;
                // CLI11 takes an empty string from a validator as a pass and any other as the
                // error message. At most 18 digits pass, so the largest count is
                // 999999999999999999, which fits a 64-bit size_t.
                return digits ? std::string()
                              : "\"" + text + "\": a whole number from 0 is expected, such as 3";
            },
            ""))
        ->group("Analysis");
    command
        ->add_option("--target", o->target,
                     "answer the inverse questions for this best share (0.9 or 90%): the "
                     "smallest Q of the output coil, the smallest equal Q, the load that halves "
                     "the share")
        ->type_name("SHARE")
        ->group("Analysis");
    // readHigherOrderInputs takes an empty designFile to mean that no file was given, so an empty
    // name must not be accepted here or it would be ignored silently.
    refuseEmptyName(
        command->add_option("--file", o->design.designFile, "start from the design file FILE"))
        ->type_name("FILE")
        ->group("Design files");
    command->add_flag("--json", o->design.json, "print one JSON document instead of the text");
    command->footer(std::string(numberTextHelp) + "\n" + higherOrderLossOptionsHelp
                    + "\nWindow: 0 < t <= 1.5 T, T the lossless design's energy transfer time; "
                      "shares of the\ninitial energy.\nExit status: 0 done, 1 a floating-point "
                      "fault, 2 a usage error or a refused loss\n(nothing ran), 3 refused "
                      "multipliers or values.");
    // The callback only stores the run; nothing is calculated until context.run is called. The
    // context is captured by reference and must outlive both lambdas.
    command->callback([o, &context] {
        context.run = [o, &context] { return runHigherOrderLosses(*o, context); };
    });
}

} // namespace

void addHigherOrderLossesCommands(CLI::App &losses, CommandContext &context)
{
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks)
        addLossesSubcommand(losses, context, facts.network);
}
