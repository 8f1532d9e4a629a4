// SPDX-License-Identifier: GPL-3.0-or-later
// The cells of the mode table as people read them: values with an SI prefix and their unit.
#pragma once

#include "modecolumns.h"

#include <string>

// The SI base unit of a column's values: "F", "H", "Hz", "s", "V", "A", "V/V" (energy in C1)
// or "V/A" (in L1); empty for k, l, k12 and the fault.
std::string modeColumnUnit(ModeColumn column, bool energyInL1);

// The name above a column whose cells carry their unit: "C2", "f1", "transfer time", "gain".
std::string modeColumnCaption(ModeColumn column);

// The significant digits of a column's cells: 6 for the elements, frequencies, gain and time,
// 4 for the peaks; k12 has 6 decimals instead.
int modeColumnDigits(ModeColumn column);

// A cell as shown: k and l as whole numbers, values through EngineeringStr with the column's
// digits ("360.000 pF", "15.8625 mH", "8.333 kV"), k12 as "0.600000", the fault message as it
// is; empty for the values of a faulted row. UTF-8.
std::string modeCellText(const ModeRow &row, ModeColumn column, bool energyInL1);

// The value of a cell with every digit of its 80-bit value and its unit, "3.6e-10 F"; empty
// where modeColumnValue has none.
std::string modeCellExactText(const ModeRow &row, ModeColumn column, bool energyInL1);
