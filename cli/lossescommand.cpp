// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 losses: the energy a design delivers with lossy coils and a load, the instants to
// quench it, its lossy modes and the inverse questions.
#include "commandcontext.h"
#include "designfile.h"
#include "designoptions.h"
#include "designoutcome.h"
#include "engineering.h"
#include "exitstatus.h"
#include "latin1text.h"
#include "lossanalysis.h"
#include "lossinverse.h"
#include "lossoptions.h"
#include "lossreport.h"
#include "numbertext.h"
#include "partstext.h"
#include "wholenumber.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using nlohmann::ordered_json;

struct LossesCommandOptions
{
    std::string design;
    DesignOptions inputs;
    LossOptions losses;
    std::string halfcycles = "0";
    std::optional<std::string> target;
    std::string designFile; // --file: the design, inputs and losses the options start from
    bool json = false;
};

// A bad option value: the message names the option; exit status 2, nothing ran.
class LossesUsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

size_t wholeOption(const std::string &option, const std::string &text)
{
    const std::optional<size_t> value = readWholeNumber(text);
    if (!value)
        throw LossesUsageError(option + " \"" + text
                               + "\": a whole number from 0 is expected, such as 3");
    return *value;
}

struct LossesRun
{
    const DesignNames *design = nullptr;
    LossyNetwork network;
    LossAnalysis analysis;
    std::optional<InverseAnswers> inverse;
};

void printNetwork(const LossesRun &run, std::ostream &out)
{
    const LossyNetwork &n = run.network;
    out << "Losses of the " << networkTitle(n.kind) << " design, energy in "
        << (n.energyInL1 ? "L1" : "C1") << '\n';
    out << "  R1 = " << ohmsText(n.R1) << " (Q1 = " << qualityText(qOfResistance(n.L1, n.C1, n.R1))
        << "), R2 = " << ohmsText(n.R2)
        << " (Q2 = " << qualityText(qOfResistance(n.L2, q2Capacitance(n), n.R2)) << ")\n";
    out << "  load " << (n.rload > 0 ? ohmsText(n.rload) : std::string("none")) << ", streamers "
        << EngineeringStr(double(n.streamer), "F", 4) << " across " << outputCapacitanceName(n.kind)
        << '\n';
    out << "Lossless energy transfer time T: " << secondsText(n.transferTime) << '\n';
}

void printAnalysis(const LossesRun &run, std::ostream &out)
{
    printNetwork(run, out);
    printLossFigures(run.analysis, out);
    if (run.inverse) {
        const InverseAnswers &inv = *run.inverse;
        const auto answer = [](const std::optional<long double> &value, bool resistance) {
            if (!value)
                return std::string("not reached");
            return resistance ? ohmsText(*value) : qualityText(*value);
        };
        out << "\nFor a best share of " << shareText(inv.target) << ":\n";
        out << "  smallest Q2 with L1 as given: " << answer(inv.smallestQ2, false) << '\n';
        out << "  smallest Q on both coils: " << answer(inv.smallestEqualQ, false) << '\n';
        out << "Load that halves the best share " << shareText(inv.unloadedShare)
            << " without load: " << answer(inv.halvingLoad, true) << '\n';
    }
}

ordered_json optionalNumber(const std::optional<long double> &value)
{
    return value ? ordered_json(double(*value)) : ordered_json(nullptr);
}

ordered_json analysisJson(const LossesRun &run)
{
    const LossAnalysis &a = run.analysis;
    const LossyNetwork &n = run.network;
    ordered_json document;
    document["design"] = run.design->name;
    document["mode"] = n.energyInL1 ? "l1" : "c1";
    document["R_ohm"] = { double(a.R1), double(a.R2) };
    document["rload_ohm"] = n.rload > 0 ? ordered_json(double(n.rload)) : ordered_json(nullptr);
    document["streamer_F"] = double(n.streamer);
    addLossFiguresJson(document, a);
    if (run.inverse) {
        const InverseAnswers &inv = *run.inverse;
        document["inverse"] = { { "target", double(inv.target) },
                                { "min_Q2", optionalNumber(inv.smallestQ2) },
                                { "min_Q_equal", optionalNumber(inv.smallestEqualQ) },
                                { "unloaded_share", double(inv.unloadedShare) },
                                { "rload_halving_ohm", optionalNumber(inv.halvingLoad) } };
    }
    return document;
}

