// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON document of tav4 drive.
#pragma once

#include "drivebank.h"

#include <nlohmann/json.hpp>

#include <optional>

// The network, the burst with its half cycles, end state, peaks and energies, the poles, the
// tap or on-time solved, the breakout, the ring-down, the figures at a repetition rate, the
// element stress and C1's bank (see README, "Driven coils"). SI units.
nlohmann::ordered_json driveJson(const DriveAnalysis &analysis,
                                 const std::optional<DriveBank> &bank);
