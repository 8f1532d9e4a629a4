// SPDX-License-Identifier: GPL-3.0-or-later
#include "filaments.h"

#include "elliptic.h"

#include <cmath>

// Inductances of windings are built up from two closed formulas, one for a pair of coaxial circles
// and one for a single ring of round wire. The elliptic integrals supply the pair's value, and the
// winding sums scale each term by the weights of the turns involved.
long double mutualInductance(long double a, long double b, long double distance)
{
    const long double sum = a + b;
    const long double difference = a - b;
    const long double dd = distance * distance;
    const long double denominator = sum * sum + dd;
    const long double kSquared = 4 * a * b / denominator;
    // Formed from the difference of the radii rather than as 1 - k^2, which would lose digits for
    // circles close together.
    const long double kcSquared = (difference * difference + dd) / denominator;
    const EllipticIntegrals e = ellipticIntegrals(kSquared, kcSquared);
    // (2/k - k) K - (2/k) E = k ((2 - k^2) K - 2E) / k^2.
    return vacuumPermeability * std::sqrt(a * b) * std::sqrt(kSquared) * e.maxwellDifference;
}

long double ringSelfInductance(long double R, long double rho)
{
    // A ring of R = 0.1 m and rho = 1 mm has ln(800) - 1.75 = 4.93, about 0.62 uH.
    return vacuumPermeability * R * (std::log(8 * R / rho) - 1.75L);
}

long double windingInductance(const Winding &winding)
{
    const std::vector<Filament> &t = winding.turns;
    const long double rho = winding.wireDiameter / 2;
    long double self = 0;
    long double mutual = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        // A tapped turn of weight 0.25 counts 1/16 of its self-inductance but 1/4 of its mutual
        // inductance with a whole turn.
        self += t[i].weight * t[i].weight * ringSelfInductance(t[i].radius, rho);
        for (size_t j = i + 1; j < t.size(); ++j)
            mutual += t[i].weight * t[j].weight
                * mutualInductance(t[i].radius, t[j].radius, t[j].z - t[i].z);
    }
    return self + 2 * mutual;
}

long double windingMutualInductance(const Winding &a, const Winding &b)
{
    long double sum = 0;
    for (const Filament &p : a.turns) {
        long double row = 0;
        for (const Filament &s : b.turns)
            row += s.weight * mutualInductance(p.radius, s.radius, s.z - p.z);
        sum += p.weight * row;
    }
    return sum;
}
