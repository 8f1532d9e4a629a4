// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 design and tav4 design magnifier|ladder6|ladder8: one design run of any network, its
// report or its JSON document, its value file, its exports and its design file.
#include "atomicfile.h"
#include "commandcontext.h"
#include "designbatch.h"
#include "designexports.h"
#include "designfile.h"
#include "designoutcome.h"
#include "exitstatus.h"
#include "filearguments.h"
#include "guardedrun.h"
#include "higherorderdocument.h"
#include "higherorderlosses.h"
#include "higherorderreport.h"
#include "inputfields.h"
#include "latin1text.h"
#include "networklossreport.h"
#include "networkoptions.h"
#include "subcommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <memory>

namespace {

// Builds the design command with its higher-order subcommands, and runs a single design or a
// batch. The parse callback checks the option combinations and leaves a closure in context.run;
// runDesignCommand then takes the batch, the higher-order or the fourth-order path. Both
// single-design paths keep the same order: compute, write the value file, print to standard
// output, save the design file, and last, for a completed design only, write the exports. One
// options struct, shared by the parser that fills it and the closures that read it, carries
// everything between the two phases.
struct DesignCommandOptions
{
    NetworkOptions network;
    bool json = false;
    std::string valueFile;
    bool noValueFile = false;
    // Whether this is empty tells a single design from a batch, both in checkCombinations() and in
    // runDesignCommand().
    std::string batch;
    // Not bound to an option: checkCombinations() sets it when --csv was given in a batch. The
    // option itself writes to exports.csv.
    bool csv = false; // in a batch: CSV rows
    bool report = false; // in a batch: the report lines in each record
    std::string valueFolder;
    DesignExportOptions exports; // exports.csv: outside a batch, the waveform table
    std::string saveDesign; // --save-design: where the run's inputs are saved
};

// The outputs that go to standard output ("-") in place of the report: exports and the
// saved design file.
int standardOutputs(const DesignCommandOptions &options)
{
    return exportsToStandardOutput(options.exports)
        + (isStandardOutput(options.saveDesign) ? 1 : 0);
}

// Saves the inputs of the run whatever its outcome, with the element values when it
// completed. Returns false (the error reported) when the file cannot be written.
bool saveDesign(const DesignCommandOptions &options, const DesignDescription &description,
                const std::vector<ValueFileEntry> *results, CommandContext &context)
{
    // No name counts as success, so the callers need not ask whether the option was given.
    if (options.saveDesign.empty())
        return true;
    // Only DesignFileError is reported here; other exceptions pass on to guardedRun in
    // runDesignCommand().
    try {
        if (isStandardOutput(options.saveDesign))
            writeOutputFile(options.saveDesign, designFileText(description, results),
                            context.streams.out);
        else
            writeDesignFile(options.saveDesign, description, results);
    } catch (const DesignFileError &error) {
        context.streams.err << "tav4 design: " << shown(withFullStop(error.message())) << '\n';
        return false;
    }
    return true;
}

// The last step for both kinds of network. The losses are added here, so they come after the
// members the caller put in, as an ordered document keeps the order of insertion.
void printDocument(nlohmann::ordered_json &document, const DesignDescription &description,
                   std::ostream &out)
{
    if (description.losses.any())
        document["losses"] = lossTextsJson(description.losses);
    // With the replace handler, a byte that is not valid UTF-8, in a file name for instance,
    // becomes U+FFFD; the default handler would make dump() throw.
    out << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

int runFourthOrder(const DesignCommandOptions &options, const DesignDescription &description,
                   const NetworkLossInputs &losses, CommandContext &context)
{
    // The dereference relies on runDesignCommand() having sent the higher-order networks
    // elsewhere.
    const DesignNames &procedure = designNames(*fourthOrderDesign(description.network));
    DesignInputs inputs;
    inputs.texts = description.texts;
    inputs.currents = description.currentUnit;
    if (losses.any()) {
        // Losses the designed network cannot take are refused before the value file is
        // written: a run in memory first.
        const DesignOutcome probe
            = runDesign(procedure, inputs, ValueFileDestination { false, {} });
        // Called only for the exception it may throw; the lossy network itself is dropped. A probe
        // that did not complete is passed over, because the real run below meets the same inputs
        // and reports the outcome.
        if (probe.status == DesignStatus::Ok)
            lossyNetwork(procedure.kind, probe.state, fourthOrderLossInputs(losses));
    }
    ValueFileDestination destination;
    // With no path given the destination path stays empty, and the file is still written unless
    // --no-value-file was given. The higher-order run does the opposite and writes only to a named
    // path.
    destination.write = !options.noValueFile;
    destination.path = options.valueFile;
    DesignOutcome outcome = runDesign(procedure, inputs, destination);

    std::ostream &out = context.streams.out;
    if (standardOutputs(options) > 0) {
        // The export or the design file is all that standard output carries.
    } else if (options.json) {
        // Checked before any of the document is printed. The text report does not need it, as its
        // lines come ready-made from the outcome.
        requireDoubleRange(outcome);
        nlohmann::ordered_json document;
        addOutcomeJson(document, outcome);
        printDocument(document, description, out);
    } else {
        // The report lines are Latin-1 inside the program and are converted to UTF-8 on the way
        // out, as the message below is.
        for (const std::string &line : outcome.report)
            out << latin1ToUtf8(line) << '\n';
    }
    // Flushed first so that the report stands before the message when both streams go to one
    // terminal.
    out.flush();
    if (outcome.faultFile) // named as an export's error is
        context.streams.err << "tav4 design: " << shown(*outcome.faultFile) << ": "
                            << latin1ToUtf8(outcome.message) << '\n';
    else if (outcome.status != DesignStatus::Ok)
        context.streams.err << latin1ToUtf8(outcome.message) << '\n';
    const bool completed = outcome.status == DesignStatus::Ok;
    const std::vector<ValueFileEntry> results = valueFileEntries(outcome.state);
    // A failed save turns a completed run into a file error, but a run that was refused or faulted
    // keeps its own status: a refused design whose design file also cannot be written still exits
    // as refused. Without completion a null pointer is passed, so that only the inputs are saved.
    if (!saveDesign(options, description, completed ? &results : nullptr, context))
        return completed ? exitstatus::fault : exitStatus(outcome.status);
    if (!completed)
        return exitStatus(outcome.status);
    const DesignedNetwork network { description, outcome.state, outcome.report, std::nullopt };
    return writeDesignExports(options.exports, network, losses, context);
}

// The two optionals record how far the run came. Inputs without a design mean that the values were
// read but the design was refused or faulted, and the JSON document is given both so that it can
// show this.
int runHigherOrder(const DesignCommandOptions &options, const DesignDescription &description,
                   const NetworkLossInputs &losses, CommandContext &context)
{
    const HigherOrderNetwork network = *higherOrderNetwork(description.network);
    std::optional<HigherOrderInputs> inputs;
    std::optional<HigherOrderDesign> design;
    std::string status = "ok";
    std::string message;
    int exit = exitstatus::ok;
    // Refusals and faults are turned into a status, a message and an exit code instead of leaving
    // the function, because the JSON document and the saved design file are still produced for
    // them.
    try {
        inputs = higherOrderInputs(network, description.higherOrder);
        design = designHigherOrder(*inputs);
        // Losses the network cannot take are refused before anything is written.
        if (losses.any())
            higherOrderLossyNetwork(*design, losses);
    } catch (const HigherOrderRefusal &refusal) {
        status = "refused";
        message = withFullStop(refusal.what());
        exit = exitstatus::refused;
    } catch (const LossError &) {
        // Handlers are tried in order, so this one stands before the one for Fault. A loss error
        // thus leaves the function before the value file, the document or the design file is
        // written, as it does in the fourth-order run.
        throw;
    } catch (const Fault &fault) {
        status = "fault";
        message = withFullStop(fault.message());
        exit = exitstatus::fault;
    }
    const std::vector<ValueFileEntry> results
        = design ? higherOrderValueEntries(*design) : std::vector<ValueFileEntry> {};
    std::optional<std::string> valueFile;
    // Written before the document is built, so that valueFile is set, and the document names the
    // file, only once the write has succeeded.
    if (design && !options.valueFile.empty() && !options.noValueFile) {
        try {
            std::string text;
            // The lines are joined as they stand, with nothing added between them.
            for (const std::string &line : valueFileLines(results))
                text += line;
            writeFileAtomically(options.valueFile, text);
            valueFile = options.valueFile;
        } catch (const Fault &fault) {
            context.streams.err << "tav4 design: " << shown(options.valueFile) << ": "
                                << withFullStop(fault.message()) << '\n';
            // Ends the run at once: no report is printed, and neither the design file nor the
            // exports are written.
            return exitstatus::fault;
        }
    }
    std::ostream &out = context.streams.out;
    if (standardOutputs(options) > 0) {
        // The export or the design file is all that standard output carries.
    } else if (options.json) {
        // Made for a refused or faulted design too, with a null design. In text mode such a run
        // prints nothing to standard output and leaves only the message on the error stream.
        nlohmann::ordered_json document = higherOrderDocument(
            description, inputs, design ? &*design : nullptr, status, message, valueFile);
        printDocument(document, description, out);
    } else if (design) {
        for (const std::string &line : higherOrderReport(*design))
            out << line << '\n';
    }
    out.flush();
    if (!design)
        context.streams.err << "tav4 design: " << message << '\n';
    // Same rule as in the fourth-order run: a failed save counts as a file error only if the
    // design completed, otherwise the earlier exit code stands.
    if (!saveDesign(options, description, design ? &results : nullptr, context))
        return design ? exitstatus::fault : exit;
    if (!design)
        return exit;
    // The state and the report belong to the fourth-order networks and stay empty here; the
    // exports get the design itself instead.
    const DesignedNetwork designed { description, {}, {}, design };
    return writeDesignExports(options.exports, designed, losses, context);
}

// Gathers the defaults of the rows in layers: the design file first, the command line over it, and
// each row's own cells over both. With k in the file, --k on the command line and a k cell in a
// row, the cell is used; an empty cell leaves the value of --k.
int runBatchCommand(const DesignCommandOptions &options, CommandContext &context)
{
    BatchOptions batch;
    batch.source = options.batch;
    batch.csv = options.csv;
    batch.report = options.report;
    // Left unset when no folder was named, which is how runBatch knows to write no value files.
    if (!options.valueFolder.empty())
        batch.valueFolder = options.valueFolder;
    const NetworkOptions &network = options.network;
    batch.asTyped = network.inputs.asTyped;
    DesignInputs start;
    if (!network.designFile.empty()) {
        const DesignFile file = readDesignFile(network.designFile);
        const std::optional<DesignKind> kind = fourthOrderDesign(file.network);
        // Refused before the source is opened, so no row has been run or printed by then.
        if (!kind)
            throw DesignFileError("Design file \"" + network.designFile + "\" holds a "
                                  + networkName(file.network)
                                  + " design; a batch runs the 4th-order designs");
        batch.design = &designNames(*kind);
        start.texts = file.texts;
        start.currents = file.currentUnit;
    }
    // Comes after the design file so that a DESIGN on the command line replaces the file's. If
    // neither names one, the pointer stays null and a row without a design gets an invalid record.
    if (!network.design.empty())
        batch.design = designNamed(network.design);
    // Also reads the option texts once before the batch starts, so that an unusable one ends the
    // command here and not in every row.
    batch.defaults = designInputs(network.inputs.given, network.inputs.asTyped, "--", start);
    return runBatch(batch, context);
}

int runDesignCommand(const DesignCommandOptions &options, CommandContext &context)
{
    return guardedRun("tav4 design", context.streams.err, [&] {
        // The batch is taken first because it has no single description: its designs come from the
        // rows.
        if (!options.batch.empty())
            return runBatchCommand(options, context);
        const DesignDescription description = options.network.description("tav4 design");
        // Checked before the design runs, so that a refused loss writes nothing.
        const NetworkLossInputs losses = lossInputsOf(description);
        if (higherOrderNetwork(description.network))
            return runHigherOrder(options, description, losses, context);
        return runFourthOrder(options, description, losses, context);
    });
}

// The options that later steps relate to each other.
struct DesignCommandParts
{
    // Kept so that the parse callback can ask which subcommand was given.
    CLI::App *command = nullptr;
    CLI::Option *valueFile = nullptr;
    CLI::Option *noValueFile = nullptr;
    CLI::Option *saveDesign = nullptr;
    // Null in the higher-order commands, which have no batch. checkCombinations() therefore uses
    // csv and the exports but never this pointer.
    CLI::Option *batch = nullptr;
    CLI::Option *csv = nullptr;
    ExportParts exports;
};

// fourthOrder changes only the help texts here. The behaviour they describe, a value file by
// default or only on request, lies in runFourthOrder() and runHigherOrder().
void addOutputOptions(DesignCommandParts &parts, DesignCommandOptions &options, bool fourthOrder)
{
    CLI::App &command = *parts.command;
    command.add_flag("--json", options.json,
                     "print one JSON document (inputs, status, values, report, value file) "
                     "instead of the report");
    parts.valueFile = command.add_option(
        "--value-file", options.valueFile,
        fourthOrder ? "write the value file to PATH instead of the design's own file in the "
                      "current folder"
                    : "write the element values as a value file to PATH (this network writes "
                      "none unless asked)");
    refuseEmptyName(parts.valueFile)->type_name("PATH");
    parts.noValueFile
        = command.add_flag("--no-value-file", options.noValueFile,
                           fourthOrder ? "write no value file"
                                       : "write no value file (this network writes none "
                                         "unless --value-file asks for one)");
    parts.noValueFile->excludes(parts.valueFile);
}

void addDesignFileOptions(DesignCommandParts &parts, DesignCommandOptions &options,
                          bool fourthOrder)
{
    CLI::App &command = *parts.command;
    options.network.addFileOption(
        command,
        fourthOrder ? "start from the design file FILE: its design (unless DESIGN is given), its "
                      "mode, unit and input texts, read as the main window reads typed text; the "
                      "options override them"
                    : "start from the design file FILE: its mode, unit, input texts and losses, "
                      "read as the main window reads typed text; the options override them");
    parts.saveDesign
        = command
              .add_option("--save-design", options.saveDesign,
                          "save the design, mode, unit, input texts and losses of the run to the "
                          "design file FILE, with the element values when the run completed")
              ->type_name("FILE")
              ->group("Design files");
    refuseEmptyName(parts.saveDesign);
}

void addBatchOptions(DesignCommandParts &parts, DesignCommandOptions &options)
{
    CLI::App &command = *parts.command;
    const char *const batchGroup = "Batch (many designs in one process)";
    // Built from the table of input fields, so that the help names a new field without a change
    // here.
    std::string columns = "design,mode";
    for (const InputField *field : inputFieldsOnScreen)
        columns += std::string(",") + field->name;
    parts.batch
        = command
              .add_option("--batch", options.batch,
                          "run one design per row of a CSV file (- for standard input) whose "
                          "header names some of the columns "
                              + columns + ",currents; print one JSON Lines record per row")
              ->type_name("FILE")
              ->group(batchGroup);
    refuseEmptyName(parts.batch);
    // These three each name or suppress one file for one design, while a batch has many. Its value
    // files go through --value-files instead.
    parts.batch->excludes(parts.valueFile)->excludes(parts.noValueFile)->excludes(parts.saveDesign);
    // --csv FILE writes the waveform table of one design; a bare --csv in a batch prints
    // CSV rows. It is listed with the exports.
    parts.csv = command
                    .add_option("--csv", options.exports.csv,
                                "write the waveforms as a CSV table to FILE (t, v1, i1, v2, i2 in "
                                "seconds, volts and amperes; - for standard output); in a batch, "
                                "without FILE: print one CSV row per row instead")
                    ->type_name("[FILE]")
                    ->expected(0, 1);
    // Must come after --csv has been added: excludes() with a name looks the option up at once and
    // fails if it does not exist yet.
    command
        .add_flag("--report", options.report,
                  "give each JSON Lines record the report lines too, as --json does")
        ->needs(parts.batch)
        ->excludes("--csv")
        ->group(batchGroup);
    refuseEmptyName(command.add_option(
                        "--value-files", options.valueFolder,
                        "write each row's value file into DIR as NNNN-FILE (NNNN the row number); "
                        "by default a batch writes none"))
        ->type_name("DIR")
        ->needs(parts.batch)
        ->group(batchGroup);
}

// The relations CLI11 cannot state: --csv with or without FILE, the batch's refusals, the
// exports. Throws a CLI11 error.
void checkCombinations(DesignCommandOptions &options, const DesignCommandParts &parts)
{
    // In a batch the design may come from each row, so its absence is not an error at this point.
    if (options.batch.empty())
        options.network.requireDesign();
    DesignExportOptions &exports = options.exports;
    if (!options.batch.empty()) {
        if (options.network.losses.given())
            throw CLI::ValidationError("--R1, --Q1, --R2, --Q2, --rload, --streamer",
                                       "give the losses of one design's --csv or "
                                       "--netlist, not of a batch");
        // The optional FILE takes the next word on the line, so in "--csv lowpass" the design name
        // ends up as the file. Hence the hint to put DESIGN first.
        if (!exports.csv.empty())
            throw CLI::ValidationError("--csv",
                                       "takes no FILE in a batch (name DESIGN "
                                       "before the options)");
        // Only a bare --csv gets this far, as a FILE has been refused above. The count is what
        // shows that the option was given, since its text is empty either way.
        options.csv = parts.csv->count() > 0;
        if (parts.exports.samples->count() > 0)
            throw CLI::ValidationError("--samples",
                                       "needs --csv FILE, which a batch does "
                                       "not take");
        // Stated here and not with excludes(), because outside a batch --csv FILE and --json may
        // stand together.
        if (options.csv && options.json)
            throw CLI::ExcludesError("--csv", "--json");
        if (!exports.size.empty())
            throw CLI::ValidationError("--size",
                                       "needs --svg or --png, which a batch "
                                       "does not take");
    } else if (parts.csv->count() > 0 && exports.csv.empty()) {
        throw CLI::ValidationError("--csv", "needs a FILE outside a batch");
    }
    // Two outputs to one file: the value file too, by its own name or the design's.
    std::string valueFile = options.valueFile;
    // Without --value-file a fourth-order run writes to the design's own file name, so that name
    // has to be compared too. A higher-order network is left out because it writes no value file
    // unasked, and a batch because it has its own folder.
    if (!options.noValueFile && valueFile.empty() && options.batch.empty()
        && !options.network.network && !options.network.design.empty())
        if (const DesignNames *design = designNamed(options.network.design))
            valueFile = design->valueFileName;
    // Outputs that were not asked for enter as empty strings.
    refuseSharedOutputFile({ options.noValueFile ? std::string() : valueFile, exports.netlist,
                             exports.csv, exports.svg, exports.png, options.saveDesign });
    // A design file sent to standard output is counted along with the exports, because only one of
    // them may take the place of the report.
    checkExportOptions(exports, isStandardOutput(options.saveDesign) ? 1 : 0, options.json);
}

// The options every design command takes, for the 4th-order command (with the batch) and for
// each higher-order network's.
std::shared_ptr<DesignCommandOptions> addDesignOptions(DesignCommandParts &parts,
                                                       std::optional<HigherOrderNetwork> network)
{
    // Shared for the same reason as in any command built here: CLI11 writes into the struct after
    // this function returns, and the closures read it later still.
    auto options = std::make_shared<DesignCommandOptions>();
    // Set only for a higher-order network; checkCombinations() reads it to tell the two kinds of
    // command apart.
    options->network.network = network;
    const bool fourthOrder = !network;
    options->network.addTo(*parts.command, false);
    addOutputOptions(parts, *options, fourthOrder);
    addDesignFileOptions(parts, *options, fourthOrder);
    if (fourthOrder) {
        addBatchOptions(parts, *options);
    } else {
        parts.csv = parts.command->add_option(
            "--csv", options->exports.csv,
            "write the waveforms as a CSV table to FILE (t, the node voltages and the coil "
            "currents in seconds, volts and amperes; - for standard output)");
        parts.csv->type_name("FILE");
    }
    // Has to follow both branches above, since it is handed the --csv option that either of them
    // creates.
    parts.exports = addExportOptions(*parts.command, options->exports, parts.csv, fourthOrder);
    if (fourthOrder) {
        // --csv is not in this list because it has its own meaning in a batch. --samples and
        // --size are checked in checkCombinations().
        for (CLI::Option *option : { parts.exports.netlist, parts.exports.svg, parts.exports.png })
            option->excludes(parts.batch);
    }
    // The fourth-order design is not known until the command line is parsed, so one kind stands
    // for all of them when the loss options are added.
    options->network.losses.addTo(*parts.command,
                                  network ? networkKind(*network) : NetworkKind::LowPass);
    return options;
}

const char *const designExitHelp
    = "Exit status: 0 done, 1 a floating-point fault or a file error, 2 a usage error or an\n"
      "unusable number text (nothing ran), 3 a refused multiplier pair.";

// The magnifier has its own list of given values; a ladder is given C1 and its output coil, whose
// number is appended to the L.
std::string higherOrderDesignSummary(HigherOrderNetwork network)
{
    const std::string given = network == HigherOrderNetwork::Magnifier
        ? "C1, L3 and C3"
        : "C1 and L" + std::to_string(outputCoilNumber(network));
    return "Design " + inSentence(higherOrderFacts(network)) + " for complete transfer from "
        + given;
}

void buildHigherOrderDesignCommand(CLI::App &command, CommandContext &context,
                                   HigherOrderNetwork network)
{
    DesignCommandParts parts;
    parts.command = &command;
    const std::shared_ptr<DesignCommandOptions> options = addDesignOptions(parts, network);
    command.footer(
        std::string(numberTextHelp) + "\n" + higherOrderRuleHelp + "\n" + higherOrderLossOptionsHelp
        + " The losses change the\n--csv table and the --netlist, not the report or the picture."
        + "\nThe network writes no value file unless --value-file PATH asks for one."
        + "\nExit status: 0 done, 1 a floating-point fault or a file error, 2 a "
          "usage error or an\nunusable number text, 3 refused multipliers or "
          "values (the reason on standard error).");
    // The parts are captured by value because the local struct ends with this function; the
    // options it points to belong to the command. An error thrown by the check ends parsing before
    // context.run is set, so nothing runs.
    command.callback([options, &context, parts] {
        checkCombinations(*options, parts);
        context.run = [options, &context] { return runDesignCommand(*options, context); };
    });
}

void buildDesignCommand(CLI::App &command, CommandContext &context)
{
    DesignCommandParts parts;
    parts.command = &command;
    const std::shared_ptr<DesignCommandOptions> options = addDesignOptions(parts, std::nullopt);
    command.footer(
        std::string(numberTextHelp) + "\n" + lossOptionsHelp
        + " They change the\n--csv table and the --netlist only."
        + "\nLeft-out inputs take the main window's defaults; in a batch, the options "
          "give the\ndefaults of the rows and DESIGN the design of rows without "
          "one.\nAn export or --save-design to FILE - goes to standard output in place of the "
          "report:\none of them at most, and not with --json.\n"
        + designExitHelp);

    // The network is copied into the closure, so the builder does not depend on the loop's
    // reference.
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks)
        addSubcommand(command, context, facts.name, higherOrderDesignSummary(facts.network),
                      [network = facts.network](CLI::App &sub, CommandContext &c) {
                          buildHigherOrderDesignCommand(sub, c, network);
                      });
    command.callback([options, &context, parts] {
        // CLI11 calls the parent's callback after the subcommand's own. Without this return, the
        // check would demand a DESIGN that the subcommand already implies, and context.run would
        // be replaced by a run with the parent's options.
        if (!parts.command->get_subcommands().empty())
            return; // a higher-order network: its own subcommand runs
        checkCombinations(*options, parts);
        context.run = [options, &context] { return runDesignCommand(*options, context); };
    });
}

} // namespace

void addDesignCommand(CLI::App &program, CommandContext &context)
{
    addSubcommand(program, context, "design",
                  "Run one design and print its report, as its button in the main window does",
                  buildDesignCommand);
}
