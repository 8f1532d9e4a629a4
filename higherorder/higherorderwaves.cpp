// SPDX-License-Identifier: GPL-3.0-or-later
#include "higherorderwaves.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The wave and its first two derivatives at t.
struct WavePoint
{
    Extended value, slope, curvature;
};

WavePoint pointAt(const HigherOrderDesign &d, const ClosedFormWave &wave, Extended t)
{
    WavePoint p;
    for (size_t i = 0; i < wave.amplitudes.size(); ++i) {
        const Extended w = Extended(d.inputs.multipliers[i]) * d.w0;
        Extended s, c;
        sinCos(w * t, s, c);
        const Extended a = wave.amplitudes[i];
        if (wave.sine) {
            p.value = p.value + a * s;
            p.slope = p.slope + (a * w) * c;
            p.curvature = p.curvature - ((a * w) * w) * s;
        } else {
            p.value = p.value + a * c;
            p.slope = p.slope - (a * w) * s;
            p.curvature = p.curvature - ((a * w) * w) * c;
        }
    }
    return p;
}

int fastestMultiplier(const HigherOrderDesign &d)
{
    return *std::max_element(d.inputs.multipliers.begin(), d.inputs.multipliers.end());
}

} // namespace

Extended waveAt(const HigherOrderDesign &design, const ClosedFormWave &wave, Extended t)
{
    return pointAt(design, wave, t).value;
}

WavePeak wavePeak(const HigherOrderDesign &design, const ClosedFormWave &wave)
{
    const int samples = 64 * fastestMultiplier(design);
    const Extended period = Extended(constants::twoPi) / design.w0;
    const Extended step = period / Extended(samples);
    WavePeak best;
    for (int i = 0; i <= samples; ++i) {
        const Extended t = Extended(i) * step;
        const Extended v = waveAt(design, wave, t);
        if (abs(v) > abs(best.value))
            best = { v, t };
    }
    // Newton on the slope, kept within a sample step of the best sample.
    Extended t = best.time;
    for (int iteration = 0; iteration < 8; ++iteration) {
        const WavePoint p = pointAt(design, wave, t);
        if (p.curvature == Extended(0))
            break;
        const Extended next = t - p.slope / p.curvature;
        if (abs(next - best.time) > step)
            break;
        t = next;
    }
    const Extended refined = waveAt(design, wave, t);
    if (abs(refined) > abs(best.value))
        best = { refined, t };
    return best;
}

std::vector<const ClosedFormWave *> allWaves(const HigherOrderDesign &design)
{
    std::vector<const ClosedFormWave *> waves;
    for (const ClosedFormWave &wave : design.voltages)
        waves.push_back(&wave);
    for (const ClosedFormWave &wave : design.currents)
        waves.push_back(&wave);
    return waves;
}

HigherOrderTable sampleHigherOrder(const HigherOrderDesign &design, int intervals)
{
    if (intervals < 1 || intervals > 1000000)
        throw std::out_of_range("sampleHigherOrder: intervals outside 1 to 1000000");
    const std::vector<const ClosedFormWave *> waves = allWaves(design);
    HigherOrderTable table;
    table.columns.resize(waves.size());
    for (const ClosedFormWave *wave : waves)
        table.names.push_back(wave->name);
    const size_t modes = design.inputs.multipliers.size();
    std::vector<Extended> sines(modes), cosines(modes);
    for (int r = 0; r <= intervals; ++r) {
        // The phase of w0 first, so that the last row is exactly one period.
        const Extended phase = (Extended(2 * r) * constants::pi) / Extended(intervals);
        table.t.push_back(phase / design.w0);
        for (size_t i = 0; i < modes; ++i)
            sinCos(Extended(design.inputs.multipliers[i]) * phase, sines[i], cosines[i]);
        for (size_t c = 0; c < waves.size(); ++c) {
            const ClosedFormWave &wave = *waves[c];
            Extended sum(0);
            for (size_t i = 0; i < modes; ++i)
                sum = sum + wave.amplitudes[i] * (wave.sine ? sines[i] : cosines[i]);
            table.columns[c].push_back(sum);
        }
    }
    return table;
}

int plotIntervals(const HigherOrderDesign &design)
{
    return std::max(300, 40 * fastestMultiplier(design));
}
