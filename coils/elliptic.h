// SPDX-License-Identifier: GPL-3.0-or-later
// The complete elliptic integrals K and E by the arithmetic-geometric mean, to the last bit
// of the 80-bit type.
#pragma once

// K(k) and E(k) of modulus k; also the combination that mutual inductances need.
struct EllipticIntegrals
{
    long double K = 0;
    long double E = 0;
    // ((2 - k^2) K - 2 E) / k^2, formed inside the mean without the subtraction, so that it
    // keeps every digit for small k (it tends to pi k^2 / 8).
    long double maxwellDifference = 0;
};

// For the modulus given as k^2 and the complementary modulus k'^2 = 1 - k^2, each passed on
// its own so that a caller with a small k'^2 keeps its digits; 0 <= k^2 < 1, k^2 + k'^2 = 1.
// Gauss's arithmetic-geometric mean: K = pi / (2 M(1, k')), and Legendre's relation
// E = K (1 - sum 2^(n-1) c_n^2) with c_0 = k, c_n = (a_(n-1) - b_(n-1)) / 2.
EllipticIntegrals ellipticIntegrals(long double kSquared, long double kcSquared);

// The same in double, for the many evaluations of the boundary-element solution.
void ellipticKE(double kSquared, double kcSquared, double &K, double &E);
