// SPDX-License-Identifier: GPL-3.0-or-later
// The tap solve: a scan in ln L1, halved where the structure of the burst changes, and a
// safeguarded secant on each bracket of constant structure.
#include "tapsolve.h"

#include "driveburst.h"
#include "driveerror.h"
#include "engineering.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

// One burst at one tap: sigma_N v1(tN) (positive as C1 is charged after a half cycle of the
// last sign) and the count of extrema in every half cycle.
struct TapPoint
{
    long double u = 0; // ln(L1 / start)
    long double f = 0; // V
    std::vector<size_t> turns;
};

std::string microhenries(long double L)
{
    return EngineeringStr(double(L), "H", 5);
}

class TapSearch
{
public:
    TapSearch(const TapNetwork &network, const DriveSettings &settings, long double start)
        : m_network(network)
        , m_settings(settings)
        , m_start(start)
    {
        m_settings.overCurrent.reset(); // the burst of N half cycles, whatever its current
    }

    TapPoint at(long double u)
    {
        const long double L1 = m_start * std::exp(u);
        const LossyNetwork n = driveNetwork(m_network.C1, L1, m_network.L2, m_network.C2,
                                            m_network.k12, m_network.losses);
        const DriveSystem system(n);
        const DriveBurst burst = runBurst(system, m_settings);
        TapPoint p;
        p.u = u;
        p.f = burst.halfCycles.back().sign * burst.end()[V1];
        for (const DriveHalfCycle &half : burst.halfCycles)
            p.turns.push_back(half.turns);
        m_scale = std::max(m_scale, std::abs(burst.end()[V1]));
        if (!m_best || std::abs(p.f) < std::abs(m_best->f))
            m_best = p;
        return p;
    }

    // The interval [a, b]: halved where the structure differs at its ends, a root refined
    // where it is the same and f changes sign.
    void explore(const TapPoint &a, const TapPoint &b)
    {
        if (a.turns == b.turns) {
            if ((a.f < 0) != (b.f < 0))
                refine(a, b);
            return;
        }
        const bool signChange = (a.f < 0) != (b.f < 0);
        // Without a sign change only a pair of roots could hide inside: looked for down to
        // a width that no tap is wound to.
        if (!signChange && b.u - a.u <= narrowPair)
            return;
        if (b.u - a.u <= narrowest) {
            // A change of structure located: within this width the burst's switchings
            // decide at the rounding of the current's near zeros.
            if (signChange)
                ++m_jumps;
            return;
        }
        const TapPoint m = at((a.u + b.u) / 2);
        explore(a, m);
        explore(m, b);
    }

    std::vector<TapPoint> roots;
    std::optional<TapPoint> m_best;
    size_t m_jumps = 0;
    long double m_scale = 0;

private:
    static constexpr long double narrowest = 1e-12L; // of ln L1
    static constexpr long double narrowPair = 1e-6L;

    // Illinois steps inside the bracket, a halving wherever the structure changes inside.
    void refine(TapPoint a, TapPoint b)
    {
        long double fa = a.f, fb = b.f; // the secant's values: an end that stays is halved
        int kept = 0; // -1: a was kept by the last step, +1: b
        for (int iteration = 0; iteration < 200; ++iteration) {
            const TapPoint &closer = std::abs(a.f) <= std::abs(b.f) ? a : b;
            if (b.u - a.u <= 8 * std::numeric_limits<long double>::epsilon() * (1 + std::abs(a.u))
                || std::abs(closer.f) <= 1e-13L * m_scale) {
                // A jump narrowed down leaves a gap; a root leaves none.
                if (std::abs(closer.f) <= 1e-9L * m_scale)
                    roots.push_back(closer);
                else
                    ++m_jumps;
                return;
            }
            long double u = a.u - fa * (b.u - a.u) / (fb - fa);
            if (!(u > a.u && u < b.u))
                u = a.u + (b.u - a.u) / 2;
            const TapPoint m = at(u);
            if (m.turns != a.turns) {
                explore(a, m);
                explore(m, b);
                return;
            }
            if ((m.f < 0) == (a.f < 0)) {
                a = m;
                fa = m.f;
                if (kept == 1)
                    fb /= 2;
                kept = 1;
            } else {
                b = m;
                fb = m.f;
                if (kept == -1)
                    fa /= 2;
                kept = -1;
            }
        }
    }

