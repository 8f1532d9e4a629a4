// SPDX-License-Identifier: GPL-3.0-or-later
// FloatStr per call on a spread of report values, against the C library's own fixed-point
// conversion of the same long double values, the two timed alternately.
#include "alternate.h"
#include "floatstr.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Magnitudes from 1e-7 to 1e7 as the reports show them, of both signs; some below 10 and
// some above, where the conversion takes a different road.
const long double values[] = {
    0.5L,     -0.0612372436L,   15.0L,        123456.789L, 31.591816138L, 0.0000357295L, 9.99996L,
    28200.0L, 1.6666666666667L, 5310.367244L, -0.3L,       1333.3333333L, 0.000000123L,  2.5845L,
    -4687.5L, 15862.5L,
};
constexpr int rounds = 64; // of the whole spread, per timed call
constexpr double calls = rounds * double(sizeof values / sizeof values[0]);

void floatStr(benchmark::State &state, int width, int decimals, const char *format)
{
    const auto ours = [&] {
        return timed([&] {
            for (int round = 0; round < rounds; ++round) {
                for (const long double value : values) {
                    std::string text = FloatStr(value, width, decimals);
                    benchmark::DoNotOptimize(text.data());
                }
            }
        });
    };
    const auto cLibrary = [&] {
        char text[64];
        return timed([&] {
            for (int round = 0; round < rounds; ++round) {
                for (const long double value : values) {
                    std::snprintf(text, sizeof text, format, value);
                    benchmark::DoNotOptimize(text);
                }
            }
        });
    };
    alternate(state, ours, cLibrary, calls);
}

BENCHMARK_CAPTURE(floatStr, 15.4, 15, 4, "%15.4Lf")
    ->Name("FloatStr_vs_snprintf/15.4")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(floatStr, 15.10, 15, 10, "%15.10Lf")
    ->Name("FloatStr_vs_snprintf/15.10")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
