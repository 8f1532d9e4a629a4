// SPDX-License-Identifier: GPL-3.0-or-later
#include "reachablemode.h"

#include "higherordermodes.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Both searches here filter a table of modes to those coupled more weakly than the design, order
// the candidates by |k12|, and pass them to fitPrimary until one is found. Signs are dropped
// throughout, since a negative k12 is the same primary connected the other way. An empty result
// means that no candidate tried could be realised.
std::optional<ReachableMode> nearestReachableMode(const InputTexts &texts,
                                                  const FitSecondary &secondary,
                                                  const Primary &shape, long double k12,
                                                  long double largest)
{
    const bool energyInL1 = texts.transferMode == TransferMode::EnergyInL1;
    std::vector<ModeRow> rows;
    for (const MultiplierPair &pair : modePairs(energyInL1, modeTableDefaultLimit)) {
        ModeRow row = modeRow(DesignKind::Transformer, texts, pair);
        // The fault test must come first: k12 is read only from a row without one. The comparison
        // is strict, so a pair that merely equals the design's k12 is left out.
        if (row.fault.empty() && std::fabs(row.k12.value()) < k12)
            rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const ModeRow &a, const ModeRow &b) {
        return std::fabs(a.k12.value()) > std::fabs(b.k12.value());
    });
    int tries = 0;
    for (const ModeRow &row : rows) {
        const long double k = std::fabs(row.k12.value());
        // Where L1 differs between pairs, `largest` says nothing about the others, so the limit is
        // not applied with energy in L1.
        if ((k > largest && !energyInL1) || tries >= 12)
            continue;
        ++tries;
        const PrimaryFit fit = fitPrimary(secondary, shape, row.L1.value(), k);
        if (fit.found)
            return ReachableMode { row.pair, { row.pair.k, row.pair.l }, k, fit };
    }
    return std::nullopt;
}

std::optional<ReachableMode> nearestMagnifierMode(const HigherOrderInputs &given,
                                                  const FitSecondary &secondary,
                                                  const Primary &shape, long double k12,
                                                  long double largest)
{
    std::vector<HigherOrderDesign> designs;
    for (HigherOrderModeRow &row : higherOrderModeTable(given, higherOrderModesDefaultLimit)) {
        if (row.design && std::fabs(row.design->k12.value()) < k12)
            designs.push_back(std::move(*row.design));
    }
    // The sets the design's own turns would reach first, each group from the largest k12 down.
    std::stable_sort(designs.begin(), designs.end(),
                     [largest](const HigherOrderDesign &a, const HigherOrderDesign &b) {
                         const long double ka = std::fabs(a.k12.value());
                         const long double kb = std::fabs(b.k12.value());
                         // Reachable sets sort before the rest: with `largest` 0.15, couplings of
                         // 0.20, 0.10 and 0.14 are tried as 0.14, 0.10, 0.20.
                         if ((ka <= largest) != (kb <= largest))
                             return ka <= largest;
                         return ka > kb;
                     });
    int tries = 0;
    for (const HigherOrderDesign &d : designs) {
        // Each set has an L1 of its own: a coupling beyond the strongest of its turns is passed
        // over before a fit is tried.
        const long double k = std::fabs(d.k12.value());
        const long double L1 = d.value("L1").value();
        const std::optional<long double> turns = turnsForInductance(shape, L1);
        if (!turns || tries >= 12)
            continue;
        // Counted before the coupling check, so a set rejected there still uses one of the twelve
        // tries.
        ++tries;
        Primary primary = shape;
        // largestCoupling works from the primary's own turns, whereas fitPrimary ignores those of
        // `shape`, hence the copy.
        primary.turns = *turns;
        if (largestCoupling(secondary, primary).k12 < k)
            continue;
        const PrimaryFit fit = fitPrimary(secondary, shape, L1, k);
        // The pair stays default here; the multipliers identify the magnifier's mode.
        if (fit.found)
            return ReachableMode { {}, d.inputs.multipliers, k, fit };
    }
    return std::nullopt;
}
