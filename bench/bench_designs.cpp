// The four designs in the core, in both transfer modes: inputs to report lines, design state
// and value file; and SaveValues, the value-file step, alone.
#include "designs.h"
#include "faults.h"
#include "report.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using Design = bool (*)(DesignState &, const InputTexts &, const LogSink &);

struct DesignCase
{
    const char *name;
    Design run;
    const char *fileName;
};

const DesignCase designCases[] = {
    { "LowPass", runLowPassDesign, "vond4.val" },
    { "Asymmetrical", runAsymmetricalDesign, "vond4ct1.val" },
    { "Symmetrical", runSymmetricalDesign, "vond4ct2.val" },
    { "Transformer", runTransformerDesign, "vondt4.val" },
};

// The main window's defaults; energy in L1 takes k = 1, l = 3.
InputTexts inputs(bool energyInL1)
{
    InputTexts texts;
    if (energyInL1) {
        texts.l = "3";
        texts.transferMode = 1;
    }
    return texts;
}

// Thrown by the log at the first line of SaveValues, the energy transfer time, so that a run
// ends before its value file.
struct BeforeValueFile
{
};

// The run from the inputs to the report lines and design state, without the value file.
void designRunBeforeFile(benchmark::State &state, DesignCase design, bool energyInL1)
{
    const InputTexts texts = inputs(energyInL1);
    std::vector<std::string> lines;
    const LogSink addLine = [&lines](const std::string &line) {
        if (line.starts_with("Energy transfer time: "))
            throw BeforeValueFile {};
        lines.push_back(line);
    };
    DesignState designState;
    for (auto _ : state) {
        lines.clear();
        try {
            design.run(designState, texts, addLine);
            state.SkipWithError("the run did not reach SaveValues");
            break;
        } catch (const BeforeValueFile &) {
        } catch (const Fault &fault) {
            state.SkipWithError(fault.message().c_str());
            break;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["lines"] = double(lines.size());
}

// The whole run, as a design button does it, with the log lines collected.
void designRun(benchmark::State &state, DesignCase design, bool energyInL1)
{
    const InputTexts texts = inputs(energyInL1);
    std::vector<std::string> lines;
    const LogSink addLine = [&lines](const std::string &line) { lines.push_back(line); };
    DesignState designState;
    for (auto _ : state) {
        lines.clear();
        try {
            if (!design.run(designState, texts, addLine)) {
                state.SkipWithError("the design refused its inputs");
                break;
            }
        } catch (const Fault &fault) {
            state.SkipWithError(fault.message().c_str());
            break;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["lines"] = double(lines.size());
}

// The value-file step alone, on the state the design left.
void saveValues(benchmark::State &state, DesignCase design, bool energyInL1)
{
    std::vector<std::string> lines;
    const LogSink addLine = [&lines](const std::string &line) { lines.push_back(line); };
    DesignState designState;
    try {
        design.run(designState, inputs(energyInL1), addLine);
        for (auto _ : state) {
            lines.clear();
            SaveValues(designState, design.fileName, addLine);
            benchmark::DoNotOptimize(lines.data());
        }
    } catch (const Fault &fault) {
        state.SkipWithError(fault.message().c_str());
    }
}

// What stopping a run with that exception costs: one throw from a log line, caught two calls up.
void stopThroughLog(benchmark::State &state)
{
    const LogSink addLine = [](const std::string &line) {
        if (line.starts_with("Energy transfer time: "))
            throw BeforeValueFile {};
    };
    const std::string line = "Energy transfer time:    15.8269 \xb5s";
    for (auto _ : state) {
        try {
            addLine(line);
        } catch (const BeforeValueFile &) {
        }
    }
}
BENCHMARK(stopThroughLog)->Name("StopThroughLog")->Unit(benchmark::kMicrosecond);

const bool registered = [] {
    for (const DesignCase &design : designCases) {
        for (const bool energyInL1 : { false, true }) {
            const std::string suffix
                = std::string(design.name) + (energyInL1 ? "/L1toC2" : "/C1toC2");
            benchmark::RegisterBenchmark(("Design/" + suffix + "/before_file").c_str(),
                                         designRunBeforeFile, design, energyInL1)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Design/" + suffix + "/with_file").c_str(), designRun,
                                         design, energyInL1)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("SaveValues/" + suffix).c_str(), saveValues, design,
                                         energyInL1)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

} // namespace
