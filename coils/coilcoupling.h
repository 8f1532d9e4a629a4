// SPDX-License-Identifier: GPL-3.0-or-later
// The coupling of a primary and a secondary on one axis, the secondary's lowest turn at a
// height above the primary's plane.
#pragma once

#include "primary.h"
#include "solenoid.h"

#include <optional>

struct CoilCoupling
{
    long double L1 = 0; // H
    long double L2 = 0; // H
    long double M = 0; // H
    long double k12 = 0; // M / sqrt(L1 L2)
};

// Henries between the primary and the secondary whose lowest turn is `height` metres above the
// primary's plane (negative: the secondary passes through it): the sum over every pair of
// turns, the tapped turn with its fraction.
long double coilMutualInductance(const Winding &primary, const Solenoid &secondary,
                                 long double height);

// Whether some turn of the primary cuts into the secondary's winding (taken as the cylinder
// of wire from its lowest to its highest turn) at that height.
bool coilsOverlap(const Winding &primary, const Solenoid &secondary, long double height);

// The lowest height at which the secondary clears every primary turn it cannot pass; empty
// when it passes through all of them (a spiral wider than the secondary, say).
std::optional<long double> lowestClearHeight(const Winding &primary, const Solenoid &secondary);

// Both coils checked, and their overlap: throws CoilError naming the input.
CoilCoupling coilCoupling(const Primary &primary, const Solenoid &secondary, long double height);
