// SPDX-License-Identifier: GPL-3.0-or-later
// The secondary in place: the single-layer winding standing at its base height over the ground
// plane, its top load at its gap above it, as a chain of sections coupled by their inductances
// and capacitances; its first resonance, the lumped L and C equivalent to it, and the voltage
// and current along the winding.
#pragma once

#include "primaryfit.h"
#include "solenoid.h"
#include "surfacefield.h"
#include "topload.h"

#include <optional>
#include <vector>

// Metres. The ground plane is z = 0; the lowest turn's centre stands `base` above it, the top
// load's lowest point `gap` above the top turn's centre.
struct SecondaryInPlace
{
    Solenoid coil;
    long double base = 0;
    std::optional<TopLoad> topLoad; // its height is set from base, the coil and gap
    long double gap = 0;
    // F from the top of the coil to the ground beside the model's own (the lumped limit).
    long double extraTopCapacitance = 0;

    long double topTurn() const { return base + (coil.turns - 1) * coil.pitch; }
    // The top load with its centre's height above the ground.
    std::optional<TopLoad> placedTopLoad() const;
    friend bool operator==(const SecondaryInPlace &, const SecondaryInPlace &) = default;
};

// Throws CoilError naming the input for a secondary or top load that cannot be built, a base
// below the ground or a top load below the top turn.
void checkSecondaryInPlace(const SecondaryInPlace &secondary);

// A height along the winding with the voltage (per volt of the top) or the current (per
// ampere at the base) there.
struct ProfilePoint
{
    long double z = 0; // m above the ground
    long double value = 0;
};

struct InPlaceFigures
{
    long double frequency = 0; // Hz, the first resonance with the base grounded
    // The lumped coil and capacitor with the same resonance and, at the same top voltage, the
    // same stored energy: C = 2 W / V_top^2, L = 1 / (w^2 C). Henries and farads.
    long double L = 0;
    long double C = 0;
    // Ohms of the wire's skin-effect resistance, weighted as the current is: its loss at the
    // equivalent current I (1/2 L I^2 = the magnetic energy) is R I^2 / 2; and Q = w L / R.
    long double R = 0;
    long double Q = 0;
    // The equivalent current per ampere at the base (below 1: the current falls along the
    // winding).
    long double currentAtBase = 0;
    int sections = 0;
    // The relative change of the frequency from the sections before (half as many, or fewer
    // when the turns end the doubling): an estimate of the error left, which falls nearly as
    // the square of the section's length. 0 and no sections before when sections are given.
    long double change = 0;
    int sectionsBefore = 0;
    std::vector<ProfilePoint> voltage; // at the section ends, from the base (0) to the top (1)
    std::vector<ProfilePoint> current; // at the section middles, from the base (1) up
    // Per section, its first turn (from 0, the lowest) and its current per ampere of the
    // equivalent current; the sections follow each other to the top turn.
    std::vector<size_t> firstTurn;
    std::vector<long double> sectionCurrent;
    // The largest field on the top load per volt of the top, with the winding under it at the
    // voltage of the mode; none without a top load.
    std::optional<FieldPeak> topLoadField;
};

// The relative change of the frequency at which the sections stop doubling, and their
// largest number (or the turns, when fewer).
inline constexpr long double inPlaceTolerance = 1e-4L;
inline constexpr int inPlaceLargestSections = 256;

// The sections (each a run of whole turns) and their inductance matrix from the filament sums
// of their turns; the capacitance matrix of the section ends (the voltage linear along each
// section, the winding a sheet at the wire centres from half a pitch below the lowest turn to
// half a pitch above the top one), the top load at the top end's voltage and the ground by
// images, from the boundary-element solution; the base end grounded; the first mode of
// D^T L^-1 D v = w^2 C v (D the differences of the ends' voltages across the sections). The
// sections double from 8 until the frequency changes by less than inPlaceTolerance, or
// `sections` when given (at most the turns). Throws CoilError for a geometry that cannot be
// built.
InPlaceFigures secondaryInPlace(const SecondaryInPlace &secondary, int sections = 0);

// The secondary as a primary fitted to the design couples to it in place: each turn's current
// that of its section, L2 the equivalent L.
FitSecondary fitSecondaryInPlace(const SecondaryInPlace &secondary, const InPlaceFigures &figures);

// The chain the figures come from: per section its first turn, and the inductance (H) and
// capacitance (F) matrices, row after row: between the sections, and between the section ends
// 1..n (end 0 is the grounded base, end n the top with the load and extraTopCapacitance).
struct SectionedSecondary
{
    std::vector<size_t> firstTurn;
    std::vector<long double> L;
    std::vector<long double> C;
};
SectionedSecondary sectionedSecondary(const SecondaryInPlace &secondary, int sections);

// The inductance matrix (H) of sections of a solenoid's turns, each section the turns from
// firstTurn[i] to the next one's (the last to the top turn): the sum over their turns of
// every pair's mutual inductance and each turn's own. Row after row.
std::vector<long double> sectionInductances(const Solenoid &coil,
                                            const std::vector<size_t> &firstTurn);
