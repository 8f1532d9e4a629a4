// SPDX-License-Identifier: GPL-3.0-or-later
// Whole processes, each pair run alternately: a circuit-simulator transient of a network
// against the closed-form synthesis of the same network, tav4's start-up against bare Qt
// window programs, and the tav4 command (which loads no Qt) against a program that only prints
// its arguments, in time and memory.
#include "alternate.h"
#include "designs.h"
#include "processrun.h"
#include "synthesis.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The simulator input for the default low-pass design (energy in C1, v1 = 5000 V) over one
// period of w0, with 300 output steps like the synthesis. A zero maxStep leaves the step to
// the simulator.
std::string writeNetlist(const char *fileName, double maxStepsPerPeriod)
{
    DesignState s;
    runLowPassDesign(s, InputTexts {}, discardLines);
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

// Runs two programs alternately: their wall times as in alternate(), and their peak resident
// memory per run in "maxrss_kB" and "against_maxrss_kB", with "maxrss_ratio".
void processPair(benchmark::State &state, const std::vector<std::string> &side,
                 const std::vector<std::string> &against)
{
    double sideKilobytes = 0;
    double againstKilobytes = 0;
    const auto run = [](const std::vector<std::string> &argv, double &kilobytes) {
        const ProcessRun result = runProcess(argv);
        kilobytes += double(result.maxResidentKilobytes);
        return result.succeeded ? result.seconds : -1.0;
    };
    alternate(
        state, [&] { return run(side, sideKilobytes); },
        [&] { return run(against, againstKilobytes); });
    state.counters["maxrss_kB"]
        = benchmark::Counter(sideKilobytes, benchmark::Counter::kAvgIterations);
    state.counters["against_maxrss_kB"]
        = benchmark::Counter(againstKilobytes, benchmark::Counter::kAvgIterations);
    state.counters["maxrss_ratio"] = againstKilobytes > 0 ? sideKilobytes / againstKilobytes : 0;
}

void simulatorAgainstSynthesis(benchmark::State &state, const char *netlistName,
                               double maxStepsPerPeriod)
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
    processPair(state, { ngspice, "-b", netlist }, { TAV4_SYNTHESIS_ONCE });
}

void startup(benchmark::State &state, const char *against)
{
    processPair(state, { TAV4_STARTUP }, { against });
}

// The simulator choosing its own steps, and with the steps of the circuit cross-check (2000
// per cycle of the faster term, l = 2).
// tav4 design lowpass, headless, against the same binary's --version, which starts and exits;
// in a folder of its own, where the design writes its value file.
void commandLineDesign(benchmark::State &state)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder = previous / "command-line-design";
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    std::filesystem::current_path(folder);
    processPair(state, { TAV4_BINARY, "design", "lowpass" }, { TAV4_BINARY, "--version" });
    std::filesystem::current_path(previous);
}

// tav4 design lowpass, which loads no Qt, against a C++ program that only prints its
// arguments (the same ones), in the same folder; with --no-value-file, what the run costs
// without replacing its value file.
void commandLineDesignAgainstPrinting(benchmark::State &state, bool valueFile)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder = previous / "command-line-design";
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    std::filesystem::current_path(folder);
    std::vector<std::string> design { TAV4_BINARY, "design", "lowpass" };
    if (!valueFile)
        design.push_back("--no-value-file");
    std::vector<std::string> printing = design;
    printing.front() = TAV4_PRINT_ARGUMENTS;
    processPair(state, design, printing);
    std::filesystem::current_path(previous);
}

BENCHMARK_CAPTURE(simulatorAgainstSynthesis, own, "lowpass.cir", 0.0)
    ->Name("Process/Ngspice_vs_synthesis/own_steps")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(simulatorAgainstSynthesis, fine, "lowpass-fine.cir", 4000.0)
    ->Name("Process/Ngspice_vs_synthesis/fine_steps")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startup, bare, TAV4_STARTUP_BARE)
    ->Name("Process/Startup/tav4_vs_bare")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(commandLineDesign)
    ->Name("Process/CommandLine/design_lowpass_vs_version")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(commandLineDesignAgainstPrinting, value_file, true)
    ->Name("Process/CommandLine/design_lowpass_vs_print_arguments")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(commandLineDesignAgainstPrinting, no_value_file, false)
    ->Name("Process/CommandLine/design_lowpass_no_value_file_vs_print_arguments")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startup, label, TAV4_STARTUP_LABEL)
    ->Name("Process/Startup/tav4_vs_bare_label")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
