// SPDX-License-Identifier: GPL-3.0-or-later
// The driven burst: 100 half cycles in closed form against an ngspice transient of its
// exported netlist at the accuracy that agrees with them to seven digits, and the tap solve
// against one burst.
#include "alternate.h"
#include "driveburst.h"
#include "drivenetlist.h"
#include "processrun.h"
#include "tapsolve.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The coil of 100 uH on 1 uF into 50 mH and 2 nF, k12 0.2, Q1 100, Q2 200, from a 100 V full
// bridge: 100 half cycles reach 632 A and 132 kV.
DriveRequest burstRequest()
{
    DriveRequest r;
    r.C1 = 1e-6L;
    r.L1 = 100e-6L;
    r.L2 = 50e-3L;
    r.C2 = 2e-9L;
    r.k12 = 0.2L;
    r.losses.Q1 = 100;
    r.losses.Q2 = 200;
    r.settings.bus = 100;
    r.settings.halfCycles = 100;
    return r;
}

// The exported netlist with steps of at most 1/20000 of the shortest half cycle and relative
// tolerances of 1e-12: its peaks and end state agree with the closed form to seven digits.
std::string writeDriveNetlist(const DriveAnalysis &a)
{
    std::string netlist = driveNetlist(a);
    long double shortest = a.burst.endTime();
    for (const DriveHalfCycle &h : a.burst.halfCycles)
        shortest = std::min(shortest, h.end - h.start);
    char tran[256];
    std::snprintf(tran, sizeof tran,
                  ".options reltol=1e-12 abstol=1e-9 vntol=1e-9 chgtol=1e-18 method=trap\n"
                  ".tran %.17g %.17g 0 %.17g uic\n",
                  double(shortest / 20000), double(a.burst.endTime()), double(shortest / 20000));
    const size_t start = netlist.find(".tran ");
    const size_t end = netlist.find('\n', start);
    if (start == std::string::npos || end == std::string::npos)
        return {};
    netlist = netlist.substr(0, start) + tran + netlist.substr(end + 1);
    return writeScratchFile("drive.cir", netlist);
}

// 100 bursts (the network's modes and 100 half cycles each, with their peaks, energies and
// end state) against one transient; "ratio_per_item" is one burst over one transient.
void burstAgainstNgspice(benchmark::State &state)
{
    const std::string ngspice = findOnPath("ngspice");
    if (ngspice.empty()) {
        state.SkipWithError("ngspice is not installed");
        return;
    }
    const DriveRequest request = burstRequest();
    const std::string netlist = writeDriveNetlist(analyzeDrive(request));
    if (netlist.empty()) {
        state.SkipWithError("cannot write the netlist");
        return;
    }
    constexpr int bursts = 100;
    double sideTotal = 0, againstTotal = 0;
    alternate(
        state,
        [&] {
            const double seconds = timed([&] {
                for (int i = 0; i < bursts; ++i) {
                    const DriveSystem system(driveNetwork(request.C1, request.L1, request.L2,
                                                          request.C2, request.k12, request.losses));
                    benchmark::DoNotOptimize(runBurst(system, request.settings));
                }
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
    const double perBurst = sideTotal / bursts;
    state.counters["per_burst_s"]
        = benchmark::Counter(perBurst, benchmark::Counter::kAvgIterations);
    state.counters["ratio_per_item"] = againstTotal > 0 ? perBurst / againstTotal : 0;
}

// The tap solve for 10 and for 100 half cycles against one burst of as many.
void tapSolveAgainstBurst(benchmark::State &state)
{
    DriveRequest request = burstRequest();
    request.losses = {};
    request.settings.halfCycles = size_t(state.range(0));
    const TapNetwork network { request.C1, request.L2, request.C2, request.k12, request.losses };
    const long double start = tunedL1(network);
    alternate(
        state,
        [&] {
            return timed(
                [&] { benchmark::DoNotOptimize(solveTap(network, request.settings, start)); });
        },
        [&] {
            return timed([&] {
                const DriveSystem system(driveNetwork(request.C1, start, request.L2, request.C2,
                                                      request.k12, request.losses));
                benchmark::DoNotOptimize(runBurst(system, request.settings));
            });
        });
}

BENCHMARK(burstAgainstNgspice)
    ->Name("Drive/burst100_vs_ngspice")
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(tapSolveAgainstBurst)
    ->Name("Drive/tap_solve_vs_burst")
    ->Arg(10)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

} // namespace
