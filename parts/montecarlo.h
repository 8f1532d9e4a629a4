// SPDX-License-Identifier: GPL-3.0-or-later
// Monte Carlo of the transfer efficiency over random parts within their tolerances.
#pragma once

#include "efficiency.h"
#include "tolerances.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

enum class Distribution {
    Uniform, // each element uniform within +-tolerance
    Normal, // normal with the tolerance at 3 sigma, parts outside it screened out (redrawn)
};

struct MonteCarloSettings
{
    Tolerances tolerances;
    Distribution distribution = Distribution::Uniform;
    size_t samples = 10000;
    uint64_t seed = 1;
};

inline constexpr size_t largestSampleCount = 10'000'000; // 160 MB of figures

// Shared with the threads that run the samples: the caller may set `cancel` at any time and
// read `done` (samples finished so far) from any thread.
struct MonteCarloControl
{
    std::atomic<bool> cancel { false };
    std::atomic<size_t> done { 0 };
};

struct MonteCarloResult
{
    std::vector<double> efficiency; // per sample, in sample order
    std::vector<double> time; // s, per sample
    double minimum = 0;
    double quantile1 = 0; // 1 % of the samples lie at or below it
    double quantile5 = 0;
    double median = 0;
    double maximum = 0;
    double shortestTime = 0; // s
    double longestTime = 0; // s
    double meanTime = 0; // s
    double timeDeviation = 0; // s, standard deviation of the time
};

inline constexpr size_t monteCarloBlockSize = 256; // samples per generator

// The parts of the samples of one block, samples block * monteCarloBlockSize on (fewer in the
// last block): every element of `network` times 1 plus its drawn relative deviation. These
// are the networks whose efficiencies monteCarlo gives.
std::vector<RealNetwork> monteCarloParts(const RealNetwork &network,
                                         const MonteCarloSettings &settings, size_t block);

// Where, in `count` (at least 1) samples sorted ascending, lies the quantile q (in (0, 1]):
// the smallest sample value with at least the share q of the samples at or below it.
size_t quantileIndex(size_t count, double q);

// Samples in blocks of a fixed size, each block drawn from its own generator seeded by the
// seed and the block's number, so the figures depend on the seed alone and not on `threads`
// (0: one per core). Returns nothing when cancelled. Throws PartsError for bad settings: a
// tolerance checkTolerances refuses, no samples or more than largestSampleCount.
std::optional<MonteCarloResult> monteCarlo(const RealNetwork &network,
                                           const MonteCarloSettings &settings, unsigned threads = 0,
                                           MonteCarloControl *control = nullptr);

// Throws PartsError for settings that monteCarlo refuses.
void checkMonteCarloSettings(const RealNetwork &network, const MonteCarloSettings &settings);
