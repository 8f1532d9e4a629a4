// SPDX-License-Identifier: GPL-3.0-or-later
#include "higherordermodes.h"

#include "faults.h"
#include "interruption.h"
#include "transferrule.h"

#include <algorithm>

namespace {

// Searches depth first with one shared prefix: each call appends a multiplier, recurses and
// removes it again, so the caller finds its prefix unchanged. Trying smaller values first yields
// the sets in reading order.
void extend(std::vector<int32_t> &prefix, int count, int32_t largest, TransferMode mode,
            std::vector<std::vector<int32_t>> &sets)
{
    if (int(prefix.size()) == count) {
        // The steps below only narrow the search; the transfer rule itself decides on each
        // complete set.
        if (!transferRuleViolation(prefix, mode))
            sets.push_back(prefix);
        return;
    }
    // Each next multiplier is an odd step above the last (from L1: a step of 2 modulo 4).
    const bool fromL1 = mode == TransferMode::EnergyInL1;
    // From C1, a 2 is followed by 3, 5, 7 and so on; from L1, a 1 is followed by 3, 7, 11.
    const int32_t first = prefix.empty() ? 1 : prefix.back() + (fromL1 ? 2 : 1);
    const int32_t step = prefix.empty() ? (fromL1 ? 2 : 1) : (fromL1 ? 4 : 2);
    for (int32_t n = first; n <= largest; n += step) {
        prefix.push_back(n);
        extend(prefix, count, largest, mode, sets);
        prefix.pop_back();
    }
}

} // namespace

std::vector<std::vector<int32_t>> allowedMultiplierSets(int count, int32_t largest,
                                                        TransferMode mode)
{
    std::vector<std::vector<int32_t>> sets;
    std::vector<int32_t> prefix;
    extend(prefix, count, std::min(largest, largestHigherOrderMultiplier), mode, sets);
    return sets;
}

std::vector<HigherOrderModeRow> higherOrderModeTable(const HigherOrderInputs &given,
                                                     int32_t largest)
{
    std::vector<HigherOrderModeRow> rows;
    visitHigherOrderModeTable(given, largest,
                              [&rows](const HigherOrderModeRow &row) { rows.push_back(row); });
    return rows;
}

void visitHigherOrderModeTable(const HigherOrderInputs &given, int32_t largest,
                               const std::function<void(const HigherOrderModeRow &)> &visit)
{
    // A request for 0 is treated as 2, and one for 500 as 100.
    largest = std::clamp(largest, int32_t(2), higherOrderModesLargestLimit);
    for (const std::vector<int32_t> &set :
         allowedMultiplierSets(higherOrderFacts(given.network).nodes, largest, given.mode)) {
        // Stands outside the try block, so that whatever it throws ends the table instead of
        // becoming one row's refusal.
        checkInterruption();
        HigherOrderModeRow row { set, std::nullopt, {} };
        HigherOrderInputs inputs = given;
        inputs.multipliers = set;
        // A set that cannot be designed still gets its row, with the reason; exceptions of other
        // types leave the loop.
        try {
            row.design = designHigherOrder(inputs);
        } catch (const HigherOrderRefusal &refusal) {
            row.refusal = refusal.what();
        } catch (const Fault &fault) {
            row.refusal = fault.message();
        }
        visit(row);
    }
}
