// SPDX-License-Identifier: GPL-3.0-or-later
// The inverse questions of the losses: the least coil quality that still delivers a target
// share, and the load that halves the share delivered.
#pragma once

#include "lossynetwork.h"

#include <cstddef>
#include <functional>
#include <optional>

struct InverseAnswers
{
    long double target = 0; // the share asked for
    // The smallest Q of the output coil (L2 of the 4th-order designs) with the other coils' losses
    // as given, and the smallest Q on every coil;
    // empty when even a lossless coil misses the target.
    std::optional<long double> smallestOutputQ;
    std::optional<long double> smallestEqualQ;
    // The load (ohms) across the output that halves the best share of the network without
    // a load; empty when no load between 1e-6 and 1e9 times sqrt(L2 / C) does.
    std::optional<long double> halvingLoad;
    long double unloadedShare = 0; // the best share that the load halves
};

// The range the smallest Q is looked for in.
inline constexpr long double inverseLowestQ = 1e-3L;
inline constexpr long double inverseHighestQ = highestLossQuality;

// The smallest x in [low, high] with rising(x) true, rising(high) being true and rising
// taken as monotone; the bisection halves log x until it is known to a relative 1e-12.
// Empty when rising(high) is false.
std::optional<long double> smallestRising(const std::function<bool(long double)> &rising,
                                          long double low, long double high);
// Throws LossInputError("--target") unless 0 < target <= ceiling, the lossless best share.
void checkTarget(long double target, long double ceiling);

// The best share of the first `halfcycles` peaks (0: all) of the network without any loss.
long double losslessBestShare(const LossyNetwork &network, size_t halfcycles = 0);

// Each answer by bisection on the logarithm of Q or of the load, to a relative 1e-12, the
// best share taken as rising with Q and with the load. Throws LossInputError("--target")
// for a target outside 0 < target <= the lossless best share.
InverseAnswers inverseAnswers(const LossyNetwork &network, long double target,
                              size_t halfcycles = 0);
