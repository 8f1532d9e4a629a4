// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of the mode table for each design, and the table as CSV text.
#include "modecolumns.h"

#include "floatchars.h"

#include <charconv>

namespace {

using enum ModeColumn;

// Decides which columns a design's table has and writes the table as CSV. modeColumns fixes the
// order, and modeTableCsv walks that one list for the header and again for each row, so a title
// and its values share a position. Each cell goes through cellText, which writes k, l and the
// fault itself and leaves the rest to modeColumnValue and exactNumberText, and then through
// csvField for quoting. A faulted row keeps its k, l and message but has empty fields between
// them, so every line has the same number of fields.
std::string csvField(const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        // A quote inside a quoted field is written twice: the text a "b", c becomes "a ""b"", c".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string cellText(const ModeRow &row, ModeColumn column)
{
    // These three are settled first because modeColumnValue has no number for them and they would
    // come out empty. The fault in particular must be read here, since a faulted row has no values
    // at all.
    switch (column) {
    case K:
        return std::to_string(row.pair.k);
    case L:
        return std::to_string(row.pair.l);
    case FaultMessage:
        return row.fault;
    default:
        break;
    }
    const std::optional<Extended> value = modeColumnValue(row, column);
    return value ? exactNumberText(*value) : std::string();
}

} // namespace

std::vector<ModeColumn> modeColumns(DesignKind kind)
{
    std::vector<ModeColumn> columns { K, L };
    switch (kind) {
    case DesignKind::LowPass:
        columns.insert(columns.end(), { C2, L1 });
        break;
    case DesignKind::Asymmetrical:
    case DesignKind::Symmetrical:
        columns.insert(columns.end(), { C2, C3, L1 });
        break;
    case DesignKind::Transformer:
        columns.insert(columns.end(), { L1, K12 });
        break;
    }
    // Shared by every design and appended last, so the element columns stay next to k and l and
    // the fault ends the line.
    columns.insert(columns.end(),
                   { F1, F2, Gain, TransferTime, V1Peak, I1Peak, V2Peak, I2Peak, FaultMessage });
    return columns;
}

std::string modeColumnTitle(ModeColumn column, bool energyInL1)
{
    switch (column) {
    case K:
        return "k";
    case L:
        return "l";
    case C2:
        return "C2 (F)";
    case C3:
        return "C3 (F)";
    case L1:
        return "L1 (H)";
    case K12:
        return "k12";
    case F1:
        return "f1 (Hz)";
    case F2:
        return "f2 (Hz)";
    case Gain:
        return energyInL1 ? "gain (V/A)" : "gain (V/V)";
    case TransferTime:
        return "transfer time (s)";
    case V1Peak:
        return "v1 peak (V)";
    case I1Peak:
        return "i1 peak (A)";
    case V2Peak:
        return "v2 peak (V)";
    case I2Peak:
        return "i2 peak (A)";
    case FaultMessage:
        return "fault";
    }
    // Reached only by a value that is no enumerator. Without a default label a compiler can warn
    // when a new column is missing from the switch.
    return {};
}

std::optional<Extended> modeColumnValue(const ModeRow &row, ModeColumn column)
{
    // This test must come before the switch: the values of a faulted row are 0, and would
    // otherwise be shown and exported as if they were results.
    if (!row.fault.empty())
        return std::nullopt;
    switch (column) {
    case C2:
        return row.C2;
    case C3:
        return row.C3;
    case L1:
        return row.L1;
    case K12:
        return row.k12;
    case F1:
        return row.f1;
    case F2:
        return row.f2;
    case Gain:
        return row.gain;
    case TransferTime:
        return row.transferTime;
    case V1Peak:
        return row.v1Peak;
    case I1Peak:
        return row.i1Peak;
    case V2Peak:
        return row.v2Peak;
    case I2Peak:
        return row.i2Peak;
    case K:
    case L:
    case FaultMessage:
        break;
    }
    return std::nullopt;
}

std::string exactNumberText(Extended value)
{
    char buffer[64];
    // The string ends at result.ptr, the end of the written characters, so the buffer needs no
    // terminating null.
    const auto result = floatToChars(buffer, buffer + sizeof buffer, value.value());
    return std::string(buffer, result.ptr);
}

std::string modeTableCsv(const ModeTable &table, const std::vector<const ModeRow *> &rows)
{
    const std::vector<ModeColumn> columns = modeColumns(table.kind);
    std::string text;
    for (size_t i = 0; i < columns.size(); ++i)
        text += (i ? "," : "") + csvField(modeColumnTitle(columns[i], table.energyInL1));
    text += '\n';
    for (const ModeRow *row : rows) {
        for (size_t i = 0; i < columns.size(); ++i)
            text += (i ? "," : "") + csvField(cellText(*row, columns[i]));
        text += '\n';
    }
    return text;
}

std::string modeTableCsv(const ModeTable &table)
{
    // The pointers lead into table.rows, so no row is copied; they stay valid because the table is
    // const here and outlives the call.
    std::vector<const ModeRow *> rows;
    rows.reserve(table.rows.size());
    for (const ModeRow &row : table.rows)
        rows.push_back(&row);
    return modeTableCsv(table, rows);
}
