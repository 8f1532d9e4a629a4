// SPDX-License-Identifier: GPL-3.0-or-later
// The coils: the coupling of a 1000-turn secondary with a 15-turn primary (15,000 filament
// pairs) and the fit of a primary, each against one design run; the coils dialog's answer to
// an edit, against one design run in the same windows and the 16 ms of a frame.
#include "alternate.h"

#include "coilcoupling.h"
#include "coilsdialog.h"
#include "designs.h"
#include "primaryfit.h"
#include "programwindows.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

const Solenoid secondary { 0.16L, 1000, 0.6e-3L, 0.5e-3L };
const Primary primary { PrimaryKind::Spiral, 0.25L, 15, 10e-3L, 6e-3L, 0 };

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

} // namespace
