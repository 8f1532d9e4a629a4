// SPDX-License-Identifier: GPL-3.0-or-later
// tav4's benchmarks: every figure of BENCHMARKS.md from one run of this program.
#include "figures.h"
#include "sharedwindows.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstring>
#include <iostream>

namespace {

// Registers and runs the benchmarks linked into the program and hands their results to a reporter
// that turns chosen pairs into figures. main first strips its own flag, then sets up an off-screen
// Qt application inside a temporary folder, runs the benchmarks and releases the shared windows.
// Those windows arrive through onRelease while benchmarks run and wait in one list until
// releaseSharedWindows empties it. That must happen while the QApplication still exists, so the
// order of the last steps in main matters.
std::vector<std::function<void()>> &releases()
{
    // Being local to the function, the list is built on the first call, so it is ready however
    // early another source file registers a release.
    static std::vector<std::function<void()>> list;
    return list;
}

// The rows give a title, a benchmark name, a target, then the counters for the measured side, the
// other side and the ratio. A counter can only be named after a target, so rows without a target
// pass 0 to reach them.
std::vector<figures::Figure> figureList()
{
    // The names must match those the library reports, including suffixes such as "/iterations:3",
    // which it adds when a benchmark fixes its iteration count; changing that count means changing
    // the row. One benchmark may feed two rows: "Process/Startup/tav4_vs_bare" gives its time
    // against a target of 1.3 and, through the maxrss counters, its memory against the same
    // target.
    return {
        { "FloatStr(x, 15, 4) against snprintf \"%15.4Lf\", per call", "FloatStr_vs_snprintf/15.4",
          1.5, "per_item_s", "against_per_item_s" },
        { "FloatStr(x, 15, 10) against snprintf \"%15.10Lf\", per call",
          "FloatStr_vs_snprintf/15.10", 0, "per_item_s", "against_per_item_s" },
        { "Button1 click and repaint, log of 100,000 lines more against the initial log",
          "Click/Button1/added:100000/against_added:0", 1.5 },
        { "AddLine per line, log of 100,000 lines more against the initial log",
          "AddLine/added:100000/against_added:0", 1.5, "per_item_s", "against_per_item_s" },
        { "Button1 click and repaint, initial log against a cleared log",
          "Click/Button1/added:0/against_added:-1" },
        { "AddLine per line, initial log against a cleared log", "AddLine/added:0/against_added:-1",
          0, "per_item_s", "against_per_item_s" },
        { "Paint of PaintBox1 against the bare paint, 482 x 281",
          "Paint/PaintBox1_vs_bare/w:482/h:281", 1.3 },
        { "Paint of PaintBox1 against the bare paint, 3840 x 2160",
          "Paint/PaintBox1_vs_bare/w:3840/h:2160", 1.3 },
        { "Synthesis alone against the paint of PaintBox1, 482 x 281", "Synthesis_vs_paint" },
        { "ngspice transient (own steps) against the synthesis program",
          "Process/Ngspice_vs_synthesis/own_steps" },
        { "ngspice transient (cross-check steps) against the synthesis program",
          "Process/Ngspice_vs_synthesis/fine_steps" },
        { "Mode table of the transformer design up to l = 200 against the same design runs and "
          "syntheses called directly",
          "ModeTable_vs_direct/maxL:200/synthesis:1", 1.2, "per_item_s", "against_per_item_s" },
        { "Mode table of the transformer design up to l = 200 against the design runs alone",
          "ModeTable_vs_direct/maxL:200/synthesis:0", 0, "per_item_s", "against_per_item_s" },
        { "Mode table dialog filled in slices up to l = 200 against the table built at once",
          "ModeTableDialog_fill_vs_table" },
        { "Start-up to the shown main window, tav4 against a bare Qt window",
          "Process/Startup/tav4_vs_bare", 1.3 },
        { "Peak resident memory, tav4 against a bare Qt window", "Process/Startup/tav4_vs_bare",
          1.3, "maxrss_kB", "against_maxrss_kB", "maxrss_ratio" },
        { "Start-up, tav4 against a bare Qt window with one label",
          "Process/Startup/tav4_vs_bare_label" },
        { "Peak resident memory, tav4 against a bare Qt window with one label",
          "Process/Startup/tav4_vs_bare_label", 0, "maxrss_kB", "against_maxrss_kB",
          "maxrss_ratio" },
        { "Monte Carlo sample on one thread against an ngspice transient of a perturbed network",
          "Parts/MonteCarlo_vs_ngspice/iterations:3", 0.001, "per_sample_s", "ngspice_per_run_s",
          "ratio_per_item" },
        { "Monte Carlo of 200,000 samples on all cores against one thread",
          "Parts/MonteCarlo_all_cores_vs_one" },
        { "Processor time of those samples, all threads, on all cores against one thread",
          "Parts/MonteCarlo_all_cores_vs_one", 0, "cpu_s", "against_cpu_s", "cpu_ratio" },
        { "The dialog's run of 10,000 samples against one design run (Button1 click)",
          "Parts/Dialog_10000_vs_design" },
        { "tav4 design lowpass, one process, against a C++ program that prints its arguments",
          "Process/CommandLine/design_lowpass_vs_print_arguments", 1.5 },
        { "tav4 design lowpass --no-value-file, one process, against the program that prints "
          "its arguments",
          "Process/CommandLine/design_lowpass_no_value_file_vs_print_arguments" },
        { "tav4 design lowpass --no-value-file in the process, the commands it names against "
          "the whole command tree",
          "CommandLine/Design_named_vs_whole_tree" },
        { "Peak resident memory, tav4 design lowpass against the program that prints its "
          "arguments",
          "Process/CommandLine/design_lowpass_vs_print_arguments", 0, "maxrss_kB",
          "against_maxrss_kB", "maxrss_ratio" },
        { "10,000 designs from Python (tav4.design) against the same through the C++ core",
          "Python/Designs_vs_core/10000", 2.0, "per_item_s", "against_per_item_s" },
        { "One lossy analysis (peaks, current zeros, modes) against an ngspice transient of its "
          "lossy netlist at ten digits",
          "Losses/analysis_vs_ngspice/iterations:4", 0.001, "per_analysis_s", "against_s",
          "ratio_per_item" },
        { "Monte Carlo sample with losses against one without",
          "Losses/MonteCarlo_lossy_vs_lossless/iterations:6", 3, "per_item_s",
          "against_per_item_s" },
        { "Coupling of a 1000-turn secondary with a 15-turn primary against one design run",
          "Coils/Coupling_1000x15_vs_design" },
        { "Fit of a spiral primary (turns and height) against one design run",
          "Coils/Fit_vs_design" },
        { "The coils dialog's answer to an edit against one design run (Button4 click)",
          "Coils/Dialog_edit_vs_design" },
        { "The secondary in place (1000 turns, a toroid) against its lumped figures",
          "Coils/InPlace_1000_toroid_vs_lumped" },
        { "The coils dialog's answer to an edit of the secondary (the window's thread) against "
          "one design run (Button4 click)",
          "Coils/Dialog_secondary_edit_vs_design" },
        { "Element stress of the default low-pass design, exact, against its waveforms sampled "
          "at 100,000 points a period",
          "Stress/Exact_vs_sampled" },
        { "Element stress of the default low-pass design against one synthesis of the plot",
          "Stress/Exact_vs_synthesis" },
        { "One lossy analysis of the 6th-order ladder against one of the low-pass design",
          "Losses/ladder6_analysis_vs_lowpass/iterations:6", 0, "per_item_s",
          "against_per_item_s" },
        { "A driven burst of 100 half cycles against an ngspice transient of its netlist at seven "
          "digits",
          "Drive/burst100_vs_ngspice/iterations:2", 0.01, "per_burst_s", "against_s",
          "ratio_per_item" },
        { "The tap solve for 10 half cycles against one burst of 10",
          "Drive/tap_solve_vs_burst/10/iterations:4" },
        { "The tap solve for 100 half cycles against one burst of 100",
          "Drive/tap_solve_vs_burst/100/iterations:4" },
    };
}

} // namespace

