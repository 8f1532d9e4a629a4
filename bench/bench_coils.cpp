// SPDX-License-Identifier: GPL-3.0-or-later
// The coils: the coupling of a 1000-turn secondary with a 15-turn primary (15,000 filament
// pairs) and the fit of a primary, each against one design run; the secondary in place with
// its toroid against its lumped figures; the coils dialog's answer to an edit of the primary
// and of the secondary, against one design run in the same windows and the 16 ms of a frame.
#include "alternate.h"

#include "coilcoupling.h"
#include "coilsdialog.h"
#include "designs.h"
#include "insitu.h"
#include "medhurst.h"
#include "primaryfit.h"
#include "programwindows.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

const Solenoid secondary { 0.16L, 1000, 0.6e-3L, 0.5e-3L };
const Primary primary { PrimaryKind::Spiral, 0.25L, 15, 10e-3L, 6e-3L, 0 };
const TopLoad toroid { TopLoadKind::Toroid, 0.6096L, 0.1524L, {} };

// One transformer-coupled design run in the core with the main window's defaults, no value
// file.
double transformerRun()
{
    return timed([] {
        DesignState state {};
        benchmark::DoNotOptimize(designProcedure(DesignKind::Transformer)(
            state, InputTexts {}, [](const std::string &) {}, {}));
    });
}

void couplingAgainstDesign(benchmark::State &state)
{
    alternate(
        state,
        [] {
            return timed([] { benchmark::DoNotOptimize(coilCoupling(primary, secondary, 0.01L)); });
        },
        transformerRun);
}

// The fit of a spiral's turns and height to L1 = 60 µH, k12 = 0.15.
void fitAgainstDesign(benchmark::State &state)
{
    Primary shape = primary;
    shape.turns = 0;
    alternate(
        state,
        [&] {
            return timed(
                [&] { benchmark::DoNotOptimize(fitPrimary(secondary, shape, 60e-6L, 0.15L)); });
        },
        transformerRun);
}

// The secondary on a 300 mm base with the toroid 20 mm above its top turn, in place (its
// sections doubled until f moves less than 1e-4, the toroid's field refined), against its
// lumped figures: the filament sum, Medhurst's C, the toroid's over the ground and f2.
void inPlaceAgainstLumped(benchmark::State &state)
{
    SecondaryInPlace inPlace;
    inPlace.coil = secondary;
    inPlace.base = 0.3L;
    inPlace.topLoad = toroid;
    inPlace.gap = 0.02L;
    alternate(
        state, [&] { return timed([&] { benchmark::DoNotOptimize(secondaryInPlace(inPlace)); }); },
        [&] {
            return timed([&] {
                const long double L = solenoidInductance(secondary);
                const long double C
                    = medhurstCapacitance(secondary) + topLoadCapacitance(*inPlace.placedTopLoad());
                benchmark::DoNotOptimize(selfResonance(L, C));
            });
        });
}

// An edit of the primary's turns, from the text to the figures and the repainted side view,
// against a click on Button4 (one transformer design run with its report and value file) in
// windows of their own, whose tools are not open.
void dialogAgainstDesign(benchmark::State &state)
{
    ProgramWindows windows;
    windows.mainWindow().show();
    windows.tool<CoilsDialog>().action()->trigger();
    CoilsDialog *dialog = windows.tool<CoilsDialog>().dialog();
    ProgramWindows designs;
    TFtav &main = designs.mainWindow();
    main.show();
    QCoreApplication::processEvents();
    bool odd = false;
    alternate(
        state,
        [&] {
            return timed([&] {
                odd = !odd;
                dialog->primaryTurns->setText(odd ? QStringLiteral("14.5") : QStringLiteral("15"));
                dialog->repaint();
                QCoreApplication::processEvents();
            });
        },
        [&] {
            return timed([&] {
                main.Button4->click();
                QCoreApplication::processEvents();
            });
        });
}

// An edit of the secondary's turns (1000 and 999 by turns): the window's thread from the text to
// the lumped figures, the figures in place marked pending and the repainted dialog, against a
// click on Button4 in windows of their own, whose tools are not open. The answer in place
// comes from the worker thread; the counter "in_place_s" is the time from the edit to its
// figures on screen.
void dialogSecondaryAgainstDesign(benchmark::State &state)
{
    ProgramWindows windows;
    windows.mainWindow().show();
    windows.tool<CoilsDialog>().action()->trigger();
    CoilsDialog *dialog = windows.tool<CoilsDialog>().dialog();
    ProgramWindows designs;
    TFtav &main = designs.mainWindow();
    main.show();
    const auto settle = [&] {
        while (dialog->inPlacePending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    };
    settle();
    bool odd = false;
    double inPlace = 0;
    alternate(
        state,
        [&] {
            const auto start = std::chrono::steady_clock::now();
            const double seconds = timed([&] {
                odd = !odd;
                dialog->secondaryTurns->setText(odd ? QStringLiteral("999")
                                                    : QStringLiteral("1000"));
                dialog->repaint();
                QCoreApplication::processEvents();
            });
            settle();
            dialog->repaint();
            inPlace
                += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            return seconds;
        },
        [&] {
            return timed([&] {
                main.Button4->click();
                QCoreApplication::processEvents();
            });
        });
    state.counters["in_place_s"] = benchmark::Counter(inPlace, benchmark::Counter::kAvgIterations);
}

BENCHMARK(couplingAgainstDesign)
    ->Name("Coils/Coupling_1000x15_vs_design")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(fitAgainstDesign)
    ->Name("Coils/Fit_vs_design")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(dialogAgainstDesign)
    ->Name("Coils/Dialog_edit_vs_design")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(inPlaceAgainstLumped)
    ->Name("Coils/InPlace_1000_toroid_vs_lumped")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(dialogSecondaryAgainstDesign)
    ->Name("Coils/Dialog_secondary_edit_vs_design")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
