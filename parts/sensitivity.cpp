// SPDX-License-Identifier: GPL-3.0-or-later
// The sensitivity table and the worst case over the tolerance corners.
#include "sensitivity.h"

#include <algorithm>
#include <cmath>

std::vector<SensitivityRow> sensitivity(const RealNetwork &network)
{
    // With the nominal values positive, steps of at most 10 % cannot make a capacitance or
    // inductance zero or negative, so only k12 needs a test of its own below.
    checkPhysical(network);
    std::vector<SensitivityRow> rows;
    for (const Element element : elementsOf(network)) {
        for (const double step : sensitivitySteps) {
            SensitivityRow row { element, step, std::nullopt };
            const RealNetwork changed = withChange(network, element, step);
            // A k12 of 0.95 raised by 10 % would be 1.045: the row is still added, but without a
            // result, so every element keeps the same number of rows.
            if (element != Element::k12 || std::abs(changed.value(element)) < 1)
                row.result = transferEfficiency(changed);
            rows.push_back(row);
        }
    }
    return rows;
}

WorstCase worstCase(const RealNetwork &network, const Tolerances &tolerances)
{
    checkPhysical(network);
    checkTolerances(network, tolerances);
    // An element without tolerance would only double the corners with identical networks, so it
    // gets no bit.
    std::vector<Element> varied;
    for (const Element element : elementsOf(network)) {
        if (tolerances.of(element) > 0)
            varied.push_back(element);
    }
    WorstCase result;
    // Lies above any share of the energy, so the first corner replaces it.
    result.worst.efficiency = 2;
    result.shortestTime = INFINITY;
    result.longestTime = 0;
    // One bit per varied element: three give 8 corners. With none varied there is a single corner,
    // the nominal network.
    result.corners = size_t(1) << varied.size();
    for (size_t corner = 0; corner < result.corners; ++corner) {
        RealNetwork changed = network;
        for (size_t n = 0; n < varied.size(); ++n) {
            const double tolerance = tolerances.of(varied[n]);
            // Bit n set puts varied[n] at its upper limit, clear at its lower. Corner 5 (binary
            // 101) raises the first and third and lowers the second.
            changed.value(varied[n]) *= 1 + ((corner >> n) & 1 ? tolerance : -tolerance);
        }
        const TransferEfficiency here = transferEfficiency(changed);
        result.shortestTime = std::min(result.shortestTime, here.time);
        result.longestTime = std::max(result.longestTime, here.time);
        // Strictly lower, so of equal corners the first one stays.
        if (here.efficiency < result.worst.efficiency) {
            result.worst = here;
            result.corner.clear();
            // Runs over elementsOf and not over `varied`, so the entries line up with the
            // network's elements.
            for (const Element element : elementsOf(network))
                result.corner.push_back(changed.value(element) / network.value(element) - 1);
        }
    }
    return result;
}
