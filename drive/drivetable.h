// SPDX-License-Identifier: GPL-3.0-or-later
// The waveforms of a driven burst and its ring-down, sampled: for the table export and the
// plot.
#pragma once

#include "driveanalysis.h"

#include <string>
#include <vector>

struct DriveSample
{
    long double t = 0; // s
    long double e = 0; // V: the bridge's terminal voltage
    DriveState x {};
};

// Every piece from its start to its end at steps of at most 1/64 of the fastest pole's
// period (32 intervals at least), the switchings twice (before and after the bridge's step),
// at most `largest` samples in all (the step grows to keep within it).
std::vector<DriveSample> driveSamples(const DriveAnalysis &analysis, size_t largest = 1000000);

// The sample at t (s) within the burst or its ring-down (clamped to them).
DriveSample driveSampleAt(const DriveAnalysis &analysis, long double t);

// A header row "t (s),e (V),v1 (V),i1 (A),v2 (V),i2 (A)" and one row per sample, numbers as
// the design's waveform table writes them (the shortest text that reads back as the nearest
// double, "." as the decimal point), lines ended by CR LF.
std::string driveCsv(const DriveAnalysis &analysis);
