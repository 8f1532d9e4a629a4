// SPDX-License-Identifier: GPL-3.0-or-later
// Monte Carlo of the transfer efficiency on worker threads, reproducible for a seed.
#include "montecarlo.h"

#include "interruption.h"
#include "partserror.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <random>
#include <thread>

namespace {

// Draws varied copies of a network, computes the transfer efficiency of each on several threads
// and reduces the results to quantiles, extremes and time statistics. The samples are split into
// fixed blocks, each with a generator seeded from the seed and the block number, so the figures
// depend neither on the thread count nor on which thread takes a block. Workers claim blocks from
// a shared counter and write to separate ranges of vectors sized beforehand, which therefore need
// no lock. The summary runs only after the join, when nothing failed or stopped.
constexpr size_t blockSize = monteCarloBlockSize;

// The relative change of one element within +-tolerance.
double draw(std::mt19937_64 &generator, Distribution distribution, double tolerance)
{
    if (distribution == Distribution::Uniform) {
        std::uniform_real_distribution<double> uniform(-1.0, 1.0);
        return tolerance * uniform(generator);
    }
    // The tolerance is three standard deviations: with 0.06, a z of 1.5 changes the element by
    // 0.03. Values beyond 3 are drawn again, not clamped, so none pile up at the limits.
    std::normal_distribution<double> normal(0.0, 1.0);
    for (;;) {
        const double z = normal(generator);
        if (std::abs(z) <= 3)
            return tolerance * z / 3;
    }
}

void runBlock(const RealNetwork &network, const MonteCarloSettings &settings, size_t block,
              MonteCarloResult &result)
{
    const std::vector<RealNetwork> parts = monteCarloParts(network, settings, block);
    const size_t first = block * blockSize;
    for (size_t i = 0; i < parts.size(); ++i) {
        const TransferEfficiency here = transferEfficiency(parts[i]);
        result.efficiency[first + i] = here.efficiency;
        result.time[first + i] = here.time;
    }
}

void summarize(MonteCarloResult &result)
{
    // The quantiles are the values at three places of the sorted samples; selecting each place
    // in turn, the later ones within the part before the earlier, costs a few passes over the
    // samples where sorting them costs many (a sort of 200,000 samples takes about as long as
    // drawing them on all cores).
    std::vector<double> samples = result.efficiency;
    const auto at = [&](size_t index) { return samples.begin() + std::ptrdiff_t(index); };
    const size_t medianIndex = quantileIndex(samples.size(), 0.5);
    const size_t index5 = quantileIndex(samples.size(), 0.05);
    const size_t index1 = quantileIndex(samples.size(), 0.01);
    std::nth_element(samples.begin(), at(medianIndex), samples.end());
    // Everything before the median's place is now no larger than the median, so the lower
    // quantiles can be sought there alone. With few samples two indices may coincide; the call
    // then has its place at the end of its range, changes nothing, and the value already stands
    // right.
    std::nth_element(samples.begin(), at(index5), at(medianIndex));
    std::nth_element(samples.begin(), at(index1), at(index5));
    result.median = *at(medianIndex);
    result.quantile5 = *at(index5);
    result.quantile1 = *at(index1);
    // The selections leave the smallest values up to index1 and the largest from medianIndex on,
    // so each extreme needs only its own part.
    result.minimum = *std::min_element(samples.begin(), at(index1 + 1));
    result.maximum = *std::max_element(at(medianIndex), samples.end());
    const auto [shortest, longest] = std::minmax_element(result.time.begin(), result.time.end());
    result.shortestTime = *shortest;
    result.longestTime = *longest;
    double sum = 0;
    for (const double t : result.time)
        sum += t;
    result.meanTime = sum / double(result.time.size());
    double squares = 0;
    for (const double t : result.time)
        squares += (t - result.meanTime) * (t - result.meanTime);
    // Divides by the count, not the count less one, so a single sample gives 0.
    result.timeDeviation = std::sqrt(squares / double(result.time.size()));
}

} // namespace

