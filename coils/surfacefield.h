// SPDX-License-Identifier: GPL-3.0-or-later
// The largest electric field on a conductor's surface from its boundary-element charges, where
// it is, and the voltage at which the air there breaks out.
#pragma once

#include "ringcharges.h"
#include "topload.h"

#include <functional>
#include <optional>
#include <vector>

// V/m: the field at which air breaks down in a uniform gap at sea level, the usual 30 kV/cm.
// A real top load breaks out somewhat above or below it (the air's pressure and humidity, the
// surface's finish and curvature), so it is an input.
inline constexpr long double defaultBreakoutField = 3e6L;

// The field at a point of the surface per volt of the conductor (1/m), and the point (m).
struct FieldPeak
{
    long double perVolt = 0;
    long double r = 0;
    long double z = 0;
};

// How the rings of one profile end: a closed profile (a torus's tube) joins its last ring to
// its first; an open one ends on the axis at both ends (a sphere's poles, where the density
// is even about the pole).
enum class ProfileEnds { Closed, OnAxis };

// The largest |density| of `rings` (one profile, in order; `density` one per ring): the
// parabola along the profile through the largest ring's midpoint and its neighbours', its
// vertex taken as the peak. Of rings equal to within rounding the first is the largest. The
// field is 4 pi times the density.
FieldPeak densityPeak(const std::vector<RingPanel> &rings, const double *density, ProfileEnds ends);

// The densities of a load's rings, the rest of the surfaces around them as they are.
using LoadDensities = std::function<std::vector<double>(const std::vector<RingPanel> &rings)>;

// The peak refined where the density peaks: from the rings and their densities, the largest
// ring and four on each side of it halved and the densities solved again, `levels` times;
// from the last two, whose error falls as the square of the ring's length, the peak in the
// limit (the place is the finer one's). A density uniform to 1e-5 (a sphere alone) has its
// largest ring's midpoint as its place.
FieldPeak refinedFieldPeak(std::vector<RingPanel> rings, std::vector<double> density,
                           ProfileEnds ends, const LoadDensities &solve, int levels = 3);

// The largest field on the top load at 1 V, isolated or over the ground plane at its height,
// and its capacitance (F) with the default rings.
struct TopLoadField
{
    long double capacitance = 0;
    FieldPeak peak;
};
TopLoadField topLoadField(const TopLoad &load);

// Volts: the threshold field (V/m) over the field per volt; throws CoilError naming
// --threshold for a threshold that is not a positive field.
long double breakoutVoltage(const FieldPeak &peak, long double threshold);
void checkBreakoutField(long double threshold);
