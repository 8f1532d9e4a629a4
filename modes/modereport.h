// SPDX-License-Identifier: GPL-3.0-or-later
// The mode table for people and for programs: the text columns tav4 modes prints (the cells
// the Mode table dialog shows) and its JSON document.
#pragma once

#include "modecolumns.h"
#include "modetable.h"
#include "texttable.h"

#include <nlohmann/json.hpp>

// A column's caption and side: the fault to the left, the figures to the right.
TextColumn modeTextColumn(ModeColumn column);
// A row's cell in a column: the text of modeCellText, with its value and unit where it has one.
TextCell modeTextCell(const ModeRow &row, ModeColumn column, bool energyInL1);
// The columns of the design (modeColumns) and a row of cells per row of the table.
TextTable modeTextTable(const ModeTable &table);

// format, design, mode and max_l: the start of the mode table's document of any network.
nlohmann::ordered_json modeTableDocumentStart(const char *design, TransferMode mode, int32_t maxL);

// format, design, mode, max_l, inputs (the texts the rows share), rows: k, l, values (the
// elements the design computes), f1_Hz, f2_Hz, voltage_gain or transresistance_gain_ohm,
// transfer_time_s, peaks (v1_V, i1_A, v2_V, i2_A, each {t_s, value}) and fault. A value beyond
// the range of a double (JSON's numbers) is null and the row's fault says why.
nlohmann::ordered_json modeTableDocument(const ModeTable &table, const InputTexts &texts,
                                         int32_t maxL);