std::vector<RealNetwork> monteCarloParts(const RealNetwork &network,
                                         const MonteCarloSettings &settings, size_t block)
{
    // seed_seq keeps 32 bits of each entry, so both 64-bit numbers go in as two halves.
    std::seed_seq seeds { uint32_t(settings.seed), uint32_t(settings.seed >> 32), uint32_t(block),
                          uint32_t(uint64_t(block) >> 32) };
    std::mt19937_64 generator(seeds);
    const std::vector<Element> elements = elementsOf(network);
    const size_t first = block * blockSize;
    // The last block may be short, and a block past the last sample yields an empty vector.
    const size_t end = std::min(first + blockSize, settings.samples);
    std::vector<RealNetwork> parts;
    parts.reserve(end > first ? end - first : 0);
    for (size_t sample = first; sample < end; ++sample) {
        // Each sample starts from the network as given, so changes never accumulate. The draws
        // follow the order of elementsOf, and another order would give other figures for the same
        // seed.
        RealNetwork changed = network;
        for (const Element element : elements)
            changed.value(element)
                *= 1 + draw(generator, settings.distribution, settings.tolerances.of(element));
        parts.push_back(changed);
    }
    return parts;
}

size_t quantileIndex(size_t count, double q)
{
    // The rank counts from 1 and is rounded up: 1000 samples at 0.5 give rank 500, index 499.
    const double rank = std::ceil(q * double(count));
    return rank < 1 ? 0 : std::min(size_t(rank) - 1, count - 1);
}

void checkMonteCarloSettings(const RealNetwork &network, const MonteCarloSettings &settings)
{
    checkPhysical(network);
    checkTolerances(network, settings.tolerances);
    if (settings.samples == 0)
        throw PartsError("The number of samples must be at least 1");
    if (settings.samples > largestSampleCount)
        throw PartsError("The number of samples must be at most 10000000");
}

std::optional<MonteCarloResult> monteCarlo(const RealNetwork &network,
                                           const MonteCarloSettings &settings, unsigned threads,
                                           MonteCarloControl *control)
{
    checkMonteCarloSettings(network, settings);
    MonteCarloResult result;
    result.efficiency.resize(settings.samples);
    result.time.resize(settings.samples);

    // Rounded up, so that a partly filled last block is counted.
    const size_t blocks = (settings.samples + blockSize - 1) / blockSize;
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    threads = unsigned(std::min<size_t>(threads, blocks));
    std::atomic<size_t> nextBlock { 0 };
    std::atomic<bool> stopped { false };
    std::exception_ptr failure; // the first exception of a worker, raised after the join
    std::mutex failureMutex;
    const std::atomic<bool> *const interrupt = interruptionFlag(); // the caller's, for all
    const auto workBlocks = [&] {
        for (;;) {
            checkInterruption(interrupt);
            // Looked at between blocks only, so a block under way is finished first. A cancel seen
            // after the last block still discards the result.
            if (stopped || (control && control->cancel.load(std::memory_order_relaxed))) {
                stopped = true;
                return;
            }
            const size_t block = nextBlock.fetch_add(1);
            if (block >= blocks)
                return;
            runBlock(network, settings, block, result);
            if (control) {
                const size_t first = block * blockSize;
                control->done += std::min(first + blockSize, settings.samples) - first;
            }
        }
    };
    const auto work = [&] {
        try {
            workBlocks();
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it is kept here
            // for the caller, and the flag makes the other workers quit at their next block.
            const std::lock_guard lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
            stopped = true;
        }
    };
    // Where the platform starts fewer threads (or none, as in a browser page without
    // workers), the calling thread runs the blocks left: the figures are the same.
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread is itself one of the workers.
    for (unsigned n = 1; n < threads; ++n) {
        try {
            workers.emplace_back(work);
        } catch (const std::exception &) { // std::system_error, std::bad_alloc
            break;
        }
    }
    work();
    // Reached even when a block fails, since work() catches; destroying a thread not yet joined
    // would end the program.
    for (std::thread &worker : workers)
        worker.join();
    // Tested before the flag, which a failure sets as well: the other order would report an error
    // as a cancellation.
    if (failure)
        std::rethrow_exception(failure);
    if (stopped)
        return std::nullopt;
    summarize(result);
    return result;
}
