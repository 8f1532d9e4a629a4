// SPDX-License-Identifier: GPL-3.0-or-later
#include "reachablemode.h"

#include <algorithm>
#include <cmath>
#include <vector>

std::optional<ReachableMode> nearestReachableMode(const InputTexts &texts,
                                                  const FitSecondary &secondary,
                                                  const Primary &shape, long double k12,
                                                  long double largest)
{
    const bool energyInL1 = texts.transferMode == TransferMode::EnergyInL1;
    std::vector<ModeRow> rows;
    for (const MultiplierPair &pair : modePairs(energyInL1, modeTableDefaultLimit)) {
        ModeRow row = modeRow(DesignKind::Transformer, texts, pair);
        if (row.fault.empty() && std::fabs(row.k12.value()) < k12)
            rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const ModeRow &a, const ModeRow &b) {
        return std::fabs(a.k12.value()) > std::fabs(b.k12.value());
    });
    int tries = 0;
    for (const ModeRow &row : rows) {
        const long double k = std::fabs(row.k12.value());
        if ((k > largest && !energyInL1) || tries >= 12)
            continue;
        ++tries;
        const PrimaryFit fit = fitPrimary(secondary, shape, row.L1.value(), k);
        if (fit.found)
            return ReachableMode { row.pair, k, fit };
    }
    return std::nullopt;
}
