// SPDX-License-Identifier: GPL-3.0-or-later
// The best combination of standard values and the retuned L1.
#include "standardvalues.h"

#include <cmath>

namespace {

// Takes the network by value, so the trial L1 never reaches the caller's.
double efficiencyWithL1(RealNetwork network, double L1)
{
    network.value(Element::L1) = L1;
    return transferEfficiency(network).efficiency;
}

} // namespace

double bestL1(const RealNetwork &network, double lowest, double highest)
{
    // A scan on a logarithmic grid of 1 % steps finds the peak's neighbourhood; a golden
    // section search within it narrows it down.
    const double ratio = highest / lowest;
    // For the span of 4 that standardValues asks for, ln 4 / ln 1.01 = 139.3 gives 140 steps, each
    // just under 1 %. At least two steps leave a point inside the range.
    const int steps = std::max(2, int(std::ceil(std::log(ratio) / std::log(1.01))));
    const double step = std::pow(ratio, 1.0 / steps);
    int bestStep = 0;
    double bestEfficiency = -1;
    for (int n = 0; n <= steps; ++n) {
        const double here = efficiencyWithL1(network, lowest * std::pow(step, n));
        if (here > bestEfficiency) {
            bestEfficiency = here;
            bestStep = n;
        }
    }
    // The peak lies between the grid points beside the best one; at an end of the range the
    // bracket stops at that end. From here on the search works in ln L1.
    double a = std::log(lowest * std::pow(step, std::max(0, bestStep - 1)));
    double b = std::log(lowest * std::pow(step, std::min(steps, bestStep + 1)));
    // With g = 0.618, g * g = 1 - g: after the bracket shrinks, the inner point that remains is
    // already where the next round needs it, so each round costs one new efficiency.
    const double golden = (std::sqrt(5.0) - 1) / 2;
    double x1 = b - golden * (b - a), x2 = a + golden * (b - a);
    double f1 = efficiencyWithL1(network, std::exp(x1));
    double f2 = efficiencyWithL1(network, std::exp(x2));
    // A width in ln L1 is a relative width in L1. From about 0.02 it takes some 40 rounds to get
    // here.
    while (b - a > 1e-10) {
        // The higher inner point stays inside the bracket, which holds the peak as long as there
        // is only one between a and b.
        if (f1 >= f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - golden * (b - a);
            f1 = efficiencyWithL1(network, std::exp(x1));
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + golden * (b - a);
            f2 = efficiencyWithL1(network, std::exp(x2));
        }
    }
    return std::exp((a + b) / 2);
}

StandardValues standardValues(const RealNetwork &network, ESeries series)
{
    checkPhysical(network);
    StandardValues result;
    result.series = series;
    for (const Element element : computedElements(network)) {
        const double value = network.value(element);
        const SeriesNeighbours neighbours = seriesNeighbours(value, series);
        result.rows.push_back({ element, value, neighbours.lower, neighbours.upper, value });
    }

    // Combination c takes the upper neighbour of row n when bit n is set.
    const size_t count = result.rows.size();
    // Two choices per computed element: 8 combinations for three rows, 2 for the transformer,
    // where only L1 is computed.
    result.combinations = size_t(1) << count;
    // Below any efficiency, so the first combination is always taken.
    result.best.efficiency = -1;
    size_t bestCombination = 0;
    for (size_t combination = 0; combination < result.combinations; ++combination) {
        RealNetwork changed = network;
        for (size_t n = 0; n < count; ++n) {
            const StandardValueRow &row = result.rows[n];
            // In the low-pass the rows are C2 and L1, so combination 2 (binary 10) pairs the lower
            // C2 with the upper L1. Elements without a row keep the design's value.
            changed.value(row.element) = (combination >> n) & 1 ? row.upper : row.lower;
        }
        const TransferEfficiency here = transferEfficiency(changed);
        if (here.efficiency > result.best.efficiency) {
            result.best = here;
            bestCombination = combination;
        }
    }
    RealNetwork chosen = network;
    for (size_t n = 0; n < count; ++n) {
        StandardValueRow &row = result.rows[n];
        row.chosen = (bestCombination >> n) & 1 ? row.upper : row.lower;
        chosen.value(row.element) = row.chosen;
    }

    // Retuning starts from the chosen standard values and searches from half to twice the chosen
    // L1, with the other elements held. The row of L1 keeps its standard value; the tuned one is
    // returned apart, in retunedL1.
    const double chosenL1 = chosen.value(Element::L1);
    result.retunedL1 = bestL1(chosen, chosenL1 / 2, chosenL1 * 2);
    chosen.value(Element::L1) = result.retunedL1;
    result.retuned = transferEfficiency(chosen);
    return result;
}
