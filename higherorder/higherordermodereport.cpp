// SPDX-License-Identifier: GPL-3.0-or-later
// The mode table of a higher-order network for people and for programs.
#include "higherordermodereport.h"

#include "engineering.h"
#include "higherorderdocument.h"
#include "modecolumns.h"
#include "modereport.h"

#include <cstdio>

using nlohmann::ordered_json;

namespace {

// The captions: the multipliers, the gain, T, f1 and the elements, the refusal last; for CSV
// with the units.
std::vector<std::string> captions(HigherOrderNetwork network, TransferMode mode, bool csv)
{
    const int count = higherOrderFacts(network).nodes;
    std::vector<std::string> titles(multiplierNames.begin(), multiplierNames.begin() + count);
    if (csv) {
        for (const char *title :
             { mode == TransferMode::EnergyInL1 ? "gain (V/A)" : "gain (V/V)", "T (s)", "f1 (Hz)" })
            titles.emplace_back(title);
    } else {
        for (const char *title : { "gain", "T", "f1" })
            titles.emplace_back(title);
    }
    const HigherOrderDesign sample = designHigherOrder(defaultHigherOrderInputs(network));
    for (const HigherOrderElement &e : sample.elements)
        titles.push_back(csv && e.unit ? e.name + " (" + e.unit + ")" : e.name);
    titles.emplace_back("refusal");
    return titles;
}

// One row's cells after the multipliers: the gain, T, f1 and the elements (k12 last), as text
// with an SI prefix and unit, or for CSV in SI units with every digit.
std::vector<std::string> designCells(const HigherOrderDesign &d, bool csv)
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

std::vector<std::vector<std::string>> rowCells(const std::vector<HigherOrderModeRow> &rows,
                                               size_t columns, bool csv)
{
    std::vector<std::vector<std::string>> cells;
    for (const HigherOrderModeRow &row : rows) {
        std::vector<std::string> line;
        for (const int32_t m : row.multipliers)
            line.push_back(std::to_string(m));
        if (row.design) {
            for (std::string &cell : designCells(*row.design, csv))
                line.push_back(std::move(cell));
            line.emplace_back();
        } else {
            line.resize(columns - 1);
            line.push_back(row.refusal);
        }
        cells.push_back(std::move(line));
    }
    return cells;
}

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace

TextTable higherOrderModeTextTable(HigherOrderNetwork network, TransferMode mode,
                                   const std::vector<HigherOrderModeRow> &rows)
{
    TextTable table;
    const std::vector<std::string> titles = captions(network, mode, false);
    for (size_t c = 0; c < titles.size(); ++c)
        table.columns.push_back({ titles[c], c + 1 == titles.size() });
    for (std::vector<std::string> &line : rowCells(rows, titles.size(), false)) {
        std::vector<TextCell> cells;
        for (std::string &text : line)
            cells.emplace_back(std::move(text));
        table.rows.push_back(std::move(cells));
    }
    return table;
}

std::string higherOrderModeCsv(HigherOrderNetwork network, TransferMode mode,
                               const std::vector<HigherOrderModeRow> &rows)
{
    const std::vector<std::string> titles = captions(network, mode, true);
    std::vector<std::vector<std::string>> cells { titles };
    for (std::vector<std::string> &line : rowCells(rows, titles.size(), true))
        cells.push_back(std::move(line));
    std::string text;
    for (const auto &line : cells) {
        for (size_t c = 0; c < line.size(); ++c)
            text += (c ? "," : "") + csvField(line[c]);
        text += "\r\n";
    }
    return text;
}

ordered_json higherOrderModeDocument(const HigherOrderInputs &in,
                                     const std::vector<HigherOrderModeRow> &rows, int32_t largest)
{
    ordered_json document
        = modeTableDocumentStart(higherOrderFacts(in.network).name, in.mode, largest);
    ordered_json list = ordered_json::array();
    for (const HigherOrderModeRow &row : rows) {
        ordered_json record;
        record["multipliers"] = row.multipliers;
        if (row.design)
            addHigherOrderFiguresJson(record, *row.design);
        else
            record["refusal"] = row.refusal;
        list.push_back(record);
    }
    document["rows"] = list;
    return document;
}
