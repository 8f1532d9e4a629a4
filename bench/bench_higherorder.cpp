// SPDX-License-Identifier: GPL-3.0-or-later
// A 6th-order design against a 4th-order one: the default ladder's elements and its waveforms
// (301 samples of every node voltage and coil current) against the default low-pass design
// and its four traces, alternately.
#include "alternate.h"
#include "designs.h"
#include "higherorder.h"
#include "higherorderwaves.h"
#include "synthesis.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int designsPerCall = 100;

double sixthOrder()
{
    return timed([] {
        const HigherOrderInputs inputs = defaultHigherOrderInputs(HigherOrderNetwork::Ladder6);
        for (int i = 0; i < designsPerCall; ++i) {
            const HigherOrderDesign design = designHigherOrder(inputs);
            const HigherOrderTable table = sampleHigherOrder(design, waveformIntervals);
            benchmark::DoNotOptimize(table.columns.back().back());
        }
    });
}

double fourthOrder()
{
    return timed([] {
        ValueFileDestination none;
        none.write = false;
        std::vector<std::string> log;
        const LogSink addLine = [&log](const std::string &line) { log.push_back(line); };
        for (int i = 0; i < designsPerCall; ++i) {
            DesignState state;
            log.clear();
            runLowPassDesign(state, InputTexts {}, addLine, none);
            const WaveformTable table = sampleWaveforms(state, waveformIntervals);
            benchmark::DoNotOptimize(table.i2.back());
        }
    });
}

void HigherOrder_ladder6_vs_lowpass(benchmark::State &state)
{
    alternate(state, sixthOrder, fourthOrder, designsPerCall);
}

} // namespace

BENCHMARK(HigherOrder_ladder6_vs_lowpass)->UseManualTime()->Unit(benchmark::kMicrosecond);
