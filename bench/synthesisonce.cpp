// SPDX-License-Identifier: GPL-3.0-or-later
// One closed-form synthesis of the default low-pass design, written as a table like the
// circuit simulator's: time, v1, i1, v2, i2 for each of the 301 samples.
#include "designs.h"
#include "synthesis.h"

#include <cstdio>

int main()
{
    DesignState state;
    // The value file goes to the current folder, as in the program.
    if (!runLowPassDesign(state, InputTexts {}, discardLines))
        return 1;
    const WaveformSet set = synthesizeWaveforms(state, CurrentUnit::Amperes);

    std::FILE *table = std::fopen("traces.txt", "w");
    if (!table)
        return 1;
    const long double step = (set.tEnd.value() - set.tStart.value()) / waveformIntervals;
    for (int i = 0; i <= waveformIntervals; ++i)
        std::fprintf(table, "%.17Lg %.17Lg %.17Lg %.17Lg %.17Lg\n", i * step, set.v1[i].value(),
                     set.i1[i].value(), set.v2[i].value(), set.i2[i].value());
    return std::fclose(table) == 0 ? 0 : 1;
}
