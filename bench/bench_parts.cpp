// SPDX-License-Identifier: GPL-3.0-or-later
// The real-parts analyses: a Monte Carlo sample against an ngspice transient of a perturbed
// network (whole process runs), the Monte Carlo on all cores against one thread, and the
// dialog's run of 10,000 samples against one design run in the main window.
#include "alternate.h"
#include "designs.h"
#include "montecarlo.h"
#include "partsdialog.h"
#include "processrun.h"
#include "programwindows.h"
#include "response.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSpinBox>

#include <cstdio>
#include <random>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

RealNetwork defaultLowPass()
{
    DesignState state;
    runLowPassDesign(state, InputTexts {}, discardLines, ValueFileDestination { false, {} });
    return networkFromDesign(DesignKind::LowPass, state);
}

// The netlist of one perturbed low-pass network from 1000 V on C1 over the efficiency's
// window (0 to 1.5 transfer times), with the steps that give the efficiency within 1e-4
// (4000 per cycle of the faster mode, as the simulator cross-check takes them).
std::string writeNetlist(const RealNetwork &n, int index)
{
    const std::string name = "parts-" + std::to_string(index) + ".cir";
    const NetworkResponse response(n);
    const double fastest = response.angularFrequencies()[1];
    const double stop = 1.5 * n.transferTime;
    const double step = stop / std::ceil(stop / (2 * 3.14159265358979323846 / fastest / 4000));
    std::FILE *file = std::fopen(name.c_str(), "w");
    if (!file)
        return {};
    std::fprintf(file,
                 "* perturbed low-pass network\n"
                 "C1 1 0 %.17g IC=1000\n"
                 "L1 1 0 %.17g IC=0\n"
                 "L2 1 2 %.17g IC=0\n"
                 "C2 2 0 %.17g IC=0\n"
                 ".tran %.17g %.17g 0 %.17g uic\n"
                 ".control\n"
                 "set wr_singlescale\n"
                 "set wr_vecnames\n"
                 "option numdgt=16\n"
                 "run\n"
                 "linearize v(1) i(l1) v(2) i(l2)\n"
                 "wrdata "
                 "parts-result.txt v(1) i(l1) v(2) i(l2)\n"
                 "quit\n"
                 ".endc\n"
                 ".end\n",
                 n.value(Element::C1), n.value(Element::L1), n.value(Element::L2),
                 n.value(Element::C2), step, stop, step);
    return std::fclose(file) == 0 ? name : std::string();
}

// One thread: `samples` Monte Carlo samples against `runs` ngspice transients of networks
// drawn in the same way (each element uniform within +-5 %). "ratio_per_item" is the time of
// one sample over the time of one transient.
void monteCarloAgainstNgspice(benchmark::State &state)
{
    const std::string ngspice = findOnPath("ngspice");
    if (ngspice.empty()) {
        state.SkipWithError("ngspice is not installed");
        return;
    }
    const RealNetwork network = defaultLowPass();
    constexpr int runs = 8;
    std::vector<std::string> netlists;
    std::mt19937_64 generator(1);
    std::uniform_real_distribution<double> change(-0.05, 0.05);
    for (int i = 0; i < runs; ++i) {
        RealNetwork perturbed = network;
        for (const Element element : elementsOf(network))
            perturbed.value(element) *= 1 + change(generator);
        netlists.push_back(writeNetlist(perturbed, i));
        if (netlists.back().empty()) {
            state.SkipWithError("cannot write a netlist");
            return;
        }
    }
    MonteCarloSettings settings;
    settings.samples = 20000;
    double sideTotal = 0, againstTotal = 0;
    alternate(
        state,
        [&] {
            const double seconds
                = timed([&] { benchmark::DoNotOptimize(monteCarlo(network, settings, 1)); });
            sideTotal += seconds;
            return seconds;
        },
        [&] {
            double seconds = 0;
            for (const std::string &netlist : netlists) {
                const ProcessRun run = runProcess({ ngspice, "-b", netlist });
                if (!run.succeeded)
                    return -1.0;
                seconds += run.seconds;
            }
            againstTotal += seconds;
            return seconds;
        });
    const double perSample = sideTotal / double(settings.samples);
    const double perRun = againstTotal / runs;
    state.counters["per_sample_s"]
        = benchmark::Counter(perSample, benchmark::Counter::kAvgIterations);
    state.counters["ngspice_per_run_s"]
        = benchmark::Counter(perRun, benchmark::Counter::kAvgIterations);
    state.counters["ratio_per_item"] = perRun > 0 ? perSample / perRun : 0;
}

// Seconds of processor time of the whole process, all threads, user and system.
double processorSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// 200,000 samples on every core against one thread; "cores" is the number of hardware
// threads. "cpu_s" and "against_cpu_s" are the processor time of all threads: their ratio
// shows the work the threads add, whatever share of the cores the machine has free.
void monteCarloAllCores(benchmark::State &state)
{
    const RealNetwork network = defaultLowPass();
    MonteCarloSettings settings;
    settings.samples = 200000;
    double sideCpu = 0, againstCpu = 0;
    const auto run = [&](unsigned threads, double &cpu) {
        const double start = processorSeconds();
        const double seconds
            = timed([&] { benchmark::DoNotOptimize(monteCarlo(network, settings, threads)); });
        cpu += processorSeconds() - start;
        return seconds;
    };
    alternate(
        state, [&] { return run(0, sideCpu); }, [&] { return run(1, againstCpu); });
    state.counters["cores"] = double(std::max(1u, std::thread::hardware_concurrency()));
    state.counters["cpu_s"] = benchmark::Counter(sideCpu, benchmark::Counter::kAvgIterations);
    state.counters["against_cpu_s"]
        = benchmark::Counter(againstCpu, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ratio"] = againstCpu > 0 ? sideCpu / againstCpu : 0;
}

// The dialog's figures with 10,000 samples, from Run again to the shown histogram, against a
// click on Button1 (one design run with its report and value file) in windows of their own,
// whose tools are not open.
void dialogAgainstDesign(benchmark::State &state)
{
    ProgramWindows windows;
    windows.mainWindow().show();
    windows.mainWindow().Button1->click();
    windows.tool<PartsDialog>().action()->trigger();
    PartsDialog *dialog = windows.tool<PartsDialog>().dialog();
    while (dialog->monteCarloRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    ProgramWindows designs;
    TFtav &main = designs.mainWindow();
    main.show();
    dialog->samples->setValue(10000);
    QCoreApplication::processEvents();
    alternate(
        state,
        [&] {
            return timed([&] {
                dialog->runButton->click();
                while (dialog->monteCarloRunning())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                QCoreApplication::processEvents();
            });
        },
        [&] {
            return timed([&] {
                main.Button1->click();
                QCoreApplication::processEvents();
            });
        });
}

BENCHMARK(monteCarloAgainstNgspice)
    ->Name("Parts/MonteCarlo_vs_ngspice")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(monteCarloAllCores)
    ->Name("Parts/MonteCarlo_all_cores_vs_one")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(dialogAgainstDesign)
    ->Name("Parts/Dialog_10000_vs_design")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
