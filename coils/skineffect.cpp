// SPDX-License-Identifier: GPL-3.0-or-later
#include "skineffect.h"

#include "filaments.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace {

using WireComplex = std::complex<long double>;

// J1(z)/J0(z) = 1 / (2/z - 1 / (4/z - 1 / (6/z - ...))), run from a depth well beyond |z|
// where the tail is negligible (the backward recurrence of the ratio is stable).
WireComplex besselRatio(WireComplex z)
{
    // For |z| = 10 the depth is 80. The caller's cutoff at x = 10^4 keeps |z| below about 14143,
    // so the loop stays under 28400 steps.
    const auto depth = size_t(2 * std::abs(z)) + 60;
    WireComplex ratio = 0; // J_(n+1)/J_n at the depth
    // Each pass turns J_(n+1)/J_n into J_n/J_(n-1), so the last one, n = 1, leaves J1/J0.
    for (size_t n = depth; n >= 1; --n)
        ratio = WireComplex(1) / (WireComplex(2 * (long double)(n)) / z - ratio);
    return ratio;
}

} // namespace

long double skinEffectRatio(long double wireRadius, long double frequency)
{
    // Direct current has no skin effect. The negated test also catches NaN, and it keeps a zero
    // frequency from making z zero, by which besselRatio divides.
    if (!(frequency > 0))
        return 1;
    const long double omega = 2 * std::numbers::pi_v<long double> * frequency;
    const long double delta = std::sqrt(2 * copperResistivity / (omega * vacuumPermeability));
    const long double x = wireRadius / delta;
    if (x > 1e4L)
        return x / 2 + 0.25L + 3 / (32 * x);
    const WireComplex z(x, -x);
    // The real part is the resistance; the imaginary part belongs to the wire's internal
    // reactance. For a thin wire J1/J0 tends to z/2, so the ratio tends to 1.
    return std::real(z / (WireComplex(2) * besselRatio(z)));
}

long double wireResistance(long double length, long double wireDiameter, long double frequency)
{
    const long double area = std::numbers::pi_v<long double> * wireDiameter * wireDiameter / 4;
    return copperResistivity * length / area * skinEffectRatio(wireDiameter / 2, frequency);
}

long double qualityFactor(long double inductance, long double resistance, long double frequency)
{
    return 2 * std::numbers::pi_v<long double> * frequency * inductance / resistance;
}

long double windingWireLength(const Winding &winding)
{
    long double length = 0;
    // Circles have no pitch, so a solenoid's winding measures slightly shorter here than by
    // Solenoid::wireLength.
    for (const Filament &turn : winding.turns)
        length += 2 * std::numbers::pi_v<long double> * turn.radius * turn.weight;
    return length;
}
