// SPDX-License-Identifier: GPL-3.0-or-later
#include "medhurst.h"

#include <array>
#include <cmath>

namespace {

struct Row
{
    long double ratio; // H/D
    long double K; // pF/cm
};

// clang-format off
constexpr std::array<Row, 33> table { {
    { 0.10L, 0.96L }, { 0.15L, 0.79L }, { 0.20L, 0.70L }, { 0.25L, 0.64L }, { 0.30L, 0.60L },
    { 0.35L, 0.57L }, { 0.40L, 0.54L }, { 0.45L, 0.52L }, { 0.50L, 0.50L }, { 0.60L, 0.48L },
    { 0.70L, 0.47L }, { 0.80L, 0.46L }, { 0.90L, 0.46L }, { 1.0L, 0.46L },  { 1.5L, 0.47L },
    { 2.0L, 0.50L },  { 2.5L, 0.56L },  { 3.0L, 0.61L },  { 3.5L, 0.67L },  { 4.0L, 0.72L },
    { 4.5L, 0.77L },  { 5.0L, 0.81L },  { 6.0L, 0.92L },  { 7.0L, 1.01L },  { 8.0L, 1.12L },
    { 9.0L, 1.22L },  { 10L, 1.32L },   { 15L, 1.86L },   { 20L, 2.36L },   { 25L, 2.9L },
    { 30L, 3.4L },    { 40L, 4.6L },    { 50L, 5.8L },
} };
// clang-format on

constexpr size_t rows = table.size();

long double x(size_t i)
{
    return std::log(table[i].ratio);
}

long double secant(size_t i) // from row i to row i + 1
{
    return (table[i + 1].K - table[i].K) / (x(i + 1) - x(i));
}

// The slope at an inner row: the weighted harmonic mean of the neighbouring secants, 0 where
// they differ in sign or one is 0 (a local extremum or a flat stretch).
long double innerSlope(size_t i)
{
    const long double before = secant(i - 1);
    const long double after = secant(i);
    if (before * after <= 0)
        return 0;
    const long double h0 = x(i) - x(i - 1);
    const long double h1 = x(i + 1) - x(i);
    const long double w1 = 2 * h1 + h0;
    const long double w2 = h1 + 2 * h0;
    return (w1 + w2) / (w1 / before + w2 / after);
}

// The slope at an end row: the three-point difference, kept to the end secant's sign and
// within three times it.
long double endSlope(size_t end, size_t next, size_t third)
{
    const long double h0 = x(next) - x(end);
    const long double h1 = x(third) - x(next);
    const long double s0 = (table[next].K - table[end].K) / h0;
    const long double s1 = (table[third].K - table[next].K) / h1;
    long double d = ((2 * h0 + h1) * s0 - h0 * s1) / (h0 + h1);
    if (d * s0 <= 0)
        d = 0;
    else if (s0 * s1 <= 0 && std::fabs(d) > 3 * std::fabs(s0))
        d = 3 * s0;
    return d;
}

long double slopeAt(size_t i)
{
    if (i == 0)
        return endSlope(0, 1, 2);
    if (i == rows - 1)
        return endSlope(rows - 1, rows - 2, rows - 3);
    return innerSlope(i);
}

// The power law K = K_end (ratio / ratio_end)^p through the two rows at one end.
long double endPowerLaw(size_t end, size_t next, long double ratio)
{
    const long double p
        = std::log(table[next].K / table[end].K) / std::log(table[next].ratio / table[end].ratio);
    return table[end].K * std::pow(ratio / table[end].ratio, p);
}

} // namespace

long double medhurstK(long double ratio)
{
    if (ratio <= table.front().ratio)
        return endPowerLaw(0, 1, ratio);
    if (ratio >= table.back().ratio)
        return endPowerLaw(rows - 1, rows - 2, ratio);
    size_t i = 0;
    while (table[i + 1].ratio < ratio)
        ++i;
    // The cubic Hermite piece between rows i and i + 1.
    const long double h = x(i + 1) - x(i);
    const long double t = (std::log(ratio) - x(i)) / h;
    const long double t2 = t * t;
    const long double t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * table[i].K + (t3 - 2 * t2 + t) * h * slopeAt(i)
        + (-2 * t3 + 3 * t2) * table[i + 1].K + (t3 - t2) * h * slopeAt(i + 1);
}

MedhurstCapacitance medhurstSelfCapacitance(const Solenoid &coil)
{
    MedhurstCapacitance m;
    m.ratio = coil.length() / coil.diameter;
    m.K = medhurstK(m.ratio);
    // A ratio on an end row from rounded texts (10 turns of 1 mm on 10 cm) is on the table.
    m.extrapolated = m.ratio < medhurstSmallestRatio * (1 - 1e-12L)
        || m.ratio > medhurstLargestRatio * (1 + 1e-12L);
    m.capacitance = m.K * coil.diameter * 100 * 1e-12L;
    return m;
}

long double medhurstCapacitance(const Solenoid &coil)
{
    return medhurstSelfCapacitance(coil).capacitance;
}
