// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysedmodes.h"

// Gives nothing when both multipliers lie within the limit, ends included: 1000,-1000 passes,
// while 1001,1 yields a message with the pair and the range.
std::optional<std::string> analysedModeRefusal(int32_t k, int32_t l)
{
    const auto within = [](int32_t n) {
        return int64_t(n) >= -largestAnalysedMultiplier && n <= largestAnalysedMultiplier;
    };
    if (within(k) && within(l))
        return std::nullopt;
    const std::string largest = std::to_string(largestAnalysedMultiplier);
    return "Mode " + std::to_string(k) + "," + std::to_string(l)
        + " is refused: the analyses take multipliers from -" + largest + " to " + largest;
}
