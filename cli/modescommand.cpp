// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 modes: the mode table of one design, as text, CSV or JSON.
#include "commandcontext.h"
#include "designoptions.h"
#include "exitstatus.h"
#include "faults.h"
#include "modecells.h"
#include "modecolumns.h"
#include "textcolumns.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Tabulates one design over many multiplier pairs and writes the table in one of three forms.
// addModesCommand binds the options and stores a closure in context.run; runModesCommand then
// reads the inputs, has buildModeTable compute the rows, and hands the finished table to
// modeTableCsv, tableJson or printText. The text and JSON forms both take their columns from
// modeColumns for the design's kind, so a change there reaches both.
struct ModesCommandOptions
{
    std::string design;
    DesignOptions inputs;
    int32_t maxL = modeTableDefaultLimit;
    bool csv = false;
    bool json = false;
};

// Columns as wide as their widest cell, separated by two blanks; values with an SI prefix and
// their unit, as the mode table of the window shows them.
void printText(const ModeTable &table, std::ostream &out)
{
    const std::vector<ModeColumn> columns = modeColumns(table.kind);
    std::vector<std::vector<std::string>> cells(table.rows.size() + 1);
    for (const ModeColumn column : columns)
        cells[0].push_back(modeColumnCaption(column));
    for (size_t r = 0; r < table.rows.size(); ++r) {
        for (const ModeColumn column : columns)
            cells[r + 1].push_back(modeCellText(table.rows[r], column, table.energyInL1));
    }
    std::vector<size_t> widths(columns.size());
    for (const auto &line : cells) {
        for (size_t c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], shownWidth(line[c]));
    }
    for (const auto &line : cells) {
        std::string text;
        for (size_t c = 0; c < line.size(); ++c) {
            // Numbers to the right, the fault message to the left; no trailing blanks.
            const bool left = columns[c] == ModeColumn::FaultMessage;
            // Width 0 leaves the fault message unpadded, so one long message does not widen the
            // other lines.
            text += (c ? "  " : "") + padded(line[c], left ? 0 : widths[c]);
        }
        // A row without a fault ends in an empty cell, which would leave the two separating blanks
        // at the end of the line.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out << text << '\n';
    }
}

// Besides the rows, the document repeats the design, the mode, the limit and the inputs, so that
// it can be understood without the command line that made it.
nlohmann::ordered_json tableJson(const ModeTable &table, const DesignInputs &inputs, int32_t maxL)
{
    nlohmann::ordered_json document;
    document["design"] = designNames(table.kind).name;
    document["mode"] = transferModeName(inputs.texts.transferMode);
    document["max_l"] = maxL;
    nlohmann::ordered_json given;
    for (const DesignInputField &field : designInputFields) {
        // Fields marked whole are left out of the repeated inputs; the others are given as their
        // texts, not as converted numbers.
        if (!field.whole)
            given[field.name] = inputs.texts.*field.text;
    }
    document["inputs"] = given;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const ModeRow &row : table.rows) {
        nlohmann::ordered_json record;
        // A value beyond the range of a double, JSON's numbers, is null, and the row's fault
        // says why.
        std::string fault = row.fault;
        // The fault can change while the columns are walked, so its column only gets a placeholder
        // at first. Assigning to an existing key of an ordered_json keeps its position, and the
        // message therefore still lands where the column stands.
        for (const ModeColumn column : modeColumns(table.kind)) {
            const std::string key = modeColumnKey(column);
            if (column == ModeColumn::K) {
                record[key] = row.pair.k;
            } else if (column == ModeColumn::L) {
                record[key] = row.pair.l;
            } else if (column == ModeColumn::FaultMessage) {
                record[key] = nullptr; // set below, in its place
            } else if (const std::optional<Extended> value = modeColumnValue(row, column)) {
                // The table's numbers reach further than a double. A value of 1e400, for instance,
                // becomes infinite here, is written as null and brings in the overflow message.
                const double number = double(value->value());
                record[key] = std::isfinite(number) ? nlohmann::ordered_json(number) : nullptr;
                // A fault the row already has is kept, and among several overflowing values only
                // the first sets the message.
                if (!std::isfinite(number) && fault.empty())
                    fault = withFullStop(floatFaultMessage(FloatFaultKind::Overflow));
            } else {
                record[key] = nullptr;
            }
        }
        const std::string faultKey = modeColumnKey(ModeColumn::FaultMessage);
        // A row without a fault keeps the null, and a design whose columns have no fault column
        // gets no extra key.
        if (record.contains(faultKey) && !fault.empty())
            record[faultKey] = fault;
        rows.push_back(record);
    }
    document["rows"] = rows;
    return document;
}

// Only the reading of the inputs can end in a usage error here. A pair whose design faults stays
// in the table as a row with its message, so the command still returns ok.
int runModesCommand(const ModesCommandOptions &options, CommandContext &context)
{
    DesignInputs inputs;
    try {
        inputs = options.inputs.inputs();
    } catch (const DesignInputError &error) {
        return reportInputError("tav4 modes", error, context.streams.err);
    }
    // The result of designNamed is dereferenced directly; this relies on DESIGN being a required
    // argument.
    const ModeTable table
        = buildModeTable(designNamed(options.design)->kind, inputs.texts, options.maxL);
    std::ostream &out = context.streams.out;
    if (options.csv)
        out << modeTableCsv(table);
    else if (options.json)
        out << tableJson(table, inputs, options.maxL).dump(2) << '\n';
    else
        printText(table, out);
    return exitstatus::ok;
}

} // namespace

void addModesCommand(CLI::App &program, CommandContext &context)
{
    // Held by a shared pointer because CLI11 writes into these fields after this function has
    // returned, and the closure in context.run reads them later still.
    auto options = std::make_shared<ModesCommandOptions>();
    CLI::App *command = program.add_subcommand(
        "modes", "Run a design for every multiplier pair of the transfer mode and tabulate them");
    addDesignArgument(*command, options->design)->required();
    options->inputs.addTo(*command);
    // The lower bound is 2 because a pair needs 1 <= k < l, so the smallest one is k = 1, l = 2.
    // CLI11 refuses values outside the range while parsing, before a table is built.
    command
        ->add_option("--max-l", options->maxL,
                     "the largest upper multiplier l (default 21, at most 200)")
        ->type_name("N")
        ->check(CLI::Range(2, int(modeTableLargestLimit)));
    CLI::Option *csv = command->add_flag("--csv", options->csv, "print the table as CSV");
    // The two forms exclude each other, so the order of the tests in runModesCommand never has to
    // decide between them.
    command->add_flag("--json", options->json, "print the table as one JSON document")
        ->excludes(csv);
    command->footer(std::string(numberTextHelp)
                    + "\nThe rows are the pairs 1 <= k < l <= N that the mode accepts, the "
                      "multipliers of the\ndesign inputs being ignored; a pair whose design "
                      "faults is listed with its fault.\nThe text shows values with an SI "
                      "prefix and their unit (360.000 pF); --csv and --json\ngive them in SI "
                      "units with every digit: F, H, Hz, s, V, A; the gain in V/V (energy in\n"
                      "C1) or V/A (in L1).");
    // Parsing only records what to run. The table is computed when the caller invokes context.run,
    // and context must still exist then, as it is captured by reference.
    command->callback([options, &context] {
        context.run = [options, &context] { return runModesCommand(*options, context); };
    });
}
