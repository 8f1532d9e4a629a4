// SPDX-License-Identifier: GPL-3.0-or-later
// The mode table of a higher-order network for people and for programs: the text columns, CSV
// and JSON document tav4 modes prints, written row by row as the table is designed.
#pragma once

#include "higherordermodes.h"
#include "texttable.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

// The multipliers, gain, T, f1, the elements (k12 last of the magnifier's) and the refusal;
// for CSV each with its unit.
std::vector<std::string> higherOrderModeCaptions(HigherOrderNetwork network, TransferMode mode,
                                                 bool csv);
// A row's cells under those captions: values with an SI prefix and their unit, or for CSV in SI
// units with every digit; the refusal of a set whose design has none.
std::vector<std::string> higherOrderModeCells(const HigherOrderModeRow &row, size_t columns,
                                              bool csv);
// multipliers, then values (the elements), f_Hz, w0_rad_per_s, voltage_gain or
// transresistance_gain_ohm and transfer_time_s, or the refusal.
nlohmann::ordered_json higherOrderModeRowJson(const HigherOrderModeRow &row);

// The table of every allowed set up to `largest` in the captions and cells of the text, each
// figure with its value and unit; the refusal to the left.
TextTable higherOrderModeTextTable(const HigherOrderInputs &inputs, int32_t largest);

enum class ModeTableForm { Text, Csv, Json };

// The table of every allowed set up to `largest`, each row written as it is designed and let
// go (the 8th-order ladder up to 100 has more than a hundred thousand): the text in columns as
// wide as their widest cell, CSV with CRLF, or one JSON document (format, design, mode, max_l,
// rows) as dump(2) writes it.
void writeHigherOrderModeTable(const HigherOrderInputs &inputs, int32_t largest, ModeTableForm form,
                               std::ostream &out);
