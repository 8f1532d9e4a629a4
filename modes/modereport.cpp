// SPDX-License-Identifier: GPL-3.0-or-later
// The mode table for people and for programs.
#include "modereport.h"

#include "faults.h"
#include "inputfields.h"
#include "inputnames.h"
#include "jsondocument.h"
#include "latin1text.h"
#include "modecells.h"

#include <cmath>

using nlohmann::ordered_json;

// Presents a mode table in two forms: a text table whose cells also carry their numbers, and a
// JSON document. Both take the columns from modeColumns, so a design shows the same elements in
// each. The text side builds a heading per column and a cell per row and column. The JSON side
// starts with modeTableDocumentStart, adds the inputs and then an object per row from rowJson.
// Within a row every number passes through one RowNumbers object, which remembers the first value
// a double cannot hold, so the row's fault has to be read after all its numbers.
TextColumn modeTextColumn(ModeColumn column)
{
    return { modeColumnCaption(column), column == ModeColumn::FaultMessage };
}

TextCell modeTextCell(const ModeRow &row, ModeColumn column, bool energyInL1)
{
    TextCell cell(modeCellText(row, column, energyInL1));
    // The text is set in any case; value and unit are added only where there is a number, so k, l,
    // the fault and the values of a faulted row stay plain text.
    if (const std::optional<Extended> value = modeColumnValue(row, column)) {
        cell.value = double(value->value());
        cell.unit = modeColumnUnit(column, energyInL1);
    }
    return cell;
}

TextTable modeTextTable(const ModeTable &table)
{
    TextTable text;
    const std::vector<ModeColumn> columns = modeColumns(table.kind);
    for (const ModeColumn column : columns)
        text.columns.push_back(modeTextColumn(column));
    for (const ModeRow &row : table.rows) {
        std::vector<TextCell> cells;
        for (const ModeColumn column : columns)
            cells.push_back(modeTextCell(row, column, table.energyInL1));
        text.rows.push_back(std::move(cells));
    }
    return text;
}

namespace {

// The values of one row in JSON: a number, or null with the row's fault set when it is beyond
// the range of a double.
class RowNumbers
{
public:
    explicit RowNumbers(std::string fault)
        : m_fault(std::move(fault))
    {
    }

    ordered_json operator()(Extended value)
    {
        // The range of an 80-bit value is far wider than a double's: 1e400 turns into infinity
        // here, for which JSON has no number, and so becomes null.
        const double number = double(value.value());
        if (std::isfinite(number))
            return number;
        // Only the first value out of range sets the message; a fault already present is kept.
        if (m_fault.empty())
            m_fault = withFullStop(floatFaultMessage(FloatFaultKind::Overflow));
        return nullptr;
    }

    ordered_json fault() const
    {
        return m_fault.empty() ? ordered_json(nullptr) : ordered_json(m_fault);
    }

private:
    std::string m_fault;
};

// The null result also serves as a filter: rowJson skips such columns here, since k, l, the
// frequencies, gain, time and fault have keys of their own and the peaks are grouped with their
// instants.
const char *elementKey(ModeColumn column)
{
    switch (column) {
    case ModeColumn::C2:
        return "C2";
    case ModeColumn::C3:
        return "C3";
    case ModeColumn::L1:
        return "L1";
    case ModeColumn::K12:
        return "k12";
    default:
        return nullptr;
    }
}

ordered_json rowJson(const ModeTable &table, const ModeRow &row)
{
    ordered_json record { { "k", row.pair.k }, { "l", row.pair.l } };
    RowNumbers number(row.fault);
    // A faulted row ends here with k, l, null values and its message; its zeros are not written,
    // and the keys from f1_Hz to peaks are absent rather than null.
    if (!row.fault.empty()) {
        record["values"] = nullptr;
        record["fault"] = number.fault();
        return record;
    }
    ordered_json values = ordered_json::object();
    // Dereferencing the optional is sound here: the row has no fault, and elementKey gives a key
    // only for columns that modeColumnValue answers with a number.
    for (const ModeColumn column : modeColumns(table.kind))
        if (const char *key = elementKey(column))
            values[key] = number(*modeColumnValue(row, column));
    record["values"] = values;
    record["f1_Hz"] = number(row.f1);
    record["f2_Hz"] = number(row.f2);
    record[table.energyInL1 ? "transresistance_gain_ohm" : "voltage_gain"] = number(row.gain);
    record["transfer_time_s"] = number(row.transferTime);
    // The capture by reference matters: a peak or instant out of range must set the fault in the
    // same object that is read at the end, not in a copy.
    const auto peak = [&number](Extended time, Extended value) {
        return ordered_json { { "t_s", number(time) }, { "value", number(value) } };
    };
    record["peaks"] = { { "v1_V", peak(row.v1PeakTime, row.v1Peak) },
                        { "i1_A", peak(row.i1PeakTime, row.i1Peak) },
                        { "v2_V", peak(row.v2PeakTime, row.v2Peak) },
                        { "i2_A", peak(row.i2PeakTime, row.i2Peak) } };
    // Must stay after the last call of number, or an overflow in the peaks would leave a null
    // without its reason.
    record["fault"] = number.fault();
    return record;
}

} // namespace

ordered_json modeTableDocumentStart(const char *design, TransferMode mode, int32_t maxL)
{
    ordered_json document = jsonDocument();
    document["design"] = design;
    document["mode"] = transferModeName(mode);
    document["max_l"] = maxL;
    return document;
}

ordered_json modeTableDocument(const ModeTable &table, const InputTexts &texts, int32_t maxL)
{
    ordered_json document
        = modeTableDocumentStart(designNames(table.kind).name, texts.transferMode, maxL);
    ordered_json given = ordered_json::object();
    for (const InputField &field : inputFields) {
        // Fields marked whole are left out. The others are converted because JSON text is UTF-8,
        // and nlohmann::json by default throws on invalid UTF-8 when the document is written out.
        if (!field.whole)
            given[field.name] = latin1ToUtf8(texts.*field.text);
    }
    document["inputs"] = given;
    ordered_json rows = ordered_json::array();
    for (const ModeRow &row : table.rows)
        rows.push_back(rowJson(table, row));
    document["rows"] = rows;
    return document;
}
