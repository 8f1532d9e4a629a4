// SPDX-License-Identifier: GPL-3.0-or-later
// The coupling from measurements as report lines, for the dialog and the command line.
#pragma once

#include "coupling.h"

#include <string>
#include <vector>

// UTF-8 lines, values with an SI prefix and their unit (EngineeringStr): the refusal alone, or
// k12, the sum relation, FB/FA, one line per nearest pair and the retuning of the nearest pair.
std::vector<std::string> couplingReport(const CouplingMeasurement &measurement,
                                        const CouplingResult &result);
