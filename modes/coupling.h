// SPDX-License-Identifier: GPL-3.0-or-later
// The coupling of a built transformer-coupled network from its measured frequencies, and the
// modes it is nearest to.
#pragma once

#include "modetable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// All frequencies in Hz.
struct CouplingMeasurement
{
    Extended f1; // resonance of L1 with C1, the secondary left open
    Extended f2; // resonance of L2 with C2, the primary left open
    Extended fA; // lower split frequency of the coupled pair
    Extended fB; // upper split frequency
    Extended L1; // H, the primary inductance as built; 0 when not known
    bool energyInL1 = false; // the transfer mode the pairs are taken from
    int32_t maxL = modeTableDefaultLimit;
    size_t pairCount = 5;
};

// One pair of the mode with what the transformer-coupled design needs for it, the secondary
// (f2) as measured.
struct CouplingPair
{
    MultiplierPair pair;
    Extended ratioDeviation; // (FB/FA) / (l/k) - 1
    Extended k12Needed;
    Extended k12Deviation; // measured k12 less k12Needed
    Extended f1Needed; // Hz, the primary resonance the design needs
    Extended L1Factor; // L1 needed over L1 as built, C1 kept: (f1 / f1Needed)^2
    Extended L1Needed; // H; 0 when L1 is not known
};

// For the nearest pair: the primary resonance that, with the measured k12, splits the
// frequencies exactly in the ratio l/k. Of the two tunings that do, the one nearer to f1.
struct Retuning
{
    bool possible = false;
    std::string reason; // why not, when not possible
    Extended k12Largest; // (l^2 - k^2)/(l^2 + k^2), the strongest coupling any tuning allows
    Extended factor; // L1 (C1 kept) or C1 (L1 kept) times this factor
    Extended f1; // Hz, the new primary resonance
    Extended L1; // H, the new L1; 0 when L1 is not known
    Extended fA, fB; // Hz, the split frequencies after the retuning
};

struct CouplingResult
{
    std::string refusal; // the relation the measurements fail; empty when they are consistent
    bool faulted = false; // the refusal is the message of a floating-point fault
    Extended k12; // 0 <= k12 < 1, from (1 - k12^2) = f1^2 f2^2 / (FA^2 FB^2)
    // (FA^2 + FB^2)(1 - k12^2) / (f1^2 + f2^2) - 1: 0 for exact measurements.
    Extended sumResidual;
    Extended ratio; // FB/FA
    std::vector<CouplingPair> pairs; // nearest first by the ratio l/k, then the lower l
    Retuning retuning; // for pairs.front()
};

// Checks the relations in this order: every frequency positive, FA < FB, FA <= min(f1, f2),
// FB >= max(f1, f2), FA*FB >= f1*f2, 1 - k12^2 > 0. The pairs are those of modePairs with k
// and l without a common factor: (3, 6) is the network of (1, 2) seen at its third transfer.
// A floating-point fault becomes the refusal.
CouplingResult couplingFromMeasurements(const CouplingMeasurement &measurement);

// f1 and f2 from the four element values (H, F), f = 1/(2*pi*sqrt(L*C)); L1 is kept in the
// measurement. Returns the refusal, empty when both products are positive.
std::string setResonancesFromElements(CouplingMeasurement &measurement, Extended L1, Extended C1,
                                      Extended L2, Extended C2);
