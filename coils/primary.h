// SPDX-License-Identifier: GPL-3.0-or-later
// The primaries: a flat (Archimedean) spiral, a helix and a cone, tapped at any fraction of a
// turn.
#pragma once

#include "filaments.h"

#include <optional>
#include <string>

enum class PrimaryKind { Spiral, Helix, Cone };

// "spiral", "helix", "cone"; and back.
const char *primaryKindName(PrimaryKind kind);
std::optional<PrimaryKind> primaryKindFromName(const std::string &name);

// Metres, measured to the wire (or tube) centres. Turn i (from 0) of a spiral lies at the
// inner radius plus i pitches in the plane z = 0; of a helix at the inner radius, i pitches
// up; of a cone i pitches along the slope, which rises at `angle` above the plane. The last
// turn of a fractional count (a tap) carries its fraction of the current path.
struct Primary
{
    PrimaryKind kind = PrimaryKind::Spiral;
    long double innerDiameter = 0;
    long double turns = 0; // more than 0, fractions allowed
    long double pitch = 0; // at least the wire
    long double wireDiameter = 0;
    long double angleDegrees = 0; // the cone's slope, 0 < angle < 90; unused otherwise

    long double innerRadius() const { return innerDiameter / 2; }
};

// Throws CoilError naming the input ("primary pitch: ...") for a size that is not positive,
// turns not in (0, 1000], a pitch smaller than the wire, an inner diameter not larger than
// the wire, or a cone's angle outside (0, 90) degrees.
void checkPrimary(const Primary &coil);
// The same without the turns, for a fit that finds them.
void checkPrimaryShape(const Primary &coil);

// The turns as circles: whole turns of weight 1 and the tapped turn of its fraction.
Winding primaryWinding(const Primary &coil);

// Henries: the filament sum of the winding.
long double primaryInductance(const Primary &coil);

// Metres: the height of the primary's highest turn centre above its plane.
long double primaryTop(const Primary &coil);
// Metres: the radius of its outermost turn centre.
long double primaryOuterRadius(const Primary &coil);
