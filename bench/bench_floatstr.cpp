// FloatStr per call on a spread of report values, against the C library's own fixed-point
// conversion of the same long double values.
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
constexpr size_t valueCount = sizeof values / sizeof values[0];

void floatStr(benchmark::State &state, int width, int decimals)
{
    size_t i = 0;
    for (auto _ : state) {
        std::string text = FloatStr(values[i], width, decimals);
        benchmark::DoNotOptimize(text.data());
        i = i + 1 == valueCount ? 0 : i + 1;
    }
}

void cLibrary(benchmark::State &state, const char *format)
{
    size_t i = 0;
    char text[64];
    for (auto _ : state) {
        std::snprintf(text, sizeof text, format, values[i]);
        benchmark::DoNotOptimize(text);
        i = i + 1 == valueCount ? 0 : i + 1;
    }
}

BENCHMARK_CAPTURE(floatStr, 15.4, 15, 4)->Name("FloatStr/15.4");
BENCHMARK_CAPTURE(cLibrary, 15.4Lf, "%15.4Lf")->Name("Snprintf/15.4Lf");
BENCHMARK_CAPTURE(floatStr, 15.10, 15, 10)->Name("FloatStr/15.10");
BENCHMARK_CAPTURE(cLibrary, 15.10Lf, "%15.10Lf")->Name("Snprintf/15.10Lf");

} // namespace
