// SPDX-License-Identifier: GPL-3.0-or-later
// The element stress: every figure of every element of the default low-pass design from the
// closed forms (extremes by the roots of the derivatives, exact integrals), against the same
// figures from its waveforms sampled at 100,000 points a period, as the tests' brute force
// takes them, and against one synthesis of the plot.
#include "alternate.h"
#include "designs.h"
#include "elementstress.h"
#include "synthesis.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

DesignState stressedLowPass()
{
    DesignState state;
    runLowPassDesign(
        state, InputTexts {}, [](const std::string &) {}, ValueFileDestination { false, {} });
    return state;
}

// The peaks of |v1|, |v2|, |v1 - v2|, |i1|, |i2| and of the slopes of v1 and v2 over the bang
// from the sampled waveforms (central differences), with the integrals of i^2 by trapezoids.
double sampledStress(const DesignState &state, int intervals)
{
    const WaveformTable t = sampleWaveforms(state, intervals);
    const long double h = t.t[1].value() - t.t[0].value();
    long double figures[9] {};
    for (size_t m = 1; m <= size_t(intervals / 2); ++m) {
        const long double v1 = t.v1[m].value(), v2 = t.v2[m].value();
        const long double values[] = { v1,
                                       v2,
                                       v1 - v2,
                                       t.i1[m].value(),
                                       t.i2[m].value(),
                                       (t.v1[m + 1].value() - t.v1[m - 1].value()) / (2 * h),
                                       (t.v2[m + 1].value() - t.v2[m - 1].value()) / (2 * h) };
        for (size_t n = 0; n < 7; ++n)
            figures[n] = std::max(figures[n], std::abs(values[n]));
        figures[7] += t.i1[m].value() * t.i1[m].value() * h;
        figures[8] += t.i2[m].value() * t.i2[m].value() * h;
    }
    double sum = 0;
    for (const long double figure : figures)
        sum += double(figure);
    return sum;
}

void exactAgainstSampled(benchmark::State &bench)
{
    const DesignState state = stressedLowPass();
    double sink = 0;
    alternate(
        bench,
        [&] {
            return timed([&] {
                sink += designStress(DesignKind::LowPass, state, { 100.0L, {} }).elements[0].vPeak;
            });
        },
        [&] { return timed([&] { sink += sampledStress(state, 100000); }); });
    benchmark::DoNotOptimize(sink);
}

void exactAgainstSynthesis(benchmark::State &bench)
{
    DesignState state = stressedLowPass();
    double sink = 0;
    alternate(
        bench,
        [&] {
            return timed([&] {
                sink += designStress(DesignKind::LowPass, state, { 100.0L, {} }).elements[0].vPeak;
            });
        },
        [&] {
            return timed([&] {
                sink += double(synthesizeWaveforms(state, CurrentUnit::Amperes).v1Peak.value());
            });
        });
    benchmark::DoNotOptimize(sink);
}

} // namespace

BENCHMARK(exactAgainstSampled)->Name("Stress/Exact_vs_sampled")->UseManualTime();
BENCHMARK(exactAgainstSynthesis)->Name("Stress/Exact_vs_synthesis")->UseManualTime();
