// SPDX-License-Identifier: GPL-3.0-or-later
// The energy a lossy network delivers and when to quench it: the peaks of the output share,
// the zeros of the current through C1 and the lossy modes.
#pragma once

#include "lossynetwork.h"

#include <cstddef>
#include <optional>
#include <vector>

struct SharePeak
{
    long double time = 0; // s from the initial state
    long double share = 0; // of the initial energy, in the output capacitance
};

// An instant at which the current through C1 passes zero, so that a gap in series with C1
// can open, and the share of the initial energy then left in the rest of the network: what
// C1 holds at that instant is not left (in the capacitive transformers C1 lies in series with
// C2 on the output, so part of the output share is in C1).
struct QuenchInstant
{
    long double time = 0; // s
    long double trapped = 0; // (E_total - E_C1) / E0
    long double inC1 = 0; // E_C1 / E0
};

struct ModeFigures
{
    long double frequency = 0; // Hz
    long double quality = 0; // infinite without loss
};

struct LossAnalysis
{
    long double R1 = 0, R2 = 0; // ohms, as used
    long double transferTime = 0; // s, the lossless design's T
    long double shareAtT = 0;
    std::vector<SharePeak> peaks; // every local maximum in 0 < t <= 1.5 T, in time order
    std::optional<SharePeak> first;
    std::optional<SharePeak> best; // the largest of the first `halfcycles` peaks
    size_t bestIndex = 0; // 1 for the first peak
    std::vector<QuenchInstant> currentZeros; // in 0 < t <= 1.5 T, in time order
    std::optional<QuenchInstant> bestQuench; // the largest trapped share
    std::vector<ModeFigures> modes; // Im lambda > 0, by frequency
};

inline constexpr long double analysisWindow = 1.5L; // times T

// Every figure above. halfcycles 0 takes all peaks into the best; the peaks and zeros are
// roots of the closed-form slopes bracketed on a grid of 32 points per period of the fastest
// term and refined to the last bit. Throws LossError for a network that is not physical, and
// for the network of a design whose multipliers lie beyond largestAnalysedMultiplier.
LossAnalysis analyzeLosses(const LossyNetwork &network, size_t halfcycles = 0);

// Throws FloatFault (an overflow; an invalid operation for a NaN) when a share, an instant or
// a frequency of the analysis lies beyond the range of a double: a network whose energies
// overflow or vanish in the arithmetic. A lossless mode's infinite quality is no fault.
void requireFiniteFigures(const LossAnalysis &analysis);

// The peaks alone, and the best of the first `halfcycles` (0 when there is none).
std::vector<SharePeak> sharePeaks(const LossyNetwork &network);
long double bestShare(const LossyNetwork &network, size_t halfcycles = 0);
