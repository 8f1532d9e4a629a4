// SPDX-License-Identifier: GPL-3.0-or-later
// The cells of the mode table as people read them: values with an SI prefix and their unit.
#include "modecells.h"

#include "engineering.h"
#include "floatchars.h"

#include <charconv>

namespace {

using enum ModeColumn;

// k12 lies in (-1, 1): decimals say more than a prefix ("600.000 m" reads as a length).
std::string couplingText(Extended k12)
{
    char buffer[64];
    // In fixed format the digit count means decimals, so 0.6 becomes "0.600000". The string is
    // built from the range up to written.ptr and needs no terminator.
    const auto written = floatToChars(buffer, buffer + sizeof buffer, double(k12.value()),
                                      std::chars_format::fixed, modeColumnDigits(K12));
    return std::string(buffer, written.ptr);
}

} // namespace

// Only the gain depends on the mode: with the energy in L1 it is output voltage per ampere,
// otherwise per volt. An empty result means the column has no unit, which modeCellExactText relies
// on.
std::string modeColumnUnit(ModeColumn column, bool energyInL1)
{
    switch (column) {
    case C2:
    case C3:
        return "F";
    case L1:
        return "H";
    case F1:
    case F2:
        return "Hz";
    case Gain:
        return energyInL1 ? "V/A" : "V/V";
    case TransferTime:
        return "s";
    case V1Peak:
    case V2Peak:
        return "V";
    case I1Peak:
    case I2Peak:
        return "A";
    case K:
    case L:
    case K12:
    case FaultMessage:
        break;
    }
    return {};
}

// Columns with a wording of their own are answered first; the rest take the table's title, cut at
// " (".
std::string modeColumnCaption(ModeColumn column)
{
    switch (column) {
    case Gain:
        return "gain";
    case TransferTime:
        return "transfer time";
    case V1Peak:
        return "v1 peak";
    case I1Peak:
        return "i1 peak";
    case V2Peak:
        return "v2 peak";
    case I2Peak:
        return "i2 peak";
    default:
        break;
    }
    // "C2 (F)" less its unit; k, l, k12 and fault have none.
    const std::string title = modeColumnTitle(column, false);
    const size_t unit = title.find(" (");
    return unit == std::string::npos ? title : title.substr(0, unit);
}

// Peaks get 4 digits, other columns 6. For K12 couplingText uses the number as decimals.
int modeColumnDigits(ModeColumn column)
{
    switch (column) {
    case V1Peak:
    case I1Peak:
    case V2Peak:
    case I2Peak:
        return 4;
    default:
        return 6;
    }
}

// The pair's integers and the fault text are returned before modeColumnValue is asked for a
// number. A column without a value gives an empty cell, not a zero.
std::string modeCellText(const ModeRow &row, ModeColumn column, bool energyInL1)
{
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
    if (!value)
        return {};
    if (column == K12)
        return couplingText(*value);
    return EngineeringStr(double(value->value()), modeColumnUnit(column, energyInL1),
                          modeColumnDigits(column));
}

// Passes the Extended itself on, without the narrowing to double, the column's digit limit or the
// SI prefix of modeCellText. The space is added only when there is a unit to follow it.
std::string modeCellExactText(const ModeRow &row, ModeColumn column, bool energyInL1)
{
    const std::optional<Extended> value = modeColumnValue(row, column);
    if (!value)
        return {};
    const std::string unit = modeColumnUnit(column, energyInL1);
    return exactNumberText(*value) + (unit.empty() ? "" : " " + unit);
}
