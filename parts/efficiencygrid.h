// SPDX-License-Identifier: GPL-3.0-or-later
// What every transfer-efficiency search gives and the grid it searches on, lossless, lossy or
// of a higher-order network.
#pragma once

#include <cstddef>

struct TransferEfficiency
{
    double efficiency = 0; // share of the initial energy, 1 for the exact design
    double time = 0; // s from the initial state
};

// The most periods of the share's fastest term within the window: a design of multipliers up
// to 1000 has about 1000 there, and element values far from the design's no more than a few
// times as many.
inline constexpr double largestEfficiencyPeriods = 100000;

// The intervals of the efficiency's grid over a window of `window` seconds for a share whose
// fastest term turns at `fastest` rad/s, `perPeriod` to each of its periods (at least 16).
// Throws PartsError beyond largestEfficiencyPeriods, naming the periods.
size_t efficiencyGridIntervals(double window, double fastest, int perPeriod);
