// SPDX-License-Identifier: GPL-3.0-or-later
// The text report of a driven burst, for the command line and the dialog alike.
#pragma once

#include "driveanalysis.h"

#include <string>

// The figures in lines for people, UTF-8, values with SI prefixes: the network, the burst,
// the tap or on-time solved, the breakout, the ring-down, the repetition rate, the element
// stress and the table of half cycles (withTable).
std::string driveReport(const DriveAnalysis &analysis, bool withTable = true);

// The sections of the report as it writes them, each ending in a line break (empty when the
// analysis has none): the network and its poles; the burst, its peaks, energies and end.
std::string networkText(const DriveAnalysis &analysis);
std::string burstText(const DriveAnalysis &analysis);
std::string onTimeText(const DriveAnalysis &analysis);

// Single lines without their line break, as the report writes them.
std::string driveEndText(BurstEnd end, const DriveSettings &settings);
std::string tapText(const DriveAnalysis &analysis); // empty without the tap solve
std::string breakoutText(const DriveAnalysis &analysis); // empty without a breakout voltage
std::string ringdownText(const DriveAnalysis &analysis); // empty without a ring-down
std::string rateText(const DriveAnalysis &analysis); // empty without bursts per second

// The secondary's share of the network's energy as the half-cycle table shows it: "0.8731".
std::string driveShareText(long double share);
