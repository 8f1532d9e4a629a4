// SPDX-License-Identifier: GPL-3.0-or-later
// The single-layer solenoid (a secondary): its inductance by the filament sum and by the
// current sheet with the round-wire corrections, and its lumped self-resonance.
#pragma once

#include "filaments.h"

// Metres, measured to the wire centres; the winding length is turns x pitch.
struct Solenoid
{
    long double diameter = 0;
    long double turns = 0; // a whole number, at least 1
    long double pitch = 0; // axial distance of neighbouring turns, the wire's or more
    long double wireDiameter = 0;

    long double radius() const { return diameter / 2; }
    long double length() const { return turns * pitch; }
    // Metres of wire: each turn one pitch of a helix.
    long double wireLength() const;
    friend bool operator==(const Solenoid &, const Solenoid &) = default;
};

// A pitch this far below the wire (a share of its diameter) is a close-wound coil whose
// published figures are rounded (the length to two digits, the wire with or without its
// enamel): its turns touch, and it is computed with the pitch and the wire as given.
inline constexpr long double closeWoundTolerance = 0.05L;

// Whether the turns touch: a pitch at most the wire's diameter.
bool closeWound(const Solenoid &coil);

// Throws CoilError naming the input ("secondary pitch: ...") for a size that is not positive
// and finite, turns that are not a whole number from 1 to 100000, a pitch more than
// closeWoundTolerance below the wire (the message gives the smallest pitch and winding length
// and the thickest wire that fit) or a wire not thinner than the coil.
void checkSolenoid(const Solenoid &coil);

// The turns as circles, the lowest at height `base` (m).
Winding solenoidWinding(const Solenoid &coil, long double base = 0);

// Henries: the sum over every pair of turns (each turn a circle, Maxwell's formula) and each
// turn's ring self-inductance; equal pitches make it a sum over the N-1 distances.
long double solenoidInductance(const Solenoid &coil);

// Nagaoka's coefficient of a current sheet of diameter D and length l, with
// k^2 = D^2 / (D^2 + l^2): K_N = 4/(3 pi k') [(k'^2/k^2)(K - E) + E - k] (1 for a long sheet).
long double nagaokaCoefficient(long double diameter, long double length);

// The current-sheet inductance and Rosa's corrections for round wire.
struct SheetInductance
{
    long double sheet = 0; // H, mu0 pi a^2 N^2 K_N / l
    long double A = 0; // 5/4 - ln(2p/d): a round turn against a strip of the pitch's width
    long double B = 0; // the mutual inductances of round turns against strips (0.338 for many)
    long double corrected = 0; // H, sheet - mu0 a N (A + B)
};

// Rosa's corrections to Nagaoka's current sheet. They take every pair of turns as close
// against the radius, so they agree with the filament sum to a fraction p/D (pitch over
// diameter) of the corrections themselves.
SheetInductance sheetInductance(const Solenoid &coil);

// Hz, 1/(2 pi sqrt(L C)): the lumped estimate of the resonance with the coil's own
// capacitance, from the filament-sum inductance.
long double selfResonance(long double inductance, long double capacitance);