// sharedWindow calls this once it has made a window, so the order of the list is the order of
// creation.
void onRelease(std::function<void()> release)
{
    releases().push_back(std::move(release));
}

// Each release resets the static pointer that owns a window. The pointer is then null when static
// objects are destroyed after main, and no widget is deleted without its application.
void releaseSharedWindows()
{
    // The list is looked at afresh on each round, so a release registered by another release would
    // still run.
    while (!releases().empty()) {
        // The function is moved out before pop_back destroys its slot, and the entry is gone
        // before it runs, so none runs twice.
        const std::function<void()> release = std::move(releases().back());
        releases().pop_back();
        release();
    }
}

int main(int argc, char *argv[])
{
    // The library takes its own flags out of argv here; what is left is either the flag below or
    // an error.
    benchmark::Initialize(&argc, argv);
    std::string figuresFile;
    const char *const figuresFlag = "--figures_out=";
    for (int i = 1; i < argc; ++i) {
        // The comparison covers only the prefix, so whatever follows the equals sign is the file
        // name. If the flag is repeated, the last one wins.
        if (std::strncmp(argv[i], figuresFlag, std::strlen(figuresFlag)) == 0) {
            figuresFile = argv[i] + std::strlen(figuresFlag);
            // Closes the gap, moving the terminating null pointer along with the arguments. With {
            // program, flag, x } and i = 1, x and the null move down one place and argc drops from
            // 3 to 2.
            std::copy(argv + i + 1, argv + argc + 1, argv + i);
            --argc;
            // Steps back so that the argument just moved into this place is examined too.
            --i;
        }
    }
    // Anything still left after the program name ends the run, and that includes Qt's own options,
    // since QApplication has not seen argv yet.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // Never a real window; the start-up programs inherit this too.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the folder and the reporter, so it is destroyed after both.
    QApplication app(argc, argv);
    // The designs write their value files into the current folder.
    QTemporaryDir folder;
    // Changing the folder also moves the scratch files and the started programs, which inherit it.
    // The folder is removed with its contents when main returns.
    if (!folder.isValid() || !QDir::setCurrent(folder.path())) {
        std::cerr << "cannot work in a temporary folder\n";
        return 1;
    }

    // An empty file name leaves the figures on the console only.
    figures::Reporter reporter(figureList(), figuresFile);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Has to come after the last benchmark, which may still use a shared window, and before the
    // return that destroys app.
    releaseSharedWindows();
    benchmark::Shutdown();
    return 0;
}
