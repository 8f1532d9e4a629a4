// SPDX-License-Identifier: GPL-3.0-or-later
// The mode table of a higher-order network for people and for programs: the text columns and
// CSV tav4 modes prints, and its JSON document.
#pragma once

#include "higherordermodes.h"
#include "texttable.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// The multipliers, gain, T, f1, the elements (k12 last of the magnifier's) and the refusal of a
// set whose design has none: values with an SI prefix and their unit.
TextTable higherOrderModeTextTable(HigherOrderNetwork network, TransferMode mode,
                                   const std::vector<HigherOrderModeRow> &rows);
// The same columns in SI units with every digit, the unit in the caption; lines end in CRLF.
std::string higherOrderModeCsv(HigherOrderNetwork network, TransferMode mode,
                               const std::vector<HigherOrderModeRow> &rows);
// format, design, mode, max_l, rows: multipliers, then values (the elements), f_Hz,
// w0_rad_per_s, voltage_gain or transresistance_gain_ohm and transfer_time_s, or the refusal.
nlohmann::ordered_json higherOrderModeDocument(const HigherOrderInputs &inputs,
                                               const std::vector<HigherOrderModeRow> &rows,
                                               int32_t largest);
