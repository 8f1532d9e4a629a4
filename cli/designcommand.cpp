// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 design: one design run, its report or its JSON document, and its value file.
#include "commandcontext.h"
#include "designbatch.h"
#include "designoptions.h"
#include "designoutcome.h"
#include "exitstatus.h"
#include "latin1text.h"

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
    bool csv = false;
    std::string valueFolder;
};

const DesignProcedure *designNamed(const std::string &name)
{
    for (const DesignProcedure &procedure : designProcedures) {
        if (name == procedure.name)
            return &procedure;
    }
    return nullptr;
}

int runOne(const DesignCommandOptions &options, CommandContext &context)
{
    const DesignInputs inputs = options.inputs.inputs();
    ValueFileDestination destination;
    destination.write = !options.noValueFile;
    destination.path = options.valueFile;
    const DesignOutcome outcome = runDesign(*designNamed(options.design), inputs, destination);

    std::ostream &out = context.streams.out;
    if (options.json) {
        out << outcomeJson(outcome).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
            << '\n';
    } else {
        for (const std::string &line : outcome.report)
            out << latin1ToUtf8(line) << '\n';
    }
    out.flush();
    if (outcome.status != DesignStatus::Ok)
        context.streams.err << latin1ToUtf8(outcome.message) << '\n';
    return exitStatus(outcome.status);
}

int runDesignCommand(const DesignCommandOptions &options, CommandContext &context)
{
    try {
        if (options.batch.empty())
            return runOne(options, context);
        BatchOptions batch;
        batch.source = options.batch;
        batch.csv = options.csv;
        if (!options.valueFolder.empty())
            batch.valueFolder = options.valueFolder;
        batch.asTyped = options.inputs.asTyped;
        batch.design = designNamed(options.design);
        batch.defaults = options.inputs.inputs();
        return runBatch(batch, context);
    } catch (const DesignInputError &error) {
        return reportInputError("tav4 design", error, context.streams.err);
    }
}

} // namespace

void addDesignCommand(CLI::App &program, CommandContext &context)
{
    auto options = std::make_shared<DesignCommandOptions>();
    CLI::App *command = program.add_subcommand(
        "design", "Run one design and print its report, as its button in the main window does");
    std::vector<std::string> names;
    for (const DesignProcedure &procedure : designProcedures)
        names.emplace_back(procedure.name);
    command
        ->add_option("DESIGN", options->design, "lowpass, asymmetrical, symmetrical or transformer")
        ->type_name("")
        ->check(CLI::IsMember(names));
    options->inputs.addTo(*command);

    command->add_flag("--json", options->json,
                      "print one JSON document (inputs, status, values, report, value file) "
                      "instead of the report");
    CLI::Option *valueFile = command->add_option(
        "--value-file", options->valueFile,
        "write the value file to PATH instead of the design's own file in the current folder");
    valueFile->type_name("PATH");
    CLI::Option *noValueFile
        = command->add_flag("--no-value-file", options->noValueFile, "write no value file");
    noValueFile->excludes(valueFile);

    const char *const batchGroup = "Batch (many designs in one process)";
    CLI::Option *batch
        = command
              ->add_option("--batch", options->batch,
                           "run one design per row of a CSV file (- for standard input) whose "
                           "header names some of the columns design,mode,L2,C1,k,l,a,C2,v1,i1,"
                           "currents; print one JSON Lines record per row")
              ->type_name("FILE")
              ->group(batchGroup);
    batch->excludes(valueFile)->excludes(noValueFile);
    command->add_flag("--csv", options->csv, "print one CSV row per row instead")
        ->needs(batch)
        ->excludes("--json")
        ->group(batchGroup);
    command
        ->add_option("--value-files", options->valueFolder,
                     "write each row's value file into DIR as NNNN-FILE (NNNN the row number); "
                     "by default a batch writes none")
        ->type_name("DIR")
        ->needs(batch)
        ->group(batchGroup);

    command->footer(std::string(numberTextHelp)
                    + "\nLeft-out inputs take the main window's defaults; in a batch, the options "
                      "give the\ndefaults of the rows and DESIGN the design of rows without "
                      "one.\nExit status: 0 done, 1 a floating-point fault or a file error, 2 a "
                      "usage error or an\nunusable number text (nothing ran), 3 a refused "
                      "multiplier pair.");

    command->callback([options, &context] {
        if (options->batch.empty() && options->design.empty())
            throw CLI::RequiredError("DESIGN");
        context.run = [options, &context] { return runDesignCommand(*options, context); };
    });
}
