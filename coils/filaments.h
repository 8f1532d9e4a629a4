// SPDX-License-Identifier: GPL-3.0-or-later
// Coaxial circular filaments: their mutual inductance, a round-wire ring's self-inductance,
// and the inductances of windings made of them.
#pragma once

#include <vector>

// Henries per metre.
inline constexpr long double vacuumPermeability = 1.25663706212e-6L;

// One turn of a winding as a circle on the common axis: its radius and height in metres,
// and the share of a whole turn it carries (1; less for the last turn of a tap).
struct Filament
{
    long double radius = 0;
    long double z = 0;
    long double weight = 1;
};

// A winding: its turns and the wire's diameter in metres (wire centres on the filaments).
struct Winding
{
    std::vector<Filament> turns;
    long double wireDiameter = 0;
};

// Henries between circles of radii a and b (m) whose planes are `distance` apart. Maxwell's
// formula for coaxial circles, M = mu0 sqrt(ab) [(2/k - k) K(k) - (2/k) E(k)],
// k^2 = 4ab / ((a+b)^2 + d^2), written as mu0 sqrt(ab) k (maxwellDifference) so that distant
// circles lose no digits. a, b > 0; coincident circles are not asked for.
long double mutualInductance(long double a, long double b, long double distance);

// Henries of a ring of radius R (m) bent from round wire of radius rho (m), current uniform
// over the wire's section (low frequency): Kirchhoff's formula
// L = mu0 R (ln(8R/rho) - 7/4), accurate to order (rho/R)^2.
long double ringSelfInductance(long double R, long double rho);

// The winding's inductance as the double sum over its turns, weight times weight:
// each turn's ring self-inductance and twice each pair's mutual inductance.
long double windingInductance(const Winding &winding);

// Henries between two windings on the same axis: the sum over every pair of turns.
long double windingMutualInductance(const Winding &a, const Winding &b);
