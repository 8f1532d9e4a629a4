// SPDX-License-Identifier: GPL-3.0-or-later
// The secondary a transformer-coupled design takes its L2 and C2 from, top load included, so
// that the coil fit's k12 and Q2 belong to the same coil: lumped, or in place over the ground.
#pragma once

#include "insitu.h"
#include "primaryfit.h"
#include "readinputs.h"

#include <optional>

// Metres. Without a base the top load is isolated; in place needs the base.
struct WholeSecondary
{
    Solenoid coil;
    std::optional<long double> base; // the lowest turn above the ground
    std::optional<TopLoad> topLoad; // its height is set from the base, the coil and gap
    long double gap = 0;
    bool inPlace = false;
};

struct SecondaryForDesign
{
    long double L2 = 0; // H: the filament sum, or in place the equivalent L
    long double C2
        = 0; // F: the top load's capacitance plus Medhurst's, or in place the equivalent C
    long double topLoadCapacitance = 0; // F, lumped: over the ground without the coil, or isolated
    long double selfCapacitance = 0; // F, Medhurst's table
    long double f2 = 0; // Hz, the resonance of L2 with C2
    long double R2 = 0; // ohms at f2 (in place weighted by the current)
    long double Q2 = 0;
    FitSecondary fit;
    std::optional<InPlaceFigures> inPlace;
};

// Throws CoilError naming the input for a secondary that cannot be built, or in place without
// a base ("--in-place: ...").
SecondaryForDesign secondaryForDesign(const WholeSecondary &secondary);
// The same from figures of the secondary in place computed before.
SecondaryForDesign secondaryForDesign(const SecondaryInPlace &secondary,
                                      const InPlaceFigures &figures);

// The design inputs with the secondary's L2 and C2 as number texts that read back to the same
// values (the shortest such text of the long double, whatever the locale).
InputTexts withSecondaryElements(InputTexts texts, const SecondaryForDesign &secondary);
