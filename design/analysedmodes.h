// SPDX-License-Identifier: GPL-3.0-or-later
// The multipliers that the analyses of a designed network take: the losses, the element
// stress and the real parts.
#pragma once

#include "designstate.h"

#include <cstdint>
#include <optional>
#include <string>

// Their time grids and root searches grow with the multipliers, so they take the same range
// as the higher-order networks; the design itself takes any pair its procedure accepts.
inline constexpr int32_t largestAnalysedMultiplier = 1000;

// "Mode 1,100000 is refused: the analyses take multipliers from -1000 to 1000" for a
// design whose k or l lies outside that range, or nothing.
std::optional<std::string> analysedModeRefusal(int32_t k, int32_t l);
inline std::optional<std::string> analysedModeRefusal(const DesignState &state)
{
    return analysedModeRefusal(state.k, state.l);
}
