// SPDX-License-Identifier: GPL-3.0-or-later
// The lossy analysis of any network whose response is a sum of modes: a grid over the window,
// the roots of the output share's slope and of the C1 current on it, each refined on the
// closed form. A response R gives:
//   R::State, R::Mode (with `lambda`, 1/s), modes(), at(t), derivatives(t, out, count),
//   outputForm(a, b), outputEnergy(x), storedEnergy(x), c1Energy(x), initialEnergy(), share(t),
//   static addMode(State &x, const Mode &mode, std::complex<long double> w): x += Re(a w),
//   static c1Voltage(const State &x).
#pragma once

#include "interruption.h"
#include "lossanalysis.h"
#include "rootscan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <optional>
#include <vector>

namespace modal {

using Real = long double;

inline constexpr int pointsPerPeriod = 32; // of the fastest term of the share, at twice a mode
inline constexpr size_t largestGrid = 1 << 22;

// The grid over 0 <= t <= window: a step fine for the fastest oscillation of the modes.
template<class R> std::vector<Real> windowGrid(const R &response, Real window)
{
    Real fastest = 0; // rad/s
    for (const auto &mode : response.modes())
        fastest = std::max(fastest, std::abs(mode.lambda.imag()));
    size_t intervals = 64;
    if (fastest > 0) {
        const Real periods = window * 2 * fastest / (2 * 3.14159265358979323846264338327950288L);
        intervals = std::max(intervals, size_t(std::ceil(periods * pointsPerPeriod)));
    }
    intervals = std::min(intervals, largestGrid);
    std::vector<Real> grid(intervals + 1);
    for (size_t i = 0; i <= intervals; ++i)
        grid[i] = window * Real(i) / Real(intervals);
    grid.back() = window;
    return grid;
}

// The state and its first three derivatives at every grid point, each mode's exponential
// stepped by its growth over one step (the grid only brackets the roots; they are refined on
// the closed form).
template<class R> struct GridStates
{
    std::vector<Real> t;
    std::vector<std::array<typename R::State, 4>> x;
};

template<class R> GridStates<R> gridStates(const R &r, std::vector<Real> grid)
{
    GridStates<R> g;
    g.t = std::move(grid);
    g.x.resize(g.t.size());
    const Real h = g.t.size() > 1 ? g.t[1] - g.t[0] : 0;
    for (const auto &mode : r.modes()) {
        const std::complex<Real> step = std::exp(mode.lambda * h);
        std::complex<Real> z = 1;
        for (size_t i = 0; i < g.t.size(); ++i) {
            if (i % 256 == 0) {
                checkInterruption();
                z = std::exp(mode.lambda * g.t[i]);
            }
            std::complex<Real> w = z;
            for (typename R::State &x : g.x[i]) {
                R::addMode(x, mode, w);
                w *= mode.lambda;
            }
            z *= step;
        }
    }
    return g;
}

// Roots within the window that are not the start itself (where the slopes vanish by the
// initial state and only rounding gives them a sign). atGrid gives f and its slope from the
// grid's states.
template<class R, class F, class S, class G>
std::vector<Root<Real>> windowRoots(const F &f, const S &slope, const GridStates<R> &grid,
                                    const G &atGrid)
{
    std::vector<std::array<Real, 2>> values(grid.t.size());
    for (size_t i = 0; i < grid.t.size(); ++i)
        values[i] = atGrid(grid.x[i]);
    std::vector<Root<Real>> roots = scanRoots<Real>(f, slope, grid.t, values);
    const Real start = grid.t.back() * 1e-9L;
    std::erase_if(roots, [start](const Root<Real> &root) { return root.t <= start; });
    return roots;
}

template<class R> std::array<typename R::State, 4> derivativesAt(const R &r, Real t)
{
    std::array<typename R::State, 4> x;
    r.derivatives(t, x.data(), 4);
    return x;
}

// The share's slope and curvature (times E0) of the states x, x', x'', and the curvature and
// its slope.
template<class R, class State> std::array<Real, 2> shareSlope(const R &r, const State *x)
{
    return { r.outputForm(x[0], x[1]), r.outputForm(x[1], x[1]) + r.outputForm(x[0], x[2]) };
}

template<class R, class State> std::array<Real, 2> shareCurvature(const R &r, const State *x)
{
    return { r.outputForm(x[1], x[1]) + r.outputForm(x[0], x[2]),
             3 * r.outputForm(x[1], x[2]) + r.outputForm(x[0], x[3]) };
}

template<class R> std::vector<SharePeak> peaksOf(const R &r, const GridStates<R> &grid)
{
    using State = typename R::State;
    const Real energy = r.initialEnergy();
    const auto slope = [&](Real t) { return shareSlope(r, derivativesAt(r, t).data()); };
    const auto curvature = [&](Real t) { return shareCurvature(r, derivativesAt(r, t).data()); };
    const auto atGrid = [&](const std::array<State, 4> &x) { return shareSlope(r, x.data()); };
    std::vector<SharePeak> peaks;
    for (const Root<Real> &root : windowRoots(slope, curvature, grid, atGrid)) {
        if (!root.rising)
            peaks.push_back({ root.t, r.outputEnergy(r.at(root.t)) / energy });
    }
    return peaks;
}

template<class R> std::vector<QuenchInstant> zerosOf(const R &r, const GridStates<R> &grid)
{
    using State = typename R::State;
    const Real energy = r.initialEnergy();
    // C1's current over C1 (v1') and its slope, and that slope and its own.
    const auto current = [&](Real t) {
        const std::array<State, 4> d = derivativesAt(r, t);
        return std::array<Real, 2> { R::c1Voltage(d[1]), R::c1Voltage(d[2]) };
    };
    const auto currentSlope = [&](Real t) {
        const std::array<State, 4> d = derivativesAt(r, t);
        return std::array<Real, 2> { R::c1Voltage(d[2]), R::c1Voltage(d[3]) };
    };
    const auto atGrid = [](const std::array<State, 4> &x) {
        return std::array<Real, 2> { R::c1Voltage(x[1]), R::c1Voltage(x[2]) };
    };
    std::vector<QuenchInstant> zeros;
    for (const Root<Real> &root : windowRoots(current, currentSlope, grid, atGrid)) {
        const State x = r.at(root.t);
        const Real inC1 = r.c1Energy(x);
        zeros.push_back({ root.t, (r.storedEnergy(x) - inC1) / energy, inC1 / energy });
    }
    return zeros;
}

inline std::optional<size_t> bestOf(const std::vector<SharePeak> &peaks, size_t halfcycles)
{
    const size_t count = halfcycles == 0 ? peaks.size() : std::min(halfcycles, peaks.size());
    std::optional<size_t> best;
    for (size_t i = 0; i < count; ++i)
        if (!best || peaks[i].share > peaks[*best].share)
            best = i;
    return best;
}

// The peaks of the share in 0 < t <= 1.5 T.
template<class R> std::vector<SharePeak> sharePeaksOf(const R &response, Real transferTime)
{
    return peaksOf(response,
                   gridStates(response, windowGrid(response, analysisWindow * transferTime)));
}

// Every figure of LossAnalysis but the resistances.
template<class R> LossAnalysis analyze(const R &response, Real transferTime, size_t halfcycles)
{
    const GridStates<R> grid
        = gridStates(response, windowGrid(response, analysisWindow * transferTime));
    LossAnalysis a;
    a.transferTime = transferTime;
    a.shareAtT = response.share(transferTime);
    a.peaks = peaksOf(response, grid);
    if (!a.peaks.empty())
        a.first = a.peaks.front();
    if (const std::optional<size_t> best = bestOf(a.peaks, halfcycles)) {
        a.best = a.peaks[*best];
        a.bestIndex = *best + 1;
    }
    a.currentZeros = zerosOf(response, grid);
    for (const QuenchInstant &zero : a.currentZeros)
        if (!a.bestQuench || zero.trapped > a.bestQuench->trapped)
            a.bestQuench = zero;
    for (const auto &mode : response.modes())
        if (mode.lambda.imag() > 0)
            a.modes.push_back({ mode.frequency(), mode.quality() });
    std::sort(a.modes.begin(), a.modes.end(),
              [](const ModeFigures &x, const ModeFigures &y) { return x.frequency < y.frequency; });
    return a;
}

} // namespace modal
