// SPDX-License-Identifier: GPL-3.0-or-later
// The waveforms of a design as a CSV table (RFC 4180).
#pragma once

#include "designstate.h"
#include "synthesis.h"

#include <string>

inline constexpr int defaultCsvIntervals = 300;

// A header row "t (s),v1 (V),i1 (A),v2 (V),i2 (A)" and one row per sample time, intervals + 1
// rows over one period of w0 (by default the 301 samples of the plot); currents in amperes
// whatever unit the plot shows. Each number is the shortest text that reads back as the
// double nearest to the 80-bit value, with "." as the decimal point in every locale. Lines
// end in CR LF. Reads the state only; a floating-point fault throws.
std::string waveformCsv(const DesignState &state, int intervals = defaultCsvIntervals);

// The same table of any waveforms sampled at the times of `table`.
std::string waveformCsv(const WaveformTable &table);
