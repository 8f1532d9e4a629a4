// SPDX-License-Identifier: GPL-3.0-or-later
// The mode table against the same design runs called one by one, and the mode table dialog's
// fill: how long the window waits for its events at most while the table fills.
#include "alternate.h"
#include "designs.h"
#include "mainwindow.h"
#include "modetable.h"
#include "modetabledialog.h"
#include "programwindows.h"
#include "sharedwindows.h"
#include "synthesis.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSpinBox>

#include <memory>

namespace {

constexpr DesignKind tableDesign = DesignKind::Transformer;

// What each row of the table is, written out: a design run without a value file and the
// waveform synthesis on its state. Returns false when a run did not complete.
bool directRuns(const std::vector<MultiplierPair> &pairs, bool synthesis, size_t &completed)
{
    const InputTexts defaults;
    completed = 0;
    for (const MultiplierPair &pair : pairs) {
        InputTexts texts = defaults;
        texts.k = std::to_string(pair.k);
        texts.l = std::to_string(pair.l);
        DesignState state;
        if (!designProcedure(tableDesign)(state, texts, discardLines, { false, {} }))
            return false;
        if (synthesis)
            benchmark::DoNotOptimize(synthesizeWaveforms(state, CurrentUnit::Amperes).v2Peak);
        ++completed;
    }
    return true;
}

// Side: buildModeTable up to maxL. Against: the same runs called directly, with the synthesis
// (range(1) = 1) or the design runs alone (0).
void modeTableVsDirect(benchmark::State &state)
{
    const int32_t maxL = int32_t(state.range(0));
    const bool synthesis = state.range(1) != 0;
    const std::vector<MultiplierPair> pairs = modePairs(false, maxL);
    alternate(
        state,
        [&] {
            return timed([&] {
                const ModeTable table = buildModeTable(tableDesign, {}, maxL);
                benchmark::DoNotOptimize(table.rows.data());
            });
        },
        [&] {
            size_t completed = 0;
            bool ok = true;
            const double seconds = timed([&] { ok = directRuns(pairs, synthesis, completed); });
            return ok && completed == pairs.size() ? seconds : -1.0;
        },
        double(pairs.size()));
    state.counters["rows"] = double(pairs.size());
}

ModeTableDialog &tableDialog()
{
    return sharedWindow<ModeTableDialog, 1>([] {
        // The dialog reads the main window's inputs; both stay until the benchmarks end.
        static std::unique_ptr<ProgramWindows> windows;
        windows = std::make_unique<ProgramWindows>();
        onRelease([] { windows.reset(); });
        auto dialog = std::make_unique<ModeTableDialog>(
            ToolContext { windows->mainWindow(), windows->state(), windows->losses() });
        dialog->SEmaxL->blockSignals(true);
        dialog->SEmaxL->setValue(modeTableLargestLimit);
        dialog->SEmaxL->blockSignals(false);
        return dialog;
    });
}

// Side: the dialog's fill up to l = 200, driven by the event loop. Against: buildModeTable.
// "longest_event_wait_ms" is the longest that one pass of the event loop took during the fill,
// the most the window waits for its own events.
void dialogFill(benchmark::State &state)
{
    ModeTableDialog &dialog = tableDialog();
    double longest = 0;
    alternate(
        state,
        [&] {
            return timed([&] {
                dialog.fill();
                QElapsedTimer pass;
                while (dialog.filling()) {
                    pass.start();
                    QCoreApplication::processEvents(QEventLoop::AllEvents);
                    longest = std::max(longest, pass.nsecsElapsed() / 1e6);
                }
            });
        },
        [&] {
            return timed([&] {
                const ModeTable table
                    = buildModeTable(DesignKind::LowPass, {}, modeTableLargestLimit);
                benchmark::DoNotOptimize(table.rows.data());
            });
        });
    state.counters["longest_event_wait_ms"] = longest;
}

const bool modeBenchmarksRegistered = [] {
    benchmark::RegisterBenchmark("ModeTable_vs_direct", modeTableVsDirect)
        ->ArgNames({ "maxL", "synthesis" })
        ->Args({ modeTableLargestLimit, 1 })
        ->Args({ modeTableLargestLimit, 0 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ModeTableDialog_fill_vs_table", dialogFill)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
