// SPDX-License-Identifier: GPL-3.0-or-later
// The capacitance of a top load (a sphere or a toroid) to a ground plane, or isolated, by an
// axisymmetric boundary-element solution; and the rule for a design's C2.
#pragma once

#include "ringcharges.h"

#include <optional>
#include <string>
#include <vector>

enum class TopLoadKind { Sphere, Toroid };

// Metres. A sphere's diameter; a toroid as builders give it: the overall outside diameter and
// the tube's diameter (24 x 6 inches: outer 0.6096, tube 0.1524). The height is the centre's
// above the ground plane; empty: isolated, far from every other body.
struct TopLoad
{
    TopLoadKind kind = TopLoadKind::Sphere;
    long double diameter = 0; // the sphere's, or the toroid's outside diameter
    long double tube = 0; // the toroid's tube diameter
    std::optional<long double> height;

    // Metres below and above the centre to the lowest and highest point.
    long double halfHeight() const { return kind == TopLoadKind::Sphere ? diameter / 2 : tube / 2; }
    friend bool operator==(const TopLoad &, const TopLoad &) = default;
};

// Throws CoilError naming the input ("top load tube: ...") for a size that is not positive, a
// tube thicker than half the outside diameter (the toroid would cross its axis; a tube of
// exactly half is the horned toroid, whose hole closes on the axis), or a height at which the
// load touches or crosses the ground plane.
void checkTopLoad(const TopLoad &load);

// The rings of the load's surface (0: the default count below), its centre at its height or
// at z = 0 when isolated: a sphere's meridian from the bottom pole up, a toroid's tube from
// its innermost point round by the bottom, in equal angles.
std::vector<RingPanel> topLoadPanels(const TopLoad &load, int rings = 0);
// The default count: 48 on a sphere, 64 on a toroid, more for a load close to the ground (as
// the square root of its radius, a toroid's tube's, over the gap, up to 512).
int topLoadDefaultRings(const TopLoad &load);

// Farads: the surface divided into rings of uniform surface charge along its profile (a
// circle's arc each), the potential of each ring at every ring's midpoint from Maxwell's
// ring potential (the complete elliptic integral K), the ground plane as the image charges,
// the dense system solved for 1 V on the body and its charge summed. With the default rings
// (0: 48 on a sphere, 64 on a toroid, up to 512 for a load within a tenth of its radius (a
// toroid's: its tube's) of the ground) it lies within 10^-5 of the exact values for gaps
// down to a hundredth of that radius; more rings make it closer.
long double topLoadCapacitance(const TopLoad &load, int rings = 0);

// The capacitance of the secondary's top end to ground that a design takes as C2: the top
// load's capacitance to ground plus the coil's own (Medhurst) capacitance, each taken as a
// capacitance in parallel at the top of the coil. Farads.
long double designC2(long double topLoadCapacitance, long double selfCapacitance);
