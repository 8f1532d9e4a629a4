// SPDX-License-Identifier: GPL-3.0-or-later
// The losses: one lossy analysis of a design (peaks, current zeros, modes) against an ngspice
// transient of its exported lossy netlist at the accuracy that reaches the same ten digits,
// and a Monte Carlo sample with losses against a lossless one.
#include "alternate.h"
#include "designs.h"
#include "higherorderlosses.h"
#include "lossanalysis.h"
#include "lossyefficiency.h"
#include "lossywaveforms.h"
#include "montecarlo.h"
#include "netlist.h"
#include "processrun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

DesignState defaultLowPassState()
{
    DesignState state;
    runLowPassDesign(
        state, InputTexts {}, [](const std::string &) {}, ValueFileDestination { false, {} });
    return state;
}

LossInputs q100()
{
    LossInputs losses;
    losses.Q1 = 100;
    losses.Q2 = 100;
    return losses;
}

// The exported netlist over 0 to 1.5 T with the tolerances and steps (T / 100000) that give
// the peaks and the current zeros to ten digits, as the simulator cross-check runs it.
std::string writeLossyNetlist(const DesignState &state)
{
    std::string netlist = spiceNetlist(state, DesignKind::LowPass, {},
                                       netlistLosses(state, DesignKind::LowPass, q100()));
    const double T = double(energyTransferTime(state).value());
    char tran[256];
    std::snprintf(tran, sizeof tran,
                  ".options reltol=1e-12 abstol=1e-9 vntol=1e-9 chgtol=1e-18 method=trap\n"
                  ".tran %.17g %.17g 0 %.17g uic\n",
                  1.5 * T / 1000, 1.5 * T, T / 1e5);
    const size_t start = netlist.find(".tran ");
    const size_t end = netlist.find(".end\n");
    if (start == std::string::npos || end == std::string::npos)
        return {};
    netlist = netlist.substr(0, start) + tran
        + ".control\nsave v(in) v(out) i(l1) i(l2) @c1[i] @c2[i]\nset wr_singlescale\n"
          "set wr_vecnames\noption numdgt=17\nrun\nwrdata losses-result.txt v(in) v(out) "
          "i(l1) i(l2) @c1[i] @c2[i]\nquit\n.endc\n.end\n";
    return writeScratchFile("losses.cir", netlist);
}

// 1000 analyses of the default low-pass design with Q = 100 on both coils against one
// transient; "ratio_per_item" is one analysis over one transient.
void analysisAgainstNgspice(benchmark::State &state)
{
    const std::string ngspice = findOnPath("ngspice");
    if (ngspice.empty()) {
        state.SkipWithError("ngspice is not installed");
        return;
    }
    const DesignState design = defaultLowPassState();
    const LossyNetwork network = lossyNetwork(DesignKind::LowPass, design, q100());
    const std::string netlist = writeLossyNetlist(design);
    if (netlist.empty()) {
        state.SkipWithError("cannot write the netlist");
        return;
    }
    constexpr int analyses = 1000;
    double sideTotal = 0, againstTotal = 0;
    alternate(
        state,
        [&] {
            const double seconds = timed([&] {
                for (int i = 0; i < analyses; ++i)
                    benchmark::DoNotOptimize(analyzeLosses(network));
            });
            sideTotal += seconds;
            return seconds;
        },
        [&] {
            const ProcessRun run = runProcess({ ngspice, "-b", netlist });
            if (!run.succeeded)
                return -1.0;
            againstTotal += run.seconds;
            return run.seconds;
        });
    const double perAnalysis = sideTotal / analyses;
    state.counters["per_analysis_s"]
        = benchmark::Counter(perAnalysis, benchmark::Counter::kAvgIterations);
    state.counters["ratio_per_item"] = againstTotal > 0 ? perAnalysis / againstTotal : 0;
}

// 20,000 samples on one thread with Q = 100 on both coils against the same without losses.
void lossyMonteCarloAgainstLossless(benchmark::State &state)
{
    const RealNetwork lossless = networkFromDesign(DesignKind::LowPass, defaultLowPassState());
    RealNetwork lossy = lossless;
    lossy.losses = realLosses(lossless, q100());
    MonteCarloSettings settings;
    settings.samples = 20000;
    alternate(
        state,
        [&] { return timed([&] { benchmark::DoNotOptimize(monteCarlo(lossy, settings, 1)); }); },
        [&] { return timed([&] { benchmark::DoNotOptimize(monteCarlo(lossless, settings, 1)); }); },
        settings.samples);
}

// 1000 lossy analyses of the default 6th-order ladder with Q = 100 on every coil against 1000
// of the default low-pass design with Q = 100 on both coils.
void ladderAnalysisAgainstLowPass(benchmark::State &state)
{
    NetworkLossInputs losses;
    for (auto &q : losses.Q)
        q = 100;
    losses.Q[3].reset();
    const HigherOrderLossyNetwork ladder = higherOrderLossyNetwork(
        designHigherOrder(defaultHigherOrderInputs(HigherOrderNetwork::Ladder6)), losses);
    const LossyNetwork lowPass = lossyNetwork(DesignKind::LowPass, defaultLowPassState(), q100());
    constexpr int analyses = 1000;
    alternate(
        state,
        [&] {
            return timed([&] {
                for (int i = 0; i < analyses; ++i)
                    benchmark::DoNotOptimize(analyzeHigherOrderLosses(ladder));
            });
        },
        [&] {
            return timed([&] {
                for (int i = 0; i < analyses; ++i)
                    benchmark::DoNotOptimize(analyzeLosses(lowPass));
            });
        },
        analyses);
}

BENCHMARK(analysisAgainstNgspice)
    ->Name("Losses/analysis_vs_ngspice")
    ->UseManualTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ladderAnalysisAgainstLowPass)
    ->Name("Losses/ladder6_analysis_vs_lowpass")
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(lossyMonteCarloAgainstLossless)
    ->Name("Losses/MonteCarlo_lossy_vs_lossless")
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

} // namespace
