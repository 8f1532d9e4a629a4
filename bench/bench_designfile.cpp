// SPDX-License-Identifier: GPL-3.0-or-later
// The design-file reader: refusing a file of 100,000 nested objects (600 KB, under the 1 MiB
// limit) against reading the default design file, the two timed alternately.
#include "alternate.h"
#include "designfile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void deepAgainstDefault(benchmark::State &state)
{
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "{\"a\":";
    deep += '1' + std::string(100000, '}');
    const std::string good = designFileText(DesignFile());
    const auto refuse = [&] {
        return timed([&] {
            try {
                parseDesignFile(deep, "deep.tav4");
            } catch (const DesignFileError &error) {
                benchmark::DoNotOptimize(error.what());
            }
        });
    };
    const auto read = [&] {
        return timed([&] { benchmark::DoNotOptimize(parseDesignFile(good, "good.tav4")); });
    };
    alternate(state, refuse, read);
}

BENCHMARK(deepAgainstDefault)
    ->Name("DesignFile/deep_refused_vs_default_read")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