int runLossesCommand(const LossesCommandOptions &options, CommandContext &context)
{
    std::ostream &out = context.streams.out;
    std::ostream &err = context.streams.err;
    try {
        DesignInputs start;
        LossOptions lossOptions = options.losses;
        LossesRun run;
        if (!options.designFile.empty()) {
            const DesignFile file = readDesignFile(options.designFile);
            run.design = &designKinds[size_t(file.design)];
            start.texts = file.texts;
            start.currents = file.currentUnit;
            lossOptions = options.losses.over(file.losses);
        }
        if (!options.design.empty())
            run.design = designNamed(options.design);
        const DesignInputs inputs
            = designInputs(options.inputs.given, options.inputs.asTyped, "--", start);
        const LossInputs losses = lossOptions.inputs();
        const size_t halfcycles = wholeOption("--halfcycles", options.halfcycles);
        std::optional<long double> target;
        if (options.target)
            target = readQuantityInput("--target", *options.target, Quantity::Share).value();
        const DesignOutcome outcome
            = runDesign(*run.design, inputs, ValueFileDestination { false, {} });
        if (outcome.status != DesignStatus::Ok) {
            err << "tav4 losses: " << latin1ToUtf8(outcome.message) << '\n';
            return exitStatus(outcome.status);
        }
        run.network = lossyNetwork(run.design->kind, outcome.state, losses);
        if (target)
            run.inverse = inverseAnswers(run.network, *target, halfcycles);
        run.analysis = analyzeLosses(run.network, halfcycles);
        if (options.json)
            out << analysisJson(run).dump(2) << '\n';
        else
            printAnalysis(run, out);
        return exitstatus::ok;
    } catch (const DesignInputError &error) {
        return reportInputError("tav4 losses", error, err);
    } catch (const DesignFileError &error) {
        err << "tav4 losses: " << shown(withFullStop(error.message())) << '\n';
        return exitstatus::usage;
    } catch (const LossesUsageError &error) {
        err << "tav4 losses: " << shown(error.what()) << '\n';
        return exitstatus::usage;
    } catch (const LossError &error) {
        err << "tav4 losses: " << error.what() << '\n';
        return exitstatus::usage;
    } catch (const Fault &fault) {
        err << "tav4 losses: " << withFullStop(fault.message()) << '\n';
        return exitstatus::fault;
    }
}

} // namespace

void addLossesCommand(CLI::App &program, CommandContext &context)
{
    auto options = std::make_shared<LossesCommandOptions>();
    CLI::App *command = program.add_subcommand(
        "losses",
        "The energy one design delivers with lossy coils and a load: the peaks of the output "
        "share, the instants to quench, the lossy modes and the quality needed for a target; "
        "magnifier, ladder6 and ladder8 take their own options");
    addDesignArgument(*command, options->design);
    options->inputs.addTo(*command);
    options->losses.addTo(*command);
    const char *const group = "Analysis";
    command
        ->add_option("--halfcycles", options->halfcycles,
                     "take the best of the first N peaks of the output share (default 0: all "
                     "in the window)")
        ->type_name("N")
        ->group(group);
    command
        ->add_option("--target", options->target,
                     "answer the inverse questions for this best share (0.9 or 90%): the "
                     "smallest Q2, the smallest equal Q, the load that halves the share")
        ->type_name("SHARE")
        ->group(group);
    command
        ->add_option("--file", options->designFile,
                     "start from the design file FILE: its design (unless DESIGN is given), its "
                     "mode, input texts and losses, read as the main window reads typed text; the "
                     "options override them")
        ->type_name("FILE")
        ->group("Design files");
    command->add_flag("--json", options->json, "print one JSON document instead of the text");
    command->footer(std::string(numberTextHelp) + "\n" + lossOptionsHelp
                    + "\nWindow: 0 < t <= 1.5 T, T the lossless design's energy transfer time; "
                      "shares of the\ninitial energy.\nExit status: 0 done, 1 a floating-point "
                      "fault of the design, 2 a usage error or a\nrefused loss or target "
                      "(nothing ran), 3 a refused multiplier pair.");
    addHigherOrderLossesCommands(*command, context);
    command->callback([options, command, &context] {
        if (!command->get_subcommands().empty())
            return; // a higher-order network: its own subcommand runs
        if (options->design.empty() && options->designFile.empty())
            throw CLI::RequiredError("DESIGN");
        context.run = [options, &context] { return runLossesCommand(*options, context); };
    });
}
