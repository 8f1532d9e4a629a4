// SPDX-License-Identifier: GPL-3.0-or-later
// When in the bang the output breaks out: the first instant at which the output voltage of a
// lossy network reaches a top load's breakout voltage, and the energy in the output then.
#pragma once

#include "lossanalysis.h"
#include "lossynetwork.h"
#include "modalanalysis.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

struct BreakoutInstant
{
    long double time = 0; // s from the initial state
    long double v2 = 0; // V, the output voltage then (its sign)
    size_t halfCycle = 0; // of the output voltage: 1 before its first zero
    long double outputEnergy = 0; // J in the output capacitance then
    long double share = 0; // of the initial energy
};

// The breakout voltage asked for, and where it came from.
struct BreakoutVoltage
{
    long double volts = 0;
    std::string source; // "given", or the top load and the threshold it came from
};

struct Breakout
{
    long double voltage = 0; // V, the breakout voltage
    std::optional<BreakoutInstant> first; // empty: it stays below it in 0 < t <= 1.5 T
    long double largest = 0; // V, the largest |output voltage| in that window
    long double timeOfLargest = 0; // s
    long double initialEnergy = 0; // J of the bang
};

// Throws LossInputError naming --breakout unless the voltage is positive and finite.
void checkBreakoutVoltage(long double voltage);

// For the network started from `initial` volts on C1 (or amperes in L1, by its mode): see
// breakoutOfResponse. Throws LossError for a network that is not physical.
Breakout breakoutOf(const LossyNetwork &network, long double initial, long double voltage);

// For a modal response R (as modalanalysis.h takes it) whose output voltage is
// output(state), in volts: the roots of output - V and output + V bracketed on the modal
// analysis's grid over 0 < t <= 1.5 transferTime and refined on the closed form, the earliest
// taken; the zeros of the output before it count its half cycles (from its first real swing:
// it starts at 0, and its rounding there can pass zero), its extremes and the window's end
// (where an output that only decays or only rises is largest) give the largest |output|.
template<class R, class Output>
Breakout breakoutOfResponse(const R &r, long double transferTime, long double voltage,
                            const Output &output)
{
    checkBreakoutVoltage(voltage);
    using State = typename R::State;
    using Real = modal::Real;
    const modal::GridStates<R> grid
        = modal::gridStates(r, modal::windowGrid(r, analysisWindow * transferTime));
    // The output's order-th derivative less `offset`, and its slope.
    const auto rootsOf = [&](int order, Real offset) {
        const auto at = [&, order](const std::array<State, 4> &d, int shift) {
            return output(d[size_t(order + shift)]);
        };
        const auto f = [&, offset](Real t) {
            const std::array<State, 4> d = modal::derivativesAt(r, t);
            return std::array<Real, 2> { at(d, 0) - offset, at(d, 1) };
        };
        const auto slope = [&](Real t) {
            const std::array<State, 4> d = modal::derivativesAt(r, t);
            return std::array<Real, 2> { at(d, 1), at(d, 2) };
        };
        const auto atGrid = [&, offset](const std::array<State, 4> &x) {
            return std::array<Real, 2> { at(x, 0) - offset, at(x, 1) };
        };
        return modal::windowRoots(f, slope, grid, atGrid);
    };
    Breakout b;
    b.voltage = voltage;
    b.initialEnergy = r.initialEnergy();
    const std::vector<Root<Real>> extremes = rootsOf(1, 0);
    std::vector<Real> candidates { grid.t.back() };
    for (const Root<Real> &extreme : extremes)
        candidates.push_back(extreme.t);
    for (const Real t : candidates) {
        const long double v = std::fabs(output(r.at(t)));
        if (v > b.largest) {
            b.largest = v;
            b.timeOfLargest = t;
        }
    }
    // No zero counts before the output's first real swing, an extreme: from 0 it must turn
    // before it can pass zero.
    Real firstSwing = std::numeric_limits<Real>::infinity();
    for (const Root<Real> &extreme : extremes) {
        if (std::fabs(output(r.at(extreme.t))) > 1e-9L * b.largest) {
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
    at.v2 = output(x);
    at.outputEnergy = r.outputEnergy(x);
    at.share = at.outputEnergy / b.initialEnergy;
    at.halfCycle = 1;
    for (const Root<Real> &zero : rootsOf(0, 0))
        if (zero.t > firstSwing && zero.t < at.time)
            ++at.halfCycle;
    b.first = at;
    return b;
}
