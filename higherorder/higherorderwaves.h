// SPDX-License-Identifier: GPL-3.0-or-later
// The waveforms of a higher-order design: values at any time, sampled tables and peaks.
#pragma once

#include "higherorder.h"

#include <string>
#include <vector>

// The value of `wave` at t seconds from the start of the transfer (volts or amperes).
Extended waveAt(const HigherOrderDesign &design, const ClosedFormWave &wave, Extended t);

// The signed value of greatest magnitude over one period of w0 (0 to 2T) and its time in
// seconds: the best of 64 samples per cycle of the fastest frequency, refined by Newton steps
// on the closed form's derivative.
struct WavePeak
{
    Extended value;
    Extended time;
};
WavePeak wavePeak(const HigherOrderDesign &design, const ClosedFormWave &wave);

// Every wave of the design in order: v1 .. vn, then the coil currents.
std::vector<const ClosedFormWave *> allWaves(const HigherOrderDesign &design);

// The waves at intervals + 1 equally spaced times over one period of w0 (0 to 2T).
struct HigherOrderTable
{
    std::vector<std::string> names; // of the columns after the time
    std::vector<Extended> t; // s
    std::vector<std::vector<Extended>> columns; // V or A, in the order of allWaves
};

// Intervals 1 to 1000000 (std::out_of_range otherwise).
HigherOrderTable sampleHigherOrder(const HigherOrderDesign &design, int intervals);

// Enough intervals that every cycle of the fastest frequency has 20 samples, at least 300.
int plotIntervals(const HigherOrderDesign &design);
