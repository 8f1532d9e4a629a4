// SPDX-License-Identifier: GPL-3.0-or-later
// A whole resonator as built: the secondary on its base, its top load and the primary below,
// and every figure of it at once, for the coils dialog.
#pragma once

#include "designsecondary.h"
#include "insitu.h"
#include "primary.h"
#include "solenoid.h"
#include "topload.h"

#include <optional>

// Metres. The ground plane is at height 0; the secondary's lowest turn stands `base` above
// it, the primary's plane `height` below that turn (negative height: the secondary passes
// through the primary). The top load's lowest point is `gap` above the secondary's top turn.
struct CoilSet
{
    Solenoid secondary;
    long double base = 0;
    std::optional<TopLoad> topLoad; // its height is set from base, length and gap
    long double gap = 0;
    Primary primary;
    long double height = 0;

    long double secondaryTop() const { return secondaryInPlace().topTurn(); }
    long double primaryPlane() const { return base - height; }
    // The top load with its centre's height above the ground.
    std::optional<TopLoad> placedTopLoad() const;
    // The secondary on its base with its top load, in place or as a design takes it.
    SecondaryInPlace secondaryInPlace() const;
    WholeSecondary wholeSecondary(bool inPlace) const;
};

struct CoilFigures
{
    long double L2 = 0; // H, filament sum
    long double L2Sheet = 0; // H, Nagaoka with Rosa's corrections
    long double selfCapacitance = 0; // F, Medhurst's table
    long double topLoadCapacitance = 0; // F, 0 without a top load
    long double C2 = 0; // F, designC2
    long double f2 = 0; // Hz, resonance of L2 with C2
    long double selfResonance = 0; // Hz, of the bare coil
    long double Q2 = 0; // at f2
    long double L1 = 0; // H
    long double M = 0; // H
    long double k12 = 0;
    long double Q1 = 0; // at f2, where a tuned primary works
};

// Throws CoilError naming the input for any geometry that cannot be built: the checks of each
// coil, their overlap, a top load below the secondary's top or reaching the ground, and a
// primary below the ground.
void checkCoilSet(const CoilSet &set);

CoilFigures coilFigures(const CoilSet &set);