    TapNetwork m_network;
    DriveSettings m_settings;
    long double m_start;
};

} // namespace

long double tunedL1(const TapNetwork &n)
{
    return n.L2 * (n.C2 + n.losses.streamer) / n.C1;
}

TapSolution solveTap(const TapNetwork &network, const DriveSettings &settings, long double startL1)
{
    if (!settings.halfCycles)
        throw DriveError("The tap solve needs the burst's length as a number of half cycles: an "
                         "on-time ends it after a count that moves with the tap");
    if (*settings.halfCycles > largestTapHalfCycles)
        throw DriveError("The tap solve takes a burst of at most 1000 half cycles: its scan "
                         "grows with the square of their number");
    if (settings.lead > 0)
        throw DriveError("The tap solve needs the bridge to stop at a zero of the current: "
                         "leave out the lead");
    if (settings.start && settings.start->halfCycles >= *settings.halfCycles)
        throw DriveError("The tap solve needs the last switching at a zero of the current: the "
                         "open-loop start covers the whole burst");
    if (!(startL1 > 0 && std::isfinite(startL1)))
        throw DriveError("The tap solve needs a start L1 that is a finite number above 0");
    checkDriveSettings(settings);
    TapSearch search(network, settings, startL1);
    const long double range = 2 * std::log(tapSearchTuning);
    // Steps of a quarter of the change that turns the N-th switching by a half cycle.
    const size_t N = *settings.halfCycles;
    const long double step = std::min(0.05L, 1 / (2.0L * N));
    const size_t steps = size_t(std::ceil(2 * range / step));
    std::vector<TapPoint> points;
    for (size_t j = 0; j <= steps; ++j)
        points.push_back(search.at(-range + 2 * range * j / steps));
    for (size_t j = 0; j + 1 < points.size(); ++j)
        search.explore(points[j], points[j + 1]);

    TapSolution s;
    s.low = startL1 * std::exp(-range);
    s.high = startL1 * std::exp(range);
    s.jumps = search.m_jumps;
    if (!search.roots.empty()) {
        const TapPoint &nearest = *std::min_element(
            search.roots.begin(), search.roots.end(),
            [](const TapPoint &a, const TapPoint &b) { return std::abs(a.u) < std::abs(b.u); });
        s.found = true;
        s.L1 = startL1 * std::exp(nearest.u);
        s.v1End = nearest.f;
        return s;
    }
    const TapPoint &best = *search.m_best;
    s.L1 = startL1 * std::exp(best.u);
    s.v1End = best.f;
    const auto volts = [](long double v) { return EngineeringStr(double(std::abs(v)), "V", 4); };
    const std::string smallest = volts(best.f);
    // Where the primary comes nearest to empty in that burst: a count of half cycles to try.
    const DriveSystem bestSystem(
        driveNetwork(network.C1, s.L1, network.L2, network.C2, network.k12, network.losses));
    DriveSettings unlimited = settings;
    unlimited.overCurrent.reset();
    const DriveBurst bestBurst = runBurst(bestSystem, unlimited);
    size_t emptiest = 0;
    for (size_t j = 1; j < bestBurst.halfCycles.size(); ++j)
        if (std::abs(bestBurst.halfCycles[j].state[V1])
            < std::abs(bestBurst.halfCycles[emptiest].state[V1]))
            emptiest = j;
    const std::string hint = emptiest + 1 < N
        ? "; there C1 holds least at switching " + std::to_string(emptiest + 1) + " ("
            + volts(bestBurst.halfCycles[emptiest].state[V1]) + ")"
        : "";
    const std::string range_ = "from " + microhenries(s.low) + " to " + microhenries(s.high);
    const std::string nth = "switching " + std::to_string(N);
    s.reason = s.jumps > 0 ? "v1 at " + nth + " changes sign " + range_
            + " only where a half cycle gains or loses a zero of i1, so no tap there empties C1; "
              "|v1| is smallest, "
            + smallest + ", at " + microhenries(s.L1) + hint
                           : "v1 at " + nth + " keeps its sign for every tap " + range_
            + ", so the primary is never empty there; |v1| is smallest, " + smallest + ", at "
            + microhenries(s.L1) + hint;
    return s;
}
