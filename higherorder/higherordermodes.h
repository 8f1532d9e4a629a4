// SPDX-License-Identifier: GPL-3.0-or-later
// The table of every allowed set of multipliers of a higher-order network.
#pragma once

#include "higherorder.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

inline constexpr int32_t higherOrderModesDefaultLimit = 15;
inline constexpr int32_t higherOrderModesLargestLimit = 100;

// Every rising set of `count` multipliers up to `largest` that the transfer rule allows, in
// the order a table reads: by the first multiplier, then the second, and so on.
std::vector<std::vector<int32_t>>
allowedMultiplierSets(int count, int32_t largest, TransferMode mode = TransferMode::EnergyInC1);

// One row: the design of the given elements at one allowed set, or the reason it has none.
struct HigherOrderModeRow
{
    std::vector<int32_t> multipliers;
    std::optional<HigherOrderDesign> design;
    std::string refusal;
};

// The designs of `given` (its multipliers ignored, its mode kept) at every allowed set up to
// `largest` (2 to higherOrderModesLargestLimit, clamped).
std::vector<HigherOrderModeRow> higherOrderModeTable(const HigherOrderInputs &given,
                                                     int32_t largest);
// The same rows in the same order, each handed to `visit` and let go: the table of the 8th-order
// ladder up to 100 has more than a hundred thousand rows, gigabytes of designs if kept.
void visitHigherOrderModeTable(const HigherOrderInputs &given, int32_t largest,
                               const std::function<void(const HigherOrderModeRow &)> &visit);
