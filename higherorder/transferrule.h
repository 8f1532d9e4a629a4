// SPDX-License-Identifier: GPL-3.0-or-later
// The rule of complete transfer for the higher-order networks, and its refusals.
#pragma once

#include "readinputs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Multipliers above this are refused: the design stays exact to its printed digits.
inline constexpr int32_t largestHigherOrderMultiplier = 1000;

// "1:2:3".
std::string multiplierText(const std::vector<int32_t> &multipliers);

// Why the multipliers give no network that moves all the energy to the output, or nothing
// when they do. From C1 (at T = pi/w0): whole numbers 1 to 1000, rising, every step between
// neighbours odd, in lowest terms. From L1 (at T = pi/(2 w0)): whole odd numbers 1 to 1000,
// rising, every step between neighbours 2 modulo 4 (1:3:5, 3:5:7, 1:3:5:7, 1:3:9), in lowest
// terms.
std::optional<std::string> transferRuleViolation(const std::vector<int32_t> &multipliers,
                                                 TransferMode mode = TransferMode::EnergyInC1);
