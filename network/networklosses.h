// SPDX-License-Identifier: GPL-3.0-or-later
// The losses of a designed network of any kind: its lossy network, the figures of the lossy
// analysis and the inverse questions.
#pragma once

#include "designednetwork.h"
#include "higherorderlosses.h"
#include "lossanalysis.h"
#include "lossinverse.h"
#include "lossynetwork.h"

#include <optional>
#include <string>
#include <vector>

// The loss of one coil as the analysis takes it.
struct CoilLoss
{
    long double R = 0; // ohms in series with the coil
    long double Q = 0; // at the coil's resonance with its capacitance; infinite without loss
};

// The designed network with its losses: the 4th-order lossy network or the higher-order one.
struct NetworkLosses
{
    NetworkKind kind = NetworkKind::LowPass;
    bool energyInL1 = false;
    std::optional<LossyNetwork> fourthOrder;
    std::optional<HigherOrderLossyNetwork> higherOrder;

    std::vector<CoilLoss> coils() const; // L1 .. Ln
    long double rload() const; // ohms, 0: none
    long double streamer() const; // F
    long double transferTime() const; // s, of the lossless design
};

// The design's network with the losses of `inputs` (checked: throws LossInputError, also for
// a loss of a coil the network does not have and for losses beyond what the analysis
// resolves).
NetworkLosses networkLosses(const DesignedNetwork &network, const NetworkLossInputs &inputs);

// The peaks, current zeros, best quench and lossy modes (analyzeLosses of either family).
LossAnalysis analyzeNetworkLosses(const NetworkLosses &losses, size_t halfcycles = 0);

// The inverse questions: smallestOutputQ is the output coil's (L2, L3 or L4) with the other
// coils as given. Throws LossInputError("--target") for a target the network cannot reach.
InverseAnswers networkInverseAnswers(const NetworkLosses &losses, long double target,
                                     size_t halfcycles = 0);

// The name of the output capacitance for reports: "C2", "C3 with C2 and C1", "C3", "C4".
std::string outputCapacitanceText(const NetworkLosses &losses);
