// SPDX-License-Identifier: GPL-3.0-or-later
// The primary fitted to a design for people and for programs: the lines and the JSON document
// of tav4 coil fit, found or not.
#pragma once

#include "designsecondary.h"
#include "primaryfit.h"
#include "reachablemode.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// The windings' skin-effect resistance and Q, each at its own resonance in the design: the
// fitted primary's at the L1-C1 resonance, the secondary's at the L2-C2 resonance.
struct WindingLosses
{
    long double f1 = 0, R1 = 0, Q1 = 0; // Hz, ohms
    long double f2 = 0, R2 = 0, Q2 = 0;
};

// The primary's at L1 with C1 (F), the secondary's at L2 with C2 (H, F) of the design.
WindingLosses windingLosses(const Solenoid &secondary, const Primary &shape, const PrimaryFit &fit,
                            long double C1, long double L2, long double C2);

struct FitFigures
{
    long double designL1 = 0; // H
    long double designK12 = 0; // signed: negative, the primary connected the other way
    const WholeSecondary *secondary = nullptr; // the whole secondary of a transformer design
    std::optional<SecondaryForDesign> whole; // the L2 and C2 it gives the design
    PrimaryFit fit;
    WindingLosses losses; // when the fit is found
    std::optional<ReachableMode> nearest; // when it is not
    bool higherOrder = false; // the magnifier's: its modes are sets of multipliers
};

// format, design_L1_H, design_k12 (with a whole secondary design_L2_H, design_C2_F, in_place),
// then turns, height_m, L1_H, k12, reversed, f1_Hz, R1_ac_ohm, Q1, f2_Hz, R2_ac_ohm, Q2; or
// reason, largest_k12, height_of_largest_m and nearest_mode.
nlohmann::ordered_json fitDocument(const FitFigures &figures);
// The fit found: L2 and C2 and where they came from, turns, height, L1, k12, Q1 and Q2.
std::vector<std::string> fitLines(const FitFigures &figures);
// No fit: why, and the nearest mode it reaches (or that it reaches none).
std::vector<std::string> fitRefusalLines(const FitFigures &figures);
