// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of the mode table for each design, and the table as CSV text.
#pragma once

#include "modetable.h"

#include <optional>
#include <string>
#include <vector>

enum class ModeColumn {
    K,
    L,
    C2,
    C3,
    L1,
    K12,
    F1,
    F2,
    Gain,
    TransferTime,
    V1Peak,
    I1Peak,
    V2Peak,
    I2Peak,
    FaultMessage
};

// k, l, the elements the design computes (low-pass C2 and L1; capacitive C2, C3 and L1;
// transformer-coupled L1 and k12), the frequencies, gain, transfer time, peaks and the fault.
std::vector<ModeColumn> modeColumns(DesignKind kind);

// "L1 (H)", "gain (V/V)" or "gain (V/A)", ...: the name with its unit.
std::string modeColumnTitle(ModeColumn column, bool energyInL1);

// The number in a cell; none for k, l and fault, and for every value of a faulted row.
std::optional<Extended> modeColumnValue(const ModeRow &row, ModeColumn column);

// The shortest text that reads back as the same 80-bit value, whatever the locale ("1e-09").
std::string exactNumberText(Extended value);

// A header line with the titles, then one line per row in the given order; fields separated by
// commas, lines ended by LF, a field with a comma or quote quoted as RFC 4180 says.
std::string modeTableCsv(const ModeTable &table, const std::vector<const ModeRow *> &rows);
std::string modeTableCsv(const ModeTable &table);
