// SPDX-License-Identifier: GPL-3.0-or-later
#include "breakout.h"

#include "lossyresponse.h"
#include "modalanalysis.h"

#include <array>
#include <cmath>

Breakout breakoutOf(const LossyNetwork &network, long double initial, long double voltage)
{
    if (!(voltage > 0) || !std::isfinite(voltage))
        throw LossInputError("--breakout", "the breakout voltage must be positive and finite");
    using State = LossyState;
    using Real = modal::Real;
    const LossyResponse r(network, initial);
    const modal::GridStates<LossyResponse> grid
        = modal::gridStates(r, modal::windowGrid(r, analysisWindow * network.transferTime));
    // v2 less `offset` and its slope, from the states and their derivatives at t.
    const auto rootsOf = [&](int order, Real offset) {
        const auto f = [&, order, offset](Real t) {
            const std::array<State, 4> d = modal::derivativesAt(r, t);
            return std::array<Real, 2> { d[size_t(order)].v2 - offset, d[size_t(order) + 1].v2 };
        };
        const auto slope = [&, order](Real t) {
            const std::array<State, 4> d = modal::derivativesAt(r, t);
            return std::array<Real, 2> { d[size_t(order) + 1].v2, d[size_t(order) + 2].v2 };
        };
        const auto atGrid = [order, offset](const std::array<State, 4> &x) {
            return std::array<Real, 2> { x[size_t(order)].v2 - offset, x[size_t(order) + 1].v2 };
        };
        return modal::windowRoots(f, slope, grid, atGrid);
    };
    Breakout b;
    b.voltage = voltage;
    const std::vector<Root<Real>> extremes = rootsOf(1, 0);
    for (const Root<Real> &extreme : extremes) {
        const long double v2 = std::fabs(r.at(extreme.t).v2);
        if (v2 > b.largest) {
            b.largest = v2;
            b.timeOfLargest = extreme.t;
        }
    }
    // v2 starts at 0 and leaves it slowly: its rounding there can pass zero. Its half cycles
    // count from its first real extreme on.
    Real firstSwing = 0;
    for (const Root<Real> &extreme : extremes) {
        if (std::fabs(r.at(extreme.t).v2) > 1e-9L * b.largest) {
            firstSwing = extreme.t;
            break;
        }
    }
    std::optional<Real> first;
    for (const Real offset : { voltage, -voltage }) {
        const std::vector<Root<Real>> roots = rootsOf(0, offset);
        if (!roots.empty() && (!first || roots.front().t < *first))
            first = roots.front().t;
    }
    if (!first)
        return b;
    BreakoutInstant at;
    at.time = *first;
    const State x = r.at(at.time);
    at.v2 = x.v2;
    at.outputEnergy = r.outputEnergy(x);
    at.share = at.outputEnergy / r.initialEnergy();
    at.halfCycle = 1;
    for (const Root<Real> &zero : rootsOf(0, 0))
        if (zero.t > firstSwing && zero.t < at.time)
            ++at.halfCycle;
    b.first = at;
    return b;
}
