// SPDX-License-Identifier: GPL-3.0-or-later
// The self-capacitance of a single-layer solenoid from Medhurst's measured table, interpolated
// by a monotone cubic in the logarithm of height over diameter.
#pragma once

#include "solenoid.h"

// Height/diameter (winding length over diameter) from the table's first row to its last.
inline constexpr long double medhurstSmallestRatio = 0.1L;
inline constexpr long double medhurstLargestRatio = 50;

struct MedhurstCapacitance
{
    long double capacitance = 0; // F
    long double ratio = 0; // winding length / diameter
    long double K = 0; // pF per cm of diameter
    // The ratio lies outside the table: K is extended along the end rows' power law.
    bool extrapolated = false;
};

// R. G. Medhurst, "H.F. resistance and self-capacitance of single-layer solenoids", Wireless
// Engineer, Feb. 1947 pp. 35-43 and Mar. 1947 pp. 80-92: for a coil standing on a grounded
// base, far from other objects, C = K D pF with D the diameter in cm and K tabulated against
// H/D (0.1 to 50). Between the rows K follows the monotone piecewise cubic through them in
// ln(H/D) (Fritsch and Butland's slopes: no overshoot, a flat stretch stays flat); beyond the
// table it follows the power law of the two end rows and says so.
MedhurstCapacitance medhurstSelfCapacitance(const Solenoid &coil);

// Farads: medhurstSelfCapacitance(coil).capacitance.
long double medhurstCapacitance(const Solenoid &coil);

// K (pF/cm) at a height/diameter ratio, for the checks of the interpolation.
long double medhurstK(long double ratio);
