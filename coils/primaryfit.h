// SPDX-License-Identifier: GPL-3.0-or-later
// The primary that realises a transformer-coupled design: for a secondary and a primary's
// kind, pitch, inner diameter and wire, the turns (a tap) and the height that give the
// design's L1 and k12 together, or why none does.
#pragma once

#include "primary.h"
#include "solenoid.h"

#include <string>

// The turns reachable by a fit; a primary beyond them is no coil a builder winds.
inline constexpr int primaryFitLargestTurns = 1000;

// The secondary as a fit couples to it: the coil (for its place and its overlap with the
// primary), its turns as circles from the lowest turn at z = 0, each weighted by its current
// per ampere of the current the design's L2 carries, and that L2 (H). k12 is then the mutual
// inductance of the weighted turns over sqrt(L1 L2): the coupling that gives the same mutual
// energy as the secondary's own current profile.
struct FitSecondary
{
    Solenoid coil;
    Winding turns;
    long double L2 = 0;
};

// The same current in every turn and L2 the filament sum: the coil far below its resonance.
FitSecondary uniformSecondary(const Solenoid &coil);

struct PrimaryFit
{
    bool found = false;
    long double turns = 0; // fractional: the tap
    long double height = 0; // m, the secondary's lowest turn above the primary's plane
    long double L1 = 0; // H, the fitted primary's, by the forward calculation
    long double k12 = 0; // by the forward calculation at that height
    std::string reason; // why no primary realises the design, when not found
    // With the turns that give L1 (0 when L1 itself is out of reach): the strongest coupling
    // at any height the coils allow, and that height.
    long double largestK12 = 0;
    long double heightOfLargest = 0;
};

// L1 depends on the turns alone, so the 2-D system is solved as two nested 1-D ones: the turns
// from L1 (exactly within each turn, where L1 is a quadratic in the tapped turn's fraction),
// then the height from k12 on the branch above the height of the strongest coupling (the
// secondary standing higher, as builders place it), bracketed and refined to the last digits.
// `shape` gives the kind, pitch, inner diameter, wire and angle; its turns are ignored. k12
// is the magnitude (a negative k12 is the same primary connected the other way). Throws
// CoilError for a geometry or target that cannot be used.
PrimaryFit fitPrimary(const FitSecondary &secondary, const Primary &shape, long double L1,
                      long double k12);
PrimaryFit fitPrimary(const Solenoid &secondary, const Primary &shape, long double L1,
                      long double k12);

// The strongest coupling of the primary (with its turns) to the secondary at any height the
// coils allow, and that height in metres.
struct LargestCoupling
{
    long double k12 = 0;
    long double height = 0;
};
LargestCoupling largestCoupling(const FitSecondary &secondary, const Primary &primary);

// The fractional turns at which the primary's inductance is L1 (H); empty beyond
// primaryFitLargestTurns turns.
std::optional<long double> turnsForInductance(const Primary &shape, long double L1);
