// SPDX-License-Identifier: GPL-3.0-or-later
#include "transferrule.h"

#include <numeric>

// Checks whether a list of multipliers allows a complete transfer and words the refusal when it
// does not. transferRuleViolation() walks the list once and returns at the first breach, and only
// a list that passes every step is tested for a common factor. multiplierText() writes the list as
// it stands, so it serves both the refused mode and the reduced one that is suggested.
std::string multiplierText(const std::vector<int32_t> &multipliers)
{
    std::string text;
    for (size_t i = 0; i < multipliers.size(); ++i)
        text += (i ? ":" : "") + std::to_string(multipliers[i]);
    return text;
}

std::optional<std::string> transferRuleViolation(const std::vector<int32_t> &multipliers,
                                                 TransferMode mode)
{
    const bool fromL1 = mode == TransferMode::EnergyInL1;
    const std::string named = "Mode " + multiplierText(multipliers);
    if (multipliers.size() < 2)
        return named + " has fewer than two multipliers";
    // gcd(0, n) is n, so starting from 0 lets the first multiplier set the factor.
    int32_t common = 0;
    for (size_t i = 0; i < multipliers.size(); ++i) {
        const int32_t n = multipliers[i];
        // Checked before any arithmetic on n, so the steps below stay small and cannot overflow.
        if (n < 1 || n > largestHigherOrderMultiplier)
            return named + " is refused: every multiplier is a whole number from 1 to "
                + std::to_string(largestHigherOrderMultiplier);
        common = std::gcd(common, n);
        if (fromL1 && n % 2 == 0)
            return named + " breaks the transfer rule from L1: every multiplier must be odd, and "
                + std::to_string(n) + " is even";
        if (i == 0)
            continue;
        const int32_t step = n - multipliers[i - 1];
        // This has to come before the remainder tests: a falling pair has a negative step, and in
        // C++ -2 % 4 is -2, which would be reported as a wrong step size instead of a wrong order.
        if (step <= 0)
            return named + " is refused: the multipliers rise from the first to the last";
        // 1:3 has step 2 and 3:9 has step 6, which both leave 2; 1:5 has step 4, leaves 0 and is
        // refused.
        if (fromL1 && step % 4 != 2)
            return named
                + " breaks the transfer rule from L1: every step between neighbouring "
                  "multipliers must be 2 modulo 4, and "
                + std::to_string(multipliers[i - 1]) + " to " + std::to_string(n) + " is "
                + std::to_string(step)
                + "; such a network leaves energy behind however it is "
                  "tuned";
        if (!fromL1 && step % 2 == 0)
            return named
                + " breaks the transfer rule: every step between neighbouring "
                  "multipliers must be odd, and "
                + std::to_string(multipliers[i - 1]) + " to " + std::to_string(n) + " is "
                + std::to_string(step)
                + "; such a network leaves energy behind however it is "
                  "tuned";
    }
    // The reduced list obeys the rule too: the factor divides steps that are odd, or odd
    // multipliers from L1, so it is odd itself. 3:6:9 has factor 3 and is offered as 1:2:3; from
    // L1, 3:9:15 becomes 1:3:5.
    if (common > 1) {
        std::vector<int32_t> lowest;
        for (const int32_t n : multipliers)
            lowest.push_back(n / common);
        return named + " has the common factor " + std::to_string(common)
            + ": give it in lowest terms, " + multiplierText(lowest)
            + ", the same network with its transfer at T = " + (fromL1 ? "pi/(2 w0)" : "pi/w0");
    }
    return std::nullopt;
}
