// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 modes: the mode table of one design, as text, CSV or JSON.
#include "commandcontext.h"
#include "designoptions.h"
#include "engineering.h"
#include "exitstatus.h"
#include "faults.h"
#include "guardedrun.h"
#include "higherordermodes.h"
#include "modecells.h"
#include "modecolumns.h"
#include "networkoptions.h"
#include "numbertext.h"
#include "subcommand.h"
#include "textcolumns.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

struct ModesCommandOptions
{
    NetworkOptions network;
    int32_t maxL = modeTableDefaultLimit; // of a higher-order network: the largest multiplier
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
            text += (c ? "  " : "") + padded(line[c], left ? 0 : widths[c]);
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out << text << '\n';
    }
}

nlohmann::ordered_json tableJson(const ModeTable &table, const DesignInputs &inputs, int32_t maxL)
{
    nlohmann::ordered_json document;
    document["design"] = designNames(table.kind).name;
    document["mode"] = transferModeName(inputs.texts.transferMode);
    document["max_l"] = maxL;
    nlohmann::ordered_json given;
    for (const InputField &field : inputFields) {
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
        for (const ModeColumn column : modeColumns(table.kind)) {
            const std::string key = modeColumnKey(column);
            if (column == ModeColumn::K) {
                record[key] = row.pair.k;
            } else if (column == ModeColumn::L) {
                record[key] = row.pair.l;
            } else if (column == ModeColumn::FaultMessage) {
                record[key] = nullptr; // set below, in its place
            } else if (const std::optional<Extended> value = modeColumnValue(row, column)) {
                const double number = double(value->value());
                record[key] = std::isfinite(number) ? nlohmann::ordered_json(number) : nullptr;
                if (!std::isfinite(number) && fault.empty())
                    fault = withFullStop(floatFaultMessage(FloatFaultKind::Overflow));
            } else {
                record[key] = nullptr;
            }
        }
        const std::string faultKey = modeColumnKey(ModeColumn::FaultMessage);
        if (record.contains(faultKey) && !fault.empty())
            record[faultKey] = fault;
        rows.push_back(record);
    }
    document["rows"] = rows;
    return document;
}

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string modeCsvField(const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// One row's cells after the multipliers: the gain, T, f1 and the elements (k12 last), as text
// with an SI prefix and unit, or for CSV in SI units with every digit.
std::vector<std::string> modeCells(const HigherOrderDesign &d, bool csv)
{
    const bool fromL1 = d.inputs.mode == TransferMode::EnergyInL1;
    const Extended gain = fromL1 ? d.transresistanceGain : d.voltageGain;
    std::vector<std::string> cells;
    if (csv) {
        for (const Extended x : { gain, d.transferTime, d.frequencies[0] })
            cells.push_back(exactNumberText(x));
        for (const HigherOrderElement &e : d.elements)
            cells.push_back(exactNumberText(e.value));
        return cells;
    }
    char plain[32];
    std::snprintf(plain, sizeof plain, "%.6Lg", gain.value());
    cells.push_back(fromL1 ? EngineeringStr(double(gain.value()), "V/A", 6) : plain);
    cells.push_back(EngineeringStr(double(d.transferTime.value()), "s", 6));
    cells.push_back(EngineeringStr(double(d.frequencies[0].value()), "Hz", 6));
    for (const HigherOrderElement &e : d.elements) {
        if (e.unit) {
            cells.push_back(EngineeringStr(double(e.value.value()), std::string(1, e.unit), 6));
        } else {
            std::snprintf(plain, sizeof plain, "%.6Lf", e.value.value());
            cells.push_back(plain);
        }
    }
    return cells;
}

// Columns: the multipliers, the gain, T, f1, the elements (k12 last of the magnifier's) and
// the refusal of a set whose design has none. Text: columns as wide as their widest cell,
// values with an SI prefix and their unit; CSV: SI units, the unit in the caption. The rows
// come one at a time: CSV writes each as it comes, text keeps only its cells.
void printHigherOrderTable(const HigherOrderInputs &in, int32_t largest, bool csv,
                           std::ostream &out)
{
    const int count = higherOrderFacts(in.network).nodes;
    const bool fromL1 = in.mode == TransferMode::EnergyInL1;
    std::vector<std::string> titles(multiplierNames.begin(), multiplierNames.begin() + count);
    if (csv) {
        for (const char *title : { fromL1 ? "gain (V/A)" : "gain (V/V)", "T (s)", "f1 (Hz)" })
            titles.emplace_back(title);
    } else {
        for (const char *title : { "gain", "T", "f1" })
            titles.emplace_back(title);
    }
    const HigherOrderDesign sample = designHigherOrder(defaultHigherOrderInputs(in.network));
    for (const HigherOrderElement &e : sample.elements)
        titles.push_back(csv && e.unit ? e.name + " (" + e.unit + ")" : e.name);
    titles.emplace_back("refusal");
    const auto csvLine = [&out](const std::vector<std::string> &line) {
        std::string text;
        for (size_t c = 0; c < line.size(); ++c)
            text += (c ? "," : "") + modeCsvField(line[c]);
        out << text << "\r\n";
    };
    // Each line of the text table as its cells, NUL between them, until the widths are known.
    std::vector<std::string> packed;
    std::vector<size_t> widths(titles.size());
    const auto keepLine = [&](const std::vector<std::string> &line) {
        std::string cells;
        for (size_t c = 0; c < line.size(); ++c) {
            widths[c] = std::max(widths[c], shownWidth(line[c]));
            cells += (c ? std::string(1, '\0') : std::string()) + line[c];
        }
        packed.push_back(std::move(cells));
    };
    if (csv)
        csvLine(titles);
    else
        keepLine(titles);
    visitHigherOrderModeTable(in, largest, [&](const HigherOrderModeRow &row) {
        std::vector<std::string> line;
        for (const int32_t m : row.multipliers)
            line.push_back(std::to_string(m));
        if (row.design) {
            for (std::string &cell : modeCells(*row.design, csv))
                line.push_back(std::move(cell));
            line.emplace_back();
        } else {
            line.resize(titles.size() - 1);
            line.push_back(row.refusal);
        }
        if (csv)
            csvLine(line);
        else
            keepLine(line);
    });
    for (const std::string &cells : packed) {
        std::vector<std::string> line;
        for (size_t start = 0;;) {
            const size_t end = cells.find('\0', start);
            line.push_back(cells.substr(start, end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        std::string text;
        for (size_t c = 0; c + 1 < line.size(); ++c)
            text += (c ? "  " : "") + padded(line[c], widths[c]);
        text += "  " + line.back();
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out << text << '\n';
    }
}

// The table as one JSON document, as dump(2) writes it, each row written as it comes.
void printHigherOrderTableJson(const HigherOrderInputs &in, int32_t largest, std::ostream &out)
{
    nlohmann::ordered_json head;
    head["design"] = higherOrderFacts(in.network).name;
    head["max_m"] = largest;
    std::string text = head.dump(2);
    text.erase(text.size() - 2); // "\n}"
    out << text << ",\n  \"rows\": [";
    bool first = true;
    visitHigherOrderModeTable(in, largest, [&](const HigherOrderModeRow &row) {
        nlohmann::ordered_json record;
        record["multipliers"] = row.multipliers;
        if (row.design) {
            nlohmann::ordered_json values;
            for (const HigherOrderElement &e : row.design->elements)
                values[e.name] = double(e.value.value());
            record["values"] = values;
            if (in.mode == TransferMode::EnergyInL1)
                record["transresistanceGain"] = double(row.design->transresistanceGain.value());
            else
                record["voltageGain"] = double(row.design->voltageGain.value());
            record["transferTime"] = double(row.design->transferTime.value());
        } else {
            record["refusal"] = row.refusal;
        }
        std::string lines = record.dump(2);
        for (size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 1))
            lines.insert(at + 1, "    ");
        out << (first ? "\n    " : ",\n    ") << lines;
        first = false;
    });
    out << (first ? "]\n}\n" : "\n  ]\n}\n");
}

int runModes(const ModesCommandOptions &options, CommandContext &context)
{
    const DesignDescription description = options.network.description("tav4 modes");
    std::ostream &out = context.streams.out;
    if (const std::optional<HigherOrderNetwork> network = higherOrderNetwork(description.network)) {
        const HigherOrderInputs in = higherOrderInputs(*network, description.higherOrder);
        if (options.json)
            printHigherOrderTableJson(in, options.maxL, out);
        else
            printHigherOrderTable(in, options.maxL, options.csv, out);
        return exitstatus::ok;
    }
    DesignInputs inputs;
    inputs.texts = description.texts;
    inputs.currents = description.currentUnit;
    const ModeTable table
        = buildModeTable(*fourthOrderDesign(description.network), inputs.texts, options.maxL);
    if (options.csv)
        out << modeTableCsv(table);
    else if (options.json)
        out << tableJson(table, inputs, options.maxL).dump(2) << '\n';
    else
        printText(table, out);
    return exitstatus::ok;
}

// The table options: --max-l (of a higher-order network also --max-m, its largest
// multiplier), --csv and --json.
std::shared_ptr<ModesCommandOptions> addModesOptions(CLI::App &command,
                                                     std::optional<HigherOrderNetwork> network)
{
    auto options = std::make_shared<ModesCommandOptions>();
    options->network.network = network;
    options->network.addTo(command, false);
    if (network) {
        options->maxL = higherOrderModesDefaultLimit;
        command
            .add_option("--max-l,--max-m", options->maxL,
                        "the largest multiplier (default 15, at most "
                            + std::to_string(higherOrderModesLargestLimit) + ")")
            ->type_name("N")
            ->check(CLI::Range(2, int(higherOrderModesLargestLimit)));
    } else {
        command
            .add_option("--max-l", options->maxL,
                        "the largest upper multiplier l (default 21, at most 200)")
            ->type_name("N")
            ->check(CLI::Range(2, int(modeTableLargestLimit)));
    }
    options->network.addFileOption(command,
                                   "start from the design file FILE: its design, mode and input "
                                   "texts; the options override them");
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
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks)
        addSubcommand(command, context, facts.name,
                      "Tabulate " + inSentence(facts) + " at every allowed set of multipliers",
                      [network = facts.network](CLI::App &sub, CommandContext &c) {
                          buildHigherOrderModesCommand(sub, c, network);
                      });
    command.callback([options, &context, &command] {
        if (!command.get_subcommands().empty())
            return; // a higher-order network: its own subcommand runs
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
