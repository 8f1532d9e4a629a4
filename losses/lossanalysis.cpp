// SPDX-License-Identifier: GPL-3.0-or-later
// The lossy analysis: a grid over the window from the modes, the roots of the share's slope
// and of the C1 current on it, each refined on the closed form.
#include "lossanalysis.h"

#include "lossyresponse.h"
#include "rootscan.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

using Real = long double;
using LossState = LossyState;

constexpr int pointsPerPeriod = 32; // of the fastest term of the share, at twice a mode
constexpr size_t largestGrid = 1 << 22;

// The grid over 0 <= t <= window: a step fine for the fastest oscillation of the modes.
std::vector<Real> windowGrid(const LossyResponse &response, Real window)
{
    Real fastest = 0; // rad/s
    for (const LossyMode &mode : response.modes())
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
struct GridStates
{
    std::vector<Real> t;
    std::vector<std::array<LossState, 4>> x;
};

GridStates gridStates(const LossyResponse &r, std::vector<Real> grid)
{
    GridStates g;
    g.t = std::move(grid);
    g.x.resize(g.t.size());
    const Real h = g.t.size() > 1 ? g.t[1] - g.t[0] : 0;
    for (const LossyMode &mode : r.modes()) {
        const std::complex<Real> step = std::exp(mode.lambda * h);
        std::complex<Real> z = 1;
        for (size_t i = 0; i < g.t.size(); ++i) {
            if (i % 256 == 0)
                z = std::exp(mode.lambda * g.t[i]);
            std::complex<Real> w = z;
            for (LossState &x : g.x[i]) {
                x.v1 += (mode.amplitude[0] * w).real();
                x.i1 += (mode.amplitude[1] * w).real();
                x.v2 += (mode.amplitude[2] * w).real();
                x.i2 += (mode.amplitude[3] * w).real();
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
template<class F, class S, class G>
std::vector<Root<Real>> windowRoots(const F &f, const S &slope, const GridStates &grid,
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

struct Derivatives
{
    LossState x[4];
};

Derivatives derivativesAt(const LossyResponse &r, Real t)
{
    Derivatives d;
    r.derivatives(t, d.x, 4);
    return d;
}

// The share's slope and curvature (times E0) of the states x, x', x'', and the curvature and
// its slope.
std::array<Real, 2> shareSlope(const LossyResponse &r, const LossState *x)
{
    return { r.outputForm(x[0], x[1]), r.outputForm(x[1], x[1]) + r.outputForm(x[0], x[2]) };
}

std::array<Real, 2> shareCurvature(const LossyResponse &r, const LossState *x)
{
    return { r.outputForm(x[1], x[1]) + r.outputForm(x[0], x[2]),
             3 * r.outputForm(x[1], x[2]) + r.outputForm(x[0], x[3]) };
}

std::vector<SharePeak> peaksOf(const LossyResponse &r, const GridStates &grid)
{
    const Real energy = r.initialEnergy();
    const auto slope = [&](Real t) { return shareSlope(r, derivativesAt(r, t).x); };
    const auto curvature = [&](Real t) { return shareCurvature(r, derivativesAt(r, t).x); };
    const auto atGrid = [&](const std::array<LossState, 4> &x) { return shareSlope(r, x.data()); };
    std::vector<SharePeak> peaks;
    for (const Root<Real> &root : windowRoots(slope, curvature, grid, atGrid)) {
        if (!root.rising)
            peaks.push_back({ root.t, r.outputEnergy(r.at(root.t)) / energy });
    }
    return peaks;
}

std::vector<QuenchInstant> zerosOf(const LossyResponse &r, const GridStates &grid)
{
    const Real energy = r.initialEnergy();
    // C1's current over C1 (v1') and its slope, and that slope and its own.
    const auto current = [&](Real t) {
        const Derivatives d = derivativesAt(r, t);
        return std::array<Real, 2> { d.x[1].v1, d.x[2].v1 };
    };
    const auto currentSlope = [&](Real t) {
        const Derivatives d = derivativesAt(r, t);
        return std::array<Real, 2> { d.x[2].v1, d.x[3].v1 };
    };
    const auto atGrid = [](const std::array<LossState, 4> &x) {
        return std::array<Real, 2> { x[1].v1, x[2].v1 };
    };
    std::vector<QuenchInstant> zeros;
    for (const Root<Real> &root : windowRoots(current, currentSlope, grid, atGrid)) {
        const LossState x = r.at(root.t);
        zeros.push_back({ root.t, (r.storedEnergy(x) - r.c1Energy(x)) / energy });
    }
    return zeros;
}

std::optional<size_t> bestOf(const std::vector<SharePeak> &peaks, size_t halfcycles)
{
    const size_t count = halfcycles == 0 ? peaks.size() : std::min(halfcycles, peaks.size());
    std::optional<size_t> best;
    for (size_t i = 0; i < count; ++i)
        if (!best || peaks[i].share > peaks[*best].share)
            best = i;
    return best;
}

} // namespace

LossAnalysis analyzeLosses(const LossyNetwork &network, size_t halfcycles)
{
    const LossyResponse response(network);
    const GridStates grid
        = gridStates(response, windowGrid(response, analysisWindow * network.transferTime));
    LossAnalysis a;
    a.R1 = network.R1;
    a.R2 = network.R2;
    a.transferTime = network.transferTime;
    a.shareAtT = response.share(network.transferTime);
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
    for (const LossyMode &mode : response.modes())
        if (mode.lambda.imag() > 0)
            a.modes.push_back({ mode.frequency(), mode.quality() });
    std::sort(a.modes.begin(), a.modes.end(),
              [](const ModeFigures &x, const ModeFigures &y) { return x.frequency < y.frequency; });
    return a;
}

std::vector<SharePeak> sharePeaks(const LossyNetwork &network)
{
    const LossyResponse response(network);
    return peaksOf(
        response,
        gridStates(response, windowGrid(response, analysisWindow * network.transferTime)));
}

long double bestShare(const LossyNetwork &network, size_t halfcycles)
{
    const std::vector<SharePeak> peaks = sharePeaks(network);
    const std::optional<size_t> best = bestOf(peaks, halfcycles);
    return best ? peaks[*best].share : 0;
}
