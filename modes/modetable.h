// SPDX-License-Identifier: GPL-3.0-or-later
// The mode table: one design run for every multiplier pair a transfer mode accepts.
#pragma once

#include "designkinds.h"
#include "readinputs.h"

#include <cstdint>
#include <string>
#include <vector>

// The lists of the main window offer l up to 21; the table goes up to 200.
inline constexpr int32_t modeTableDefaultLimit = 21;
inline constexpr int32_t modeTableLargestLimit = 200;

struct MultiplierPair
{
    int32_t k = 0;
    int32_t l = 0;
    friend bool operator==(const MultiplierPair &, const MultiplierPair &) = default;
};

// The pairs 1 <= k < l <= maxL that fit the transfer mode (multipliersFit), by l, then by k.
// A pair with k > l designs the same network as its swapped pair (the transformer's k12
// changes sign), so the table holds the lower multiplier first.
std::vector<MultiplierPair> modePairs(bool energyInL1, int32_t maxL);

// One row: the results of one design run and of the waveform synthesis on it. When the run or
// the synthesis faulted, `fault` holds the message and the values are 0.
struct ModeRow
{
    MultiplierPair pair;
    std::string fault; // empty when the row completed
    Extended C2; // F, computed by the low-pass and capacitive designs
    Extended C3; // F, computed by the capacitive designs
    Extended L1; // H, computed by every design
    Extended k12; // computed by the transformer-coupled design
    Extended f1; // Hz, the first natural frequency k*w0/(2*pi)
    Extended f2; // Hz, the second natural frequency l*w0/(2*pi)
    Extended gain; // V/V for energy in C1, V/A for energy in L1
    Extended transferTime; // s: pi/w0 for energy in C1, pi/(2*w0) for energy in L1
    // Signed peaks over one period as the waveform window marks them: V and A, and their
    // instants in s from the start of the transfer.
    Extended v1Peak, i1Peak, v2Peak, i2Peak;
    Extended v1PeakTime, i1PeakTime, v2PeakTime, i2PeakTime;
};

// Runs `kind` with the inputs `texts` but the multipliers of `pair`, writing no value file and
// discarding the report, then synthesizes the waveforms in amperes. Never throws a fault.
ModeRow modeRow(DesignKind kind, const InputTexts &texts, MultiplierPair pair);

struct ModeTable
{
    DesignKind kind = DesignKind::LowPass;
    bool energyInL1 = false;
    std::vector<ModeRow> rows;
};

// Every row of modePairs(texts' transfer mode, maxL) in its order.
ModeTable buildModeTable(DesignKind kind, const InputTexts &texts, int32_t maxL);
