// SPDX-License-Identifier: GPL-3.0-or-later
// The tap that ends a burst cleanly: the primary inductance at which the N-th switching finds
// C1 empty as well as i1 = 0, so that the bridge stops without current and the energy drawn
// from the bus is all in the secondary (less what the losses took).
#pragma once

#include "drivesettings.h"

#include <optional>
#include <string>

// The network but L1, which the solve varies: the losses as given (a Q1 stays the coil's
// quality at each tap, an R1 its resistance).
struct TapNetwork
{
    long double C1 = 0, L2 = 0, C2 = 0, k12 = 0;
    LossInputs losses;
};

struct TapSolution
{
    bool found = false;
    // The tap (found) or the L1 at which |v1(tN)| is smallest (not found), H.
    long double L1 = 0;
    long double v1End = 0; // V at the N-th switching there
    long double low = 0, high = 0; // H: the taps searched
    size_t jumps = 0; // sign changes of v1(tN) where a half cycle gains or loses a zero
    std::string reason; // why no tap was found, one sentence
};

// The taps searched: the primary's own resonance within this factor of the start's.
inline constexpr long double tapSearchTuning = 1.25L;
// The longest burst a tap is solved for: the scan takes a burst per 1/(2 N) of ln L1, so its
// time grows with the square of N (100 half cycles about a second).
inline constexpr size_t largestTapHalfCycles = 1000;

// Searches L1 from startL1 / tapSearchTuning^2 to startL1 * tapSearchTuning^2 for the root of
// v1(tN), bracketed only where every half cycle keeps its count of extrema of i1 (so that
// the switchings, and v1(tN), move continuously), and takes the one nearest the start.
// Throws DriveError for settings without a number of half cycles or with more than
// largestTapHalfCycles, with a lead, with an open-loop start that covers the whole burst, or
// with a start that is not positive.
TapSolution solveTap(const TapNetwork &network, const DriveSettings &settings, long double startL1);

// The inductance that tunes the primary to the secondary: L1 C1 = L2 (C2 + streamers).
long double tunedL1(const TapNetwork &network);
