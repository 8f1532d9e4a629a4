// Whole processes: the closed-form synthesis against a circuit-simulator transient of the
// same network, and tav4's start-up against a bare Qt window program, in time and memory.
#include "designs.h"
#include "processrun.h"
#include "synthesis.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The simulator input for the default low-pass design (energy in C1, v1 = 5000 V) over one
// period of w0, with 300 output steps like the synthesis. A zero maxStep leaves the step to
// the simulator.
std::string writeNetlist(const char *fileName, double maxStepsPerPeriod)
{
    DesignState s;
    runLowPassDesign(s, InputTexts {}, [](const std::string &) {});
    const double period = double(constants::twoPi / s.w0.value());
    std::FILE *file = std::fopen(fileName, "w");
    if (!file)
        return {};
    std::fprintf(file,
                 "* default low-pass design\n"
                 "C1 1 0 %.17g IC=%.17g\n"
                 "L1 1 0 %.17g IC=0\n"
                 "L2 2 1 %.17g IC=0\n"
                 "C2 2 0 %.17g IC=0\n",
                 double(s.C1.value()), double(s.v1Initial.value()), double(s.L1.value()),
                 double(s.L2.value()), double(s.C2.value()));
    std::fprintf(file, ".tran %.17g %.17g", period / waveformIntervals, period);
    if (maxStepsPerPeriod > 0)
        std::fprintf(file, " 0 %.17g", period / maxStepsPerPeriod);
    std::fprintf(file,
                 " uic\n"
                 ".control\n"
                 "set wr_singlescale\n"
                 "set wr_vecnames\n"
                 "option numdgt=16\n"
                 "run\n"
                 "linearize v(1) i(l1) v(2) i(l2)\n"
                 "wrdata traces-spice.txt v(1) i(l1) v(2) i(l2)\n"
                 "quit\n"
                 ".endc\n"
                 ".end\n");
    return std::fclose(file) == 0 ? fileName : std::string();
}

void timeProcess(benchmark::State &state, const std::vector<std::string> &argv)
{
    double kilobytes = 0;
    for (auto _ : state) {
        const ProcessRun run = runProcess(argv);
        if (!run.succeeded) {
            state.SkipWithError(("did not run to a good end: " + argv.front()).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        kilobytes += double(run.maxResidentKilobytes);
    }
    state.counters["maxrss_kB"] = benchmark::Counter(kilobytes, benchmark::Counter::kAvgIterations);
}

void synthesisOnce(benchmark::State &state)
{
    timeProcess(state, { TAV4_SYNTHESIS_ONCE });
}

void simulator(benchmark::State &state, const char *netlistName, double maxStepsPerPeriod)
{
    const std::string ngspice = findOnPath("ngspice");
    if (ngspice.empty()) {
        state.SkipWithError("ngspice is not installed");
        return;
    }
    const std::string netlist = writeNetlist(netlistName, maxStepsPerPeriod);
    if (netlist.empty()) {
        state.SkipWithError("cannot write the netlist");
        return;
    }
    timeProcess(state, { ngspice, "-b", netlist });
}

void startup(benchmark::State &state, const char *program)
{
    timeProcess(state, { program });
}

BENCHMARK(synthesisOnce)
    ->Name("Process/SynthesisOnce")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The simulator choosing its own steps, and with the steps of the circuit cross-check (2000
// per cycle of the faster term, l = 2).
BENCHMARK_CAPTURE(simulator, default, "lowpass.cir", 0.0)
    ->Name("Process/Ngspice/own_steps")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(simulator, fine, "lowpass-fine.cir", 4000.0)
    ->Name("Process/Ngspice/fine_steps")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startup, tav4, TAV4_STARTUP)
    ->Name("Process/Startup/tav4")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startup, bare, TAV4_STARTUP_BARE)
    ->Name("Process/Startup/bare")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startup, label, TAV4_STARTUP_LABEL)
    ->Name("Process/Startup/bare_label")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
