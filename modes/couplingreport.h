// SPDX-License-Identifier: GPL-3.0-or-later
// The coupling from measurements as report lines, for the dialog and the command line, and
// as the JSON document of tav4 coupling.
#pragma once

#include "coupling.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// UTF-8 lines, values with an SI prefix and their unit (EngineeringStr): the refusal alone, or
// k12, the sum relation, FB/FA, one line per nearest pair and the retuning of the nearest pair.
std::vector<std::string> couplingReport(const CouplingMeasurement &measurement,
                                        const CouplingResult &result);

// format, mode, f1_Hz, f2_Hz, fa_Hz, fb_Hz, then refusal, or k12, sum_residual, ratio, pairs
// and retuning. A value beyond the range of a double faults (FloatFault) instead of becoming
// JSON's null.
nlohmann::ordered_json couplingDocument(const CouplingMeasurement &measurement,
                                        const CouplingResult &result);
