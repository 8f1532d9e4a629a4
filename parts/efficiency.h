// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer efficiency of a RealNetwork: the best share of the initial energy that reaches
// the output capacitance near the design's energy transfer time.
#pragma once

#include "realnetwork.h"

struct TransferEfficiency
{
    double efficiency = 0; // share of the initial energy, 1 for the exact design
    double time = 0; // s from the initial state
};

// The largest output share within 0.5 to 1.5 times the network's transferTime, and its time,
// both to a relative 1e-9 or better; with the network's losses when it has any. Throws
// PartsError for values that are not physical.
TransferEfficiency transferEfficiency(const RealNetwork &network);

// The most periods of the share's fastest term within the window: a design of multipliers up
// to 1000 has about 1000 there, and element values far from the design's no more than a few
// times as many.
inline constexpr double largestEfficiencyPeriods = 100000;

// The intervals of the efficiency's grid over a window of `window` seconds for a share whose
// fastest term turns at `fastest` rad/s, `perPeriod` to each of its periods (at least 16).
// Throws PartsError beyond largestEfficiencyPeriods, naming the periods.
size_t efficiencyGridIntervals(double window, double fastest, int perPeriod);
