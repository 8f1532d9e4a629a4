// SPDX-License-Identifier: GPL-3.0-or-later
#include "elliptic.h"

#include <cmath>
#include <numbers>

// The arithmetic and geometric means of 1 and k' are iterated until they meet, while the weighted
// squares of their half differences are summed. K follows from the common mean and E from K and
// that sum. The double version runs the same loop with a looser stop and leaves out
// maxwellDifference.
EllipticIntegrals ellipticIntegrals(long double kSquared, long double kcSquared)
{
    long double a = 1;
    long double b = std::sqrt(kcSquared);
    long double power = 1; // 2^n
    long double sum = 0; // sum over n >= 1 of 2^n c_n^2
    // c_n = c_(n-1)^2 / (4 a_n): the difference of the means without a subtraction.
    long double cSquared = kSquared;
    for (int n = 0; n < 64; ++n) {
        const long double next = (a + b) / 2;
        // For k^2 = 0.64 and k' = 0.6, next is 0.8 and c = 0.64 / 3.2 = 0.2, which equals (1 -
        // 0.6) / 2.
        const long double c = cSquared / (4 * next);
        cSquared = c * c;
        // The geometric mean needs the old a, so b is updated first.
        b = std::sqrt(a * b);
        a = next;
        power *= 2;
        sum += power * cSquared;
        // A zero k^2 ends the loop in its first pass with sum 0.
        if (cSquared <= 0 || power * cSquared < sum * 1e-22L)
            break;
    }
    EllipticIntegrals result;
    result.K = std::numbers::pi_v<long double> / (2 * a);
    // E = K (1 - k^2/2 - sum/2); ((2 - k^2) K - 2 E) = K * sum.
    result.E = result.K * (1 - kSquared / 2 - sum / 2);
    // The branch avoids 0 / 0 at k = 0, where the limit is 0.
    result.maxwellDifference = kSquared > 0 ? result.K * sum / kSquared : 0;
    return result;
}

void ellipticKE(double kSquared, double kcSquared, double &K, double &E)
{
    double a = 1;
    double b = std::sqrt(kcSquared);
    double power = 1;
    double sum = 0;
    double cSquared = kSquared;
    for (int n = 0; n < 40; ++n) {
        const double next = (a + b) / 2;
        const double c = cSquared / (4 * next);
        cSquared = c * c;
        b = std::sqrt(a * b);
        a = next;
        power *= 2;
        sum += power * cSquared;
        if (cSquared <= 0 || power * cSquared < sum * 1e-17)
            break;
    }
    K = std::numbers::pi / (2 * a);
    E = K * (1 - kSquared / 2 - sum / 2);
}
