// SPDX-License-Identifier: GPL-3.0-or-later
// Waveform synthesis: the four sampled traces of the last design, computed at every paint.
#pragma once

#include "designstate.h"

#include <array>
#include <vector>

constexpr int waveformIntervals = 300;
using WaveformSamples = std::array<Extended, waveformIntervals + 1>;

// One paint's traces over one period of w0. Voltages in volts, currents in the unit of
// DesignState::currentUnit; times in seconds from the start of the energy transfer.
struct WaveformSet
{
    WaveformSamples v2 {};
    WaveformSamples v1 {};
    WaveformSamples i2 {};
    WaveformSamples i1 {};
    // Signed value of the first sample of greatest magnitude, and its time. A trace that is
    // 0 everywhere keeps peak 0 at time 0.
    Extended v2Peak, v1Peak, i2Peak, i1Peak;
    Extended v2PeakTime, v1PeakTime, i2PeakTime, i1PeakTime;
    // Extremes over all four traces together.
    Extended traceMax, traceMin;
    Extended tStart, tEnd;
};

// +1 or -1: the plotted traces are the run from the initial value typed (v1 on C1, or i1 in
// L1) times this sign. The closed forms end with v2 > 0, so where they start below zero (the
// low-pass and transformer-coupled designs) the plot starts from -v1 (or -i1). Every export of
// the waveforms follows the plot.
int plotSign(const DesignState &state);

// Finds the peak of one trace (strict magnitude test: the first sample wins a tie) and widens
// set.traceMax and set.traceMin. w0 in rad/s turns the sample index into peakTime.
void ScanTrace(WaveformSet &set, Extended w0, const WaveformSamples &samples, Extended &peak,
               Extended &peakTime);

// Samples the normalized waveforms of the design in `state`, in the current unit chosen by
// `unit` (any value outside the three keeps the last unit).
// Writes plotAmplitude, currentScale, currentUnit and v2RmsToPeak to the state and nothing
// else. A floating-point fault throws with the fields written so far kept.
WaveformSet synthesizeWaveforms(DesignState &state, CurrentUnit unit);

// The closed forms at intervals + 1 equally spaced times over one period of w0 (the times of
// the samples, in seconds from the start of the transfer), voltages in volts and currents in
// amperes. For 300 intervals these are the samples of synthesizeWaveforms in amperes.
// Reads the state only. A floating-point fault throws; intervals outside 1 to
// maxTableIntervals throw std::out_of_range.
inline constexpr int maxTableIntervals = 1000000;
struct WaveformTable
{
    std::vector<Extended> t, v1, i1, v2, i2;
};
WaveformTable sampleWaveforms(const DesignState &state, int intervals);
