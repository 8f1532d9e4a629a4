// SPDX-License-Identifier: GPL-3.0-or-later
// Ratios measured in pairs: the two sides of a ratio run alternately within one benchmark, one
// call each per iteration and in turn first, so that both meet the machine in the same state.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

// Seconds that f() takes.
template<typename F> double timed(F &&f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// side() and against() each run once and return the seconds they took, or a negative value
// when they failed. The benchmark's (manual) time is side's; the counter "against_s" is
// against's time per iteration and "ratio" side's total over against's. When each call does
// `items` things, "per_item_s" and "against_per_item_s" give the time of one. Register with
// UseManualTime().
template<typename Side, typename Against>
void alternate(benchmark::State &state, Side &&side, Against &&against, double items = 0)
{
    double sideTotal = 0;
    double againstTotal = 0;
    bool sideFirst = true;
    for (auto _ : state) {
        double sideSeconds = 0;
        double againstSeconds = 0;
        if (sideFirst) {
            sideSeconds = side();
            againstSeconds = against();
        } else {
            againstSeconds = against();
            sideSeconds = side();
        }
        sideFirst = !sideFirst;
        if (sideSeconds < 0 || againstSeconds < 0) {
            state.SkipWithError("a side of the pair failed");
            return;
        }
        state.SetIterationTime(sideSeconds);
        sideTotal += sideSeconds;
        againstTotal += againstSeconds;
    }
    state.counters["against_s"]
        = benchmark::Counter(againstTotal, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = againstTotal > 0 ? sideTotal / againstTotal : 0;
    if (items > 0) {
        state.counters["per_item_s"]
            = benchmark::Counter(sideTotal / items, benchmark::Counter::kAvgIterations);
        state.counters["against_per_item_s"]
            = benchmark::Counter(againstTotal / items, benchmark::Counter::kAvgIterations);
    }
}
