// SPDX-License-Identifier: GPL-3.0-or-later
#include "surfacefield.h"

#include "coilerror.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace {

// The neighbour of ring i on its profile (side -1 or +1); none past an end on the axis.
std::optional<size_t> neighbour(size_t i, int side, size_t count, ProfileEnds ends)
{
    if (ends == ProfileEnds::Closed)
        return side < 0 ? (i + count - 1) % count : (i + 1) % count;
    if ((side < 0 && i == 0) || (side > 0 && i + 1 == count))
        return std::nullopt;
    return side < 0 ? i - 1 : i + 1;
}

RingPanel halfOf(const RingPanel &p, bool second)
{
    if (p.arc)
        return RingPanel::arcPiece(p.rc, p.zc, p.rho, p.start + (second ? p.span / 2 : 0),
                                   p.span / 2);
    const double rm = p.r(0.5);
    const double zm = p.z(0.5);
    return second ? RingPanel::segment(rm, zm, p.r1, p.z1) : RingPanel::segment(p.r0, p.z0, rm, zm);
}

// The first ring whose |density| is the largest to within rounding: of rings that mirror each
// other (a torus's about its equator) the first, whatever the last bits of their densities.
size_t largestRing(const double *density, size_t count)
{
    double largest = 0;
    for (size_t j = 0; j < count; ++j)
        largest = std::max(largest, std::fabs(density[j]));
    size_t best = 0;
    while (best + 1 < count && std::fabs(density[best]) < largest * (1 - 1e-12))
        ++best;
    return best;
}

// The rings with the largest one and `reach` on each side of it halved.
std::vector<RingPanel> refinedAround(const std::vector<RingPanel> &rings, size_t best,
                                     ProfileEnds ends, size_t reach)
{
    const size_t count = rings.size();
    std::vector<bool> halve(count, false);
    halve[best] = true;
    for (const int side : { -1, 1 }) {
        size_t i = best;
        for (size_t step = 0; step < reach; ++step) {
            const std::optional<size_t> next = neighbour(i, side, count, ends);
            if (!next)
                break;
            i = *next;
            halve[i] = true;
        }
    }
    std::vector<RingPanel> refined;
    refined.reserve(count + 2 * reach + 1);
    for (size_t i = 0; i < count; ++i) {
        if (!halve[i]) {
            refined.push_back(rings[i]);
            continue;
        }
        refined.push_back(halfOf(rings[i], false));
        refined.push_back(halfOf(rings[i], true));
    }
    return refined;
}

} // namespace

FieldPeak densityPeak(const std::vector<RingPanel> &rings, const double *density, ProfileEnds ends)
{
    const size_t count = rings.size();
    const size_t best = largestRing(density, count);
    const long double b = std::fabs(density[best]);
    const long double own = rings[best].length();
    // Each neighbour's density and the distance of its midpoint along the profile; across a
    // pole the ring's mirror image is itself.
    long double value[2];
    long double distance[2];
    for (const int side : { 0, 1 }) {
        const std::optional<size_t> j = neighbour(best, side ? 1 : -1, count, ends);
        value[side] = j ? std::fabs(density[*j]) : b;
        distance[side] = j ? (own + rings[*j].length()) / 2 : own;
    }
    // The parabola through (-d0, a), (0, b), (d1, c): b + p x + q x^2.
    const long double d0 = distance[0];
    const long double d1 = distance[1];
    const long double s0 = (b - value[0]) / d0; // slope before the middle
    const long double s1 = (value[1] - b) / d1; // after it
    const long double q = (s1 - s0) / (d0 + d1);
    const long double p = s0 + q * d0;
    long double x = 0; // the vertex along the profile from the ring's midpoint, metres
    long double peakValue = b;
    if (q < 0) {
        x = std::clamp(-p / (2 * q), -d0 / 2, d1 / 2);
        peakValue = b + p * x + q * x * x;
    }
    FieldPeak peak;
    peak.perVolt = 4 * std::numbers::pi_v<long double> * peakValue;
    // The place: on the ring itself or on the neighbour the vertex lies in.
    const long double s = 0.5L + x / own;
    if (s >= 0 && s <= 1) {
        peak.r = rings[best].r(double(s));
        peak.z = rings[best].z(double(s));
    } else {
        const int side = s < 0 ? -1 : 1;
        const std::optional<size_t> j = neighbour(best, side, count, ends);
        const size_t at = j.value_or(best);
        const long double past = side < 0 ? -s * own : (s - 1) * own; // metres past the edge
        const long double t = side < 0 ? 1 - past / rings[at].length() : past / rings[at].length();
        peak.r = rings[at].r(double(std::clamp(t, 0.0L, 1.0L)));
        peak.z = rings[at].z(double(std::clamp(t, 0.0L, 1.0L)));
    }
    return peak;
}

FieldPeak refinedFieldPeak(std::vector<RingPanel> rings, std::vector<double> density,
                           ProfileEnds ends, const LoadDensities &solve, int levels)
{
    // A density the same everywhere but for the rings' discretization (a sphere alone): every
    // point is the peak, and the largest ring's midpoint stands for it, rather than a vertex
    // that the last bits of the densities would place.
    const auto [low, high]
        = std::minmax_element(density.begin(), density.end(),
                              [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    if (std::fabs(*high) - std::fabs(*low) < 1e-5 * std::fabs(*high)) {
        const size_t best = largestRing(density.data(), density.size());
        return { 4 * std::numbers::pi_v<long double> * std::fabs(density[best]), rings[best].r(0.5),
                 rings[best].z(0.5) };
    }
    FieldPeak coarse = densityPeak(rings, density.data(), ends);
    for (int level = 0; level < levels; ++level) {
        rings = refinedAround(rings, largestRing(density.data(), density.size()), ends, 4);
        density = solve(rings);
        const FieldPeak fine = densityPeak(rings, density.data(), ends);
        if (level + 1 == levels) {
            FieldPeak peak = fine;
            peak.perVolt = fine.perVolt + (fine.perVolt - coarse.perVolt) / 3;
            return peak;
        }
        coarse = fine;
    }
    return coarse;
}

TopLoadField topLoadField(const TopLoad &load)
{
    checkTopLoad(load);
    const bool grounded = bool(load.height);
    const auto solve = [grounded](const std::vector<RingPanel> &rings) {
        const RingCharges charges(rings, grounded);
        return charges.densities(std::vector<double>(charges.size(), 1.0));
    };
    const std::vector<RingPanel> rings = topLoadPanels(load);
    const RingCharges charges(rings, grounded);
    const std::vector<double> density = charges.densities(std::vector<double>(rings.size(), 1.0));
    TopLoadField field;
    field.capacitance = ringsCharge(charges, density.data(), 0, rings.size());
    const ProfileEnds ends
        = load.kind == TopLoadKind::Sphere ? ProfileEnds::OnAxis : ProfileEnds::Closed;
    field.peak = refinedFieldPeak(rings, density, ends, solve);
    return field;
}

void checkBreakoutField(long double threshold)
{
    if (!(threshold > 0) || !std::isfinite(threshold))
        throw CoilError("--threshold: the breakout field must be a positive field in V/m (3M is "
                        "the usual 30 kV/cm)");
}

long double breakoutVoltage(const FieldPeak &peak, long double threshold)
{
    checkBreakoutField(threshold);
    return threshold / peak.perVolt;
}
