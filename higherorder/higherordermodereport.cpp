// SPDX-License-Identifier: GPL-3.0-or-later
// The mode table of a higher-order network for people and for programs.
#include "higherordermodereport.h"

#include "engineering.h"
#include "higherorderdocument.h"
#include "modecolumns.h"
#include "modereport.h"
#include "textcolumns.h"

#include <algorithm>
#include <cstdio>

using nlohmann::ordered_json;

namespace {

// A figure of a design after the multipliers and its SI unit: the gain, T, f1 and the
// elements (k12 last).
struct DesignFigure
{
    // Kept as Extended so that the CSV can write every digit; the text cells and the window's
    // table narrow it to double.
    Extended value;
    std::string unit; // empty for the voltage gain and k12
};

// The order here must match the titles after the multipliers in higherOrderModeCaptions, since
// cells and captions are paired by position alone.
std::vector<DesignFigure> designFigures(const HigherOrderDesign &d)
{
    const bool fromL1 = d.inputs.mode == TransferMode::EnergyInL1;
    std::vector<DesignFigure> figures {
        { fromL1 ? d.transresistanceGain : d.voltageGain, fromL1 ? "V/A" : "" },
        { d.transferTime, "s" },
        { d.frequencies[0], "Hz" },
    };
    // The unit is a single character, zero for none. Without the test a zero would become a string
    // of one NUL, which is not empty, and designCells would take the wrong branch.
    for (const HigherOrderElement &e : d.elements)
        figures.push_back({ e.value, e.unit ? std::string(1, e.unit) : std::string() });
    return figures;
}

// One design's cells after the multipliers: in SI units with every digit for CSV; else with
// six significant digits, an SI prefix and the unit, a plain gain and k12 with six decimals.
std::vector<std::string> designCells(const HigherOrderDesign &d, bool csv)
{
    std::vector<std::string> cells;
    const std::vector<DesignFigure> figures = designFigures(d);
    for (size_t i = 0; i < figures.size(); ++i) {
        const DesignFigure &f = figures[i];
        if (csv) {
            cells.push_back(exactNumberText(f.value));
        } else if (!f.unit.empty()) {
            cells.push_back(EngineeringStr(double(f.value.value()), f.unit, 6));
        } else {
            char plain[32];
            // Two figures can arrive here without a unit, and only the position tells them apart.
            // With the energy in L1 the gain carries V/A and has already been formatted above.
            if (i == 0) // the voltage gain
                std::snprintf(plain, sizeof plain, "%.6Lg", f.value.value());
            else // k12
                std::snprintf(plain, sizeof plain, "%.6Lf", f.value.value());
            cells.emplace_back(plain);
        }
    }
    return cells;
}

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string &text)
{
    // For example, the text a"b has its quote doubled and is wrapped, giving "a""b"; a text
    // without special characters passes unchanged.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

void writeCsv(const HigherOrderInputs &in, int32_t largest, std::ostream &out)
{
    const auto line = [&out](const std::vector<std::string> &cells) {
        std::string text;
        for (size_t c = 0; c < cells.size(); ++c)
            text += (c ? "," : "") + csvField(cells[c]);
        out << text << "\r\n";
    };
    const std::vector<std::string> titles = higherOrderModeCaptions(in.network, in.mode, true);
    line(titles);
    // Passing the number of titles gives a refused row as many fields as a designed one.
    visitHigherOrderModeTable(in, largest, [&](const HigherOrderModeRow &row) {
        line(higherOrderModeCells(row, titles.size(), true));
    });
}

// The refusal last, without its width; no trailing blanks.
void writeText(const HigherOrderInputs &in, int32_t largest, std::ostream &out)
{
    const std::vector<std::string> titles = higherOrderModeCaptions(in.network, in.mode, false);
    // Each line as its cells, NUL between them, until the widths are known.
    std::vector<std::string> packed;
    // A column's width is known only after the last row, so this form holds the whole table's text
    // in memory, where the CSV and JSON forms write each row at once.
    std::vector<size_t> widths(titles.size());
    const auto keep = [&](const std::vector<std::string> &line) {
        std::string cells;
        for (size_t c = 0; c < line.size(); ++c) {
            widths[c] = std::max(widths[c], shownWidth(line[c]));
            // The separator is built as a string of length one because the literal "\0" would be
            // read as an empty C string and the cells would run together.
            cells += (c ? std::string(1, '\0') : std::string()) + line[c];
        }
        packed.push_back(std::move(cells));
    };
    keep(titles);
    visitHigherOrderModeTable(in, largest, [&](const HigherOrderModeRow &row) {
        keep(higherOrderModeCells(row, titles.size(), false));
    });
    for (const std::string &cells : packed) {
        std::vector<std::string> line;
        for (size_t start = 0;;) {
            const size_t end = cells.find('\0', start);
            // For the last cell `end` is npos; the count is then larger than what remains and
            // substr stops at the end of the string.
            line.push_back(cells.substr(start, end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        std::string text;
        // The loop leaves out the last cell, so a long refusal pads no other line.
        for (size_t c = 0; c + 1 < line.size(); ++c)
            text += (c ? "  " : "") + padded(line[c], widths[c]);
        text += "  " + line.back();
        // A designed row has an empty refusal, so the two blanks of the separator would otherwise
        // end its line.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out << text << '\n';
    }
}

void writeJson(const HigherOrderInputs &in, int32_t largest, std::ostream &out)
{
    const ordered_json head
        = modeTableDocumentStart(higherOrderFacts(in.network).name, in.mode, largest);
    std::string text = head.dump(2);
    // Removing the closing line break and brace leaves the object open, so that the rows can be
    // streamed in as one more member. This needs a head with at least one member, as an empty
    // object is dumped without the line break.
    text.erase(text.size() - 2); // "\n}"
    out << text << ",\n  \"rows\": [";
    bool first = true;
    visitHigherOrderModeTable(in, largest, [&](const HigherOrderModeRow &row) {
        std::string lines = higherOrderModeRowJson(row).dump(2);
        // Each row is dumped as if it stood at the left margin; four blanks after every line break
        // move it to its depth inside the array. Line breaks within strings are escaped by dump,
        // so only those of the layout are found.
        for (size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 1))
            lines.insert(at + 1, "    ");
        out << (first ? "\n    " : ",\n    ") << lines;
        first = false;
    });
    // With no rows the bracket closes at once, giving [] as dump writes an empty array.
    out << (first ? "]\n}\n" : "\n  ]\n}\n");
}

// Narrows without refusing: a value too large for a double becomes infinity, which the JSON
// library writes as null.
double plainDouble(long double value)
{
    return double(value);
}

} // namespace

// One caption per cell of higherOrderModeCells, in the same order; the size of this list is the
// `columns` expected there.
std::vector<std::string> higherOrderModeCaptions(HigherOrderNetwork network, TransferMode mode,
                                                 bool csv)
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
    // The default design is made only for its elements' names and units, so the captions follow
    // the order in which designFigures walks the elements of a real row.
    const HigherOrderDesign sample = designHigherOrder(defaultHigherOrderInputs(network));
    for (const HigherOrderElement &e : sample.elements)
        titles.push_back(csv && e.unit ? e.name + " (" + e.unit + ")" : e.name);
    titles.emplace_back("refusal");
    return titles;
}

// `columns` counts every caption, the refusal included. A designed row fills them by itself; only
// a refused row needs the number, to place its text in the last column.
std::vector<std::string> higherOrderModeCells(const HigherOrderModeRow &row, size_t columns,
                                              bool csv)
{
    std::vector<std::string> line;
    for (const int32_t m : row.multipliers)
        line.push_back(std::to_string(m));
    if (row.design) {
        for (std::string &cell : designCells(*row.design, csv))
            line.push_back(std::move(cell));
        line.emplace_back();
    } else {
        // Blank cells stand in for the missing figures: with 13 columns and 3 multipliers, nine
        // are added before the refusal becomes the thirteenth.
        line.resize(columns - 1);
        line.push_back(row.refusal);
    }
    return line;
}

// A record holds either the figures or the key "refusal", never both, so a reader can tell the two
// kinds of row by that key.
ordered_json higherOrderModeRowJson(const HigherOrderModeRow &row)
{
    ordered_json record;
    record["multipliers"] = row.multipliers;
    // A row's value beyond a double's range is JSON's null, as in the rows of the 4th-order
    // designs; the table goes on.
    if (row.design)
        addHigherOrderFiguresJson(record, *row.design, plainDouble);
    else
        record["refusal"] = row.refusal;
    return record;
}

// Reuses the cells of the text form for display and attaches the numbers behind them, so what is
// shown and the value beneath come from the same row.
TextTable higherOrderModeTextTable(const HigherOrderInputs &in, int32_t largest)
{
    TextTable table;
    for (const std::string &caption : higherOrderModeCaptions(in.network, in.mode, false))
        table.columns.push_back({ caption, false });
    table.columns.back().left = true;
    const size_t count = table.columns.size();
    visitHigherOrderModeTable(in, largest, [&](const HigherOrderModeRow &row) {
        const std::vector<std::string> texts = higherOrderModeCells(row, count, false);
        std::vector<TextCell> cells(texts.begin(), texts.end());
        for (size_t i = 0; i < row.multipliers.size(); ++i)
            cells[i].value = row.multipliers[i];
        if (row.design) {
            const std::vector<DesignFigure> figures = designFigures(*row.design);
            for (size_t i = 0; i < figures.size(); ++i) {
                // designCells makes exactly one cell per figure, in order, so figure i lies i
                // places after the multipliers. Refused rows skip this and keep values on their
                // multipliers only.
                TextCell &cell = cells[row.multipliers.size() + i];
                cell.value = double(figures[i].value.value());
                cell.unit = figures[i].unit;
            }
        }
        table.rows.push_back(std::move(cells));
    });
    return table;
}

void writeHigherOrderModeTable(const HigherOrderInputs &in, int32_t largest, ModeTableForm form,
                               std::ostream &out)
{
    switch (form) {
    case ModeTableForm::Text:
        return writeText(in, largest, out);
    case ModeTableForm::Csv:
        return writeCsv(in, largest, out);
    case ModeTableForm::Json:
        return writeJson(in, largest, out);
    }
}
