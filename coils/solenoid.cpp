// SPDX-License-Identifier: GPL-3.0-or-later
#include "solenoid.h"

#include "coilerror.h"
#include "coilgeometry.h"
#include "elliptic.h"

#include <cmath>
#include <numbers>

// Works out the electrical properties of a single-layer coil from its diameter, turns, pitch and
// wire. The inductance comes by two independent routes: a sum over circular filaments, and a
// current sheet corrected for round wire, so one can be held against the other. The capacitance is
// an empirical fit, which together with an inductance gives the resonance. The calculations
// convert the turns to a count and divide by the sizes without testing them, so checkSolenoid has
// to accept the coil first.
long double Solenoid::wireLength() const
{
    const long double circumference = std::numbers::pi_v<long double> * diameter;
    return turns * std::sqrt(circumference * circumference + pitch * pitch);
}

namespace {

// The share by which two figures read from decimal texts may differ and still be taken as
// equal: each text's rounding to binary and a product or quotient of them.
constexpr long double textRounding = 1e-15L;

} // namespace

bool closeWound(const Solenoid &coil)
{
    return coil.pitch <= coil.wireDiameter * (1 + textRounding);
}

namespace {

void requireTurnsFit(const Solenoid &coil)
{
    const long double smallest = (1 - closeWoundTolerance) * coil.wireDiameter;
    if (coil.pitch >= smallest * (1 - textRounding))
        return;
    const auto percent = int(std::lround(100 * closeWoundTolerance));
    throw CoilError("secondary pitch: " + lengthText(coil.pitch) + " is more than "
                    + std::to_string(percent) + " % below the wire " + lengthText(coil.wireDiameter)
                    + ", the turns would cut into each other; a close-wound coil needs a pitch "
                      "of at least "
                    + lengthText(smallest) + " (a winding length of at least "
                    + lengthText(smallest * coil.turns) + ") or a wire of at most "
                    + lengthText(coil.pitch / (1 - closeWoundTolerance)));
}

} // namespace

void checkSolenoid(const Solenoid &coil)
{
    requirePositive("secondary diameter", coil.diameter);
    requirePositive("secondary wire", coil.wireDiameter);
    if (!(coil.turns >= 1) || coil.turns != std::floor(coil.turns) || coil.turns > 100000)
        throw CoilError("secondary turns: a whole number from 1 to 100000 is expected");
    requirePositive("secondary pitch", coil.pitch);
    requireTurnsFit(coil);
    if (!(coil.wireDiameter < coil.diameter))
        throw CoilError("secondary wire: " + lengthText(coil.wireDiameter)
                        + " is not thinner than the coil's diameter " + lengthText(coil.diameter));
}

Winding solenoidWinding(const Solenoid &coil, long double base)
{
    Winding winding;
    winding.wireDiameter = coil.wireDiameter;
    const auto count = size_t(coil.turns);
    winding.turns.reserve(count);
    // The highest turn lies at base + (N-1) pitches, one pitch less than length() spans.
    for (size_t i = 0; i < count; ++i)
        winding.turns.push_back({ coil.radius(), base + (long double)(i)*coil.pitch, 1 });
    return winding;
}

long double solenoidInductance(const Solenoid &coil)
{
    const auto count = size_t(coil.turns);
    const long double a = coil.radius();
    long double mutual = 0;
    // Turns i and i+n are n pitches apart, and N-n pairs are.
    for (size_t n = 1; n < count; ++n)
        mutual += (long double)(count - n) * mutualInductance(a, a, (long double)(n)*coil.pitch);
    // The sum counted each pair once, but both turns of a pair link each other, hence the factor
    // 2. Three turns give 3 ring terms + 2 (2 M(p) + M(2p)).
    return (long double)(count)*ringSelfInductance(a, coil.wireDiameter / 2) + 2 * mutual;
}

long double nagaokaCoefficient(long double diameter, long double length)
{
    const long double denominator = diameter * diameter + length * length;
    const long double kSquared = diameter * diameter / denominator;
    // Computed directly rather than as 1 - kSquared, which would lose its digits for a coil much
    // shorter than its diameter.
    const long double kcSquared = length * length / denominator;
    const EllipticIntegrals e = ellipticIntegrals(kSquared, kcSquared);
    const long double k = std::sqrt(kSquared);
    const long double kc = std::sqrt(kcSquared);
    return 4 / (3 * std::numbers::pi_v<long double> * kc)
        * (kcSquared / kSquared * (e.K - e.E) + e.E - k);
}

namespace {

// ln(kp) - ln(GMD) of two strips of width p whose centres are k p apart: the log of the
// geometric mean distance of two segments, (1/2)[(k+1)^2 ln(k+1) + (k-1)^2 ln(k-1)
// - 2k^2 ln k] - 3/2, with ln k taken out so that far strips keep their digits.
long double stripLogExcess(long double k)
{
    // Here (k-1)^2 ln(k-1) tends to 0, but log1p(-1) is minus infinity and the product would be
    // NaN. What remains is 1.5 - 2 ln 2, about 0.1137.
    if (k == 1)
        return 1.5L - 2 * std::numbers::ln2_v<long double>;
    const long double x = 1 / k;
    // For k = 2: 1.5 - (9 ln 1.5 + ln 0.5) / 2, about 0.022; the excess fades quickly with
    // distance.
    return 1.5L - ((k + 1) * (k + 1) * std::log1p(x) + (k - 1) * (k - 1) * std::log1p(-x)) / 2;
}

} // namespace

SheetInductance sheetInductance(const Solenoid &coil)
{
    SheetInductance s;
    const long double a = coil.radius();
    const long double N = coil.turns;
    const long double l = coil.length();
    s.sheet = vacuumPermeability * std::numbers::pi_v<long double> * a * a * N * N
        * nagaokaCoefficient(coil.diameter, l) / l;
    // Close-wound turns (p = d) give 1.25 - ln 2, about 0.557. Beyond a pitch of about 1.75 wire
    // diameters A is negative and raises the inductance.
    s.A = 1.25L - std::log(2 * coil.pitch / coil.wireDiameter);
    const auto count = size_t(N);
    long double sum = 0;
    for (size_t k = 1; k < count; ++k)
        sum += (long double)(count - k) * stripLogExcess((long double)(k));
    // A single turn has no pairs and gets B = 0; two turns get 2 x 0.1137 / 2 = 0.1137.
    s.B = 2 * sum / N;
    s.corrected = s.sheet - vacuumPermeability * a * N * (s.A + s.B);
    return s;
}

long double selfResonance(long double inductance, long double capacitance)
{
    return 1 / (2 * std::numbers::pi_v<long double> * std::sqrt(inductance * capacitance));
}
