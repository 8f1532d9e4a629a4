// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON document of one higher-order design run, completed, refused or faulted.
#pragma once

#include "designdescription.h"
#include "higherorder.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// format, design, multipliers (null when the texts cannot be read), mode, currents, inputs (the
// texts read), status ("ok", "refused", "fault"), message (null when ok), then when ok values
// (by element), f_Hz, w0_rad_per_s, voltage_gain or transresistance_gain_ohm, transfer_time_s,
// share_at_transfer_time, v1_V or i1_A and peaks (v1_V .. , i_L1_A .., each {t_s, value});
// report (the report lines, empty unless ok) and value_file.
nlohmann::ordered_json higherOrderDocument(const DesignDescription &description,
                                           const std::optional<HigherOrderInputs> &inputs,
                                           const HigherOrderDesign *design,
                                           const std::string &status, const std::string &message,
                                           const std::optional<std::string> &valueFile);

// values (by element), f_Hz, w0_rad_per_s, voltage_gain or transresistance_gain_ohm and
// transfer_time_s: the figures of a design in its document and in a row of the mode table,
// each a double made by `number` (finiteDouble faults beyond the range).
void addHigherOrderFiguresJson(nlohmann::ordered_json &document, const HigherOrderDesign &design,
                               double (*number)(long double));
