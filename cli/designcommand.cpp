// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 design: one design run, its report or its JSON document, and its value file.
#include "commandcontext.h"
#include "designbatch.h"
#include "designexports.h"
#include "designfile.h"
#include "designoptions.h"
#include "designoutcome.h"
#include "exitstatus.h"
#include "filearguments.h"
#include "higherorderfile.h"
#include "inputfields.h"
#include "latin1text.h"
#include "lossoptions.h"
#include "synthesis.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <memory>

namespace {

struct DesignCommandOptions
{
    std::string design;
    DesignOptions inputs;
    bool json = false;
    std::string valueFile;
    bool noValueFile = false;
    std::string batch;
    bool csv = false; // in a batch: CSV rows
    bool report = false; // in a batch: the report lines in each record
    std::string valueFolder;
    DesignExportOptions exports; // exports.csv: outside a batch, the waveform table
    std::string designFile; // --file: the design and inputs the options start from
    std::string saveDesign; // --save-design: where the run's inputs are saved
    LossOptions losses; // of the netlist and the CSV table
};

// The design and the inputs before the options: the design file's, texts as typed in the
// window, or the main window's defaults. Throws DesignFileError.
struct StartingPoint
{
    const DesignNames *design = nullptr; // none: DESIGN is required
    DesignInputs inputs;
    LossTexts losses;
    CoilTexts coils; // the file's coils, kept in a design saved from it
};

StartingPoint startingPoint(const DesignCommandOptions &options)
{
    StartingPoint start;
    if (!options.designFile.empty()) {
        const DesignFile file = readDesignFile(options.designFile);
        start.design = &designNames(file.design);
        start.inputs.texts = file.texts;
        start.inputs.currents = file.currentUnit;
        start.losses = file.losses;
        start.coils = file.coils;
    }
    if (!options.design.empty())
        start.design = designNamed(options.design);
    return start;
}

// The outputs that go to standard output ("-") in place of the report: exports and the
// saved design file.
int standardOutputs(const DesignCommandOptions &options)
{
    return exportsToStandardOutput(options.exports)
        + (isStandardOutput(options.saveDesign) ? 1 : 0);
}

int runOne(const DesignCommandOptions &options, const StartingPoint &start, CommandContext &context)
{
    const DesignInputs inputs
        = designInputs(options.inputs.given, options.inputs.asTyped, "--", start.inputs);
    // Checked before the design runs, so that a refused loss writes nothing.
    const LossOptions losses = options.losses.over(start.losses);
    DesignExportOptions exports = options.exports;
    exports.losses = losses.inputs();
    if (exports.losses.any()) {
        // Losses the designed network cannot take are refused before the value file is
        // written: a run in memory first.
        const DesignOutcome probe
            = runDesign(*start.design, inputs, ValueFileDestination { false, {} });
        if (probe.status == DesignStatus::Ok)
            lossyNetwork(probe.design->kind, probe.state, exports.losses);
    }
    ValueFileDestination destination;
    destination.write = !options.noValueFile;
    destination.path = options.valueFile;
    DesignOutcome outcome = runDesign(*start.design, inputs, destination);

    std::ostream &out = context.streams.out;
    if (standardOutputs(options) > 0) {
        // The export or the design file is all that standard output carries.
    } else if (options.json) {
        requireDoubleRange(outcome);
        nlohmann::ordered_json document;
        addOutcomeJson(document, outcome);
        out << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    } else {
        for (const std::string &line : outcome.report)
            out << latin1ToUtf8(line) << '\n';
    }
    out.flush();
    if (outcome.faultFile) // named as an export's error is
        context.streams.err << "tav4 design: " << shown(*outcome.faultFile) << ": "
                            << latin1ToUtf8(outcome.message) << '\n';
    else if (outcome.status != DesignStatus::Ok)
        context.streams.err << latin1ToUtf8(outcome.message) << '\n';
    if (!options.saveDesign.empty()) {
        // The inputs of the run whatever its outcome; its element values when it completed.
        const DesignFile file { start.design->kind, inputs.texts, inputs.currents, losses.texts(),
                                start.coils };
        const DesignState *results = outcome.status == DesignStatus::Ok ? &outcome.state : nullptr;
        try {
            if (isStandardOutput(options.saveDesign))
                writeOutputFile(options.saveDesign, designFileText(file, results), out);
            else
                writeDesignFile(options.saveDesign, file, results);
        } catch (const DesignFileError &error) {
            context.streams.err << "tav4 design: " << shown(withFullStop(error.message())) << '\n';
            return outcome.status == DesignStatus::Ok ? exitstatus::fault
                                                      : exitStatus(outcome.status);
        }
    }
    if (outcome.status != DesignStatus::Ok)
        return exitStatus(outcome.status);
    return writeDesignExports(exports, outcome, context);
}

int runDesignCommand(const DesignCommandOptions &options, CommandContext &context)
{
    try {
        const StartingPoint start = startingPoint(options);
        if (options.batch.empty())
            return runOne(options, start, context);
        BatchOptions batch;
        batch.source = options.batch;
        batch.csv = options.csv;
        batch.report = options.report;
        if (!options.valueFolder.empty())
            batch.valueFolder = options.valueFolder;
        batch.asTyped = options.inputs.asTyped;
        batch.design = start.design;
        batch.defaults
            = designInputs(options.inputs.given, options.inputs.asTyped, "--", start.inputs);
        return runBatch(batch, context);
    } catch (const DesignInputError &error) {
        return reportInputError("tav4 design", error, context.streams.err);
    } catch (const LossError &error) {
        context.streams.err << "tav4 design: " << error.what() << '\n';
        return exitstatus::usage;
    } catch (const DesignFileError &error) {
        // A file that is not a design file of this tav4: nothing ran. A higher-order network's
        // file is read by its own subcommand.
        if (const std::optional<HigherOrderNetwork> network = options.designFile.empty()
                ? std::nullopt
                : higherOrderNetworkOfPath(options.designFile)) {
            const char *name = higherOrderFacts(*network).name;
            context.streams.err << "tav4 design: Design file \"" << shown(options.designFile)
                                << "\" holds a " << name << " design: run tav4 design " << name
                                << " --file FILE.\n";
            return exitstatus::usage;
        }
        context.streams.err << "tav4 design: " << shown(withFullStop(error.message())) << '\n';
        return exitstatus::usage;
    }
}

// The options that later steps relate to each other.
struct DesignCommandParts
{
    CLI::App *command = nullptr;
    CLI::Option *valueFile = nullptr;
    CLI::Option *noValueFile = nullptr;
    CLI::Option *saveDesign = nullptr;
    CLI::Option *batch = nullptr;
    CLI::Option *csv = nullptr;
    CLI::Option *samples = nullptr;
};

void addOutputOptions(DesignCommandParts &parts, DesignCommandOptions &options)
{
    CLI::App &command = *parts.command;
    command.add_flag("--json", options.json,
                     "print one JSON document (inputs, status, values, report, value file) "
                     "instead of the report");
    parts.valueFile = command.add_option(
        "--value-file", options.valueFile,
        "write the value file to PATH instead of the design's own file in the current folder");
    refuseEmptyName(parts.valueFile)->type_name("PATH");
    parts.noValueFile
        = command.add_flag("--no-value-file", options.noValueFile, "write no value file");
    parts.noValueFile->excludes(parts.valueFile);
}

void addDesignFileOptions(DesignCommandParts &parts, DesignCommandOptions &options)
{
    CLI::App &command = *parts.command;
    const char *const fileGroup = "Design files";
    refuseEmptyName(command.add_option(
                        "--file", options.designFile,
                        "start from the design file FILE: its design (unless DESIGN is given), its "
                        "mode, unit and input texts, read as the main window reads typed text; the "
                        "options override them"))
        ->type_name("FILE")
        ->group(fileGroup);
    parts.saveDesign
        = command
              .add_option("--save-design", options.saveDesign,
                          "save the design, mode, unit, input texts and losses of the run to the "
                          "design file FILE, with the element values when the run completed")
              ->type_name("FILE")
              ->group(fileGroup);
}

void addBatchOptions(DesignCommandParts &parts, DesignCommandOptions &options)
{
    CLI::App &command = *parts.command;
    const char *const batchGroup = "Batch (many designs in one process)";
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

void addExportOptions(DesignCommandParts &parts, DesignCommandOptions &options)
{
    CLI::App &command = *parts.command;
    DesignExportOptions &exports = options.exports;
    const char *const exportGroup = "Exports (of a completed design)";
    CLI::Option *netlist = command
                               .add_option("--netlist", exports.netlist,
                                           "write the designed network as a SPICE netlist for "
                                           "ngspice and LTspice to FILE (- for standard "
                                           "output)")
                               ->type_name("FILE")
                               ->group(exportGroup);
    command
        .add_flag("--control", exports.control,
                  "add an ngspice .control block that writes the four waveforms next to it")
        ->needs(netlist)
        ->group(exportGroup);
    parts.csv->group(exportGroup);
    parts.samples
        = command
              .add_option("--samples", exports.samples,
                          "the CSV table at N + 1 equally spaced times (default 300, as plotted)")
              ->type_name("N")
              ->check(CLI::Range(1, maxTableIntervals))
              ->needs(parts.csv)
              ->group(exportGroup);
    CLI::Option *svg = command
                           .add_option("--svg", exports.svg,
                                       "draw the plot as the waveform window does to an SVG FILE")
                           ->type_name("FILE")
                           ->group(exportGroup);
    CLI::Option *png = command
                           .add_option("--png", exports.png,
                                       "draw the plot pixel for pixel as the waveform window "
                                       "does to a PNG FILE")
                           ->type_name("FILE")
                           ->group(exportGroup);
    command
        .add_option("--size", exports.size,
                    "the picture's size in pixels (default 482x281, the drawing area's)")
        ->type_name("WxH")
        ->group(exportGroup);
    for (CLI::Option *option : { netlist, svg, png })
        option->excludes(parts.batch);
    for (CLI::Option *option : { parts.saveDesign, parts.batch, parts.csv, netlist, svg, png })
        refuseEmptyName(option);
}

// The relations CLI11 cannot state: --csv with or without FILE, the batch's refusals, --size.
// Throws a CLI11 error.
void checkCombinations(DesignCommandOptions &options, const DesignCommandParts &parts)
{
    if (options.batch.empty() && options.design.empty() && options.designFile.empty())
        throw CLI::RequiredError("DESIGN");
    DesignExportOptions &exports = options.exports;
    if (!options.batch.empty()) {
        if (options.losses.given())
            throw CLI::ValidationError("--R1, --Q1, --R2, --Q2, --rload, --streamer",
                                       "give the losses of one design's --csv or "
                                       "--netlist, not of a batch");
        if (!exports.csv.empty())
            throw CLI::ValidationError("--csv",
                                       "takes no FILE in a batch (name DESIGN "
                                       "before the options)");
        options.csv = parts.csv->count() > 0;
        if (parts.samples->count() > 0)
            throw CLI::ValidationError("--samples",
                                       "needs --csv FILE, which a batch does "
                                       "not take");
        if (options.csv && options.json)
            throw CLI::ExcludesError("--csv", "--json");
        if (!exports.size.empty())
            throw CLI::ValidationError("--size",
                                       "needs --svg or --png, which a batch "
                                       "does not take");
    } else if (parts.csv->count() > 0 && exports.csv.empty()) {
        throw CLI::ValidationError("--csv", "needs a FILE outside a batch");
    }
    // The value file too, by its own name or the design's.
    std::string valueFile = options.valueFile;
    if (!options.noValueFile && valueFile.empty() && options.batch.empty()
        && !options.design.empty())
        if (const DesignNames *design = designNamed(options.design))
            valueFile = design->valueFileName;
    refuseSharedOutputFile({ options.noValueFile ? std::string() : valueFile, exports.netlist,
                             exports.csv, exports.svg, exports.png, options.saveDesign });
    if (standardOutputs(options) > 1)
        throw CLI::ValidationError(
            "-",
            "two outputs to standard output; it takes one export or --save-design, in "
            "place of the report");
    if (standardOutputs(options) > 0 && options.json)
        throw CLI::ValidationError("--json", "cannot share standard output with an export to -");
    int width = 0;
    int height = 0;
    if (!exports.size.empty() && exports.svg.empty() && exports.png.empty())
        throw CLI::ValidationError("--size", "needs --svg or --png");
    if (!exports.size.empty() && !parsePictureSize(exports.size, width, height))
        throw CLI::ValidationError(
            "--size", "\"" + exports.size + "\" is no size WxH of 1 to 16384 pixels each");
}

} // namespace

void addDesignCommand(CLI::App &program, CommandContext &context)
{
    auto options = std::make_shared<DesignCommandOptions>();
    DesignCommandParts parts;
    parts.command = program.add_subcommand(
        "design", "Run one design and print its report, as its button in the main window does");
    addDesignArgument(*parts.command, options->design);
    options->inputs.addTo(*parts.command);
    addOutputOptions(parts, *options);
    addDesignFileOptions(parts, *options);
    addBatchOptions(parts, *options);
    addExportOptions(parts, *options);
    options->losses.addTo(*parts.command);
    parts.command->footer(
        std::string(numberTextHelp) + "\n" + lossOptionsHelp
        + " They change the\n--csv table and the --netlist only."
        + "\nLeft-out inputs take the main window's defaults; in a batch, the options "
          "give the\ndefaults of the rows and DESIGN the design of rows without "
          "one.\nAn export or --save-design to FILE - goes to standard output in place of the "
          "report:\none of them at most, and not with --json.\nExit status: 0 done, 1 a "
          "floating-point fault or a file error, 2 a usage error or an\nunusable number text "
          "(nothing ran), 3 a refused multiplier pair.");

    addHigherOrderDesignCommands(*parts.command, context);
    parts.command->callback([options, &context, parts] {
        if (!parts.command->get_subcommands().empty())
            return; // a higher-order network: its own subcommand runs
        checkCombinations(*options, parts);
        context.run = [options, &context] { return runDesignCommand(*options, context); };
    });
}
