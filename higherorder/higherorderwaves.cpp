// SPDX-License-Identifier: GPL-3.0-or-later
#include "higherorderwaves.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <math.h>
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

// The samples of the peak search lie at fixed fractions of a turn of every term: sample i of
// N is at the angle 2 pi (n i mod N) / N of the term of multiplier n. Their values come from
// one table of those angles, made by rotation and seeded from sincosl every 64 steps (a few
// hundred units in the last place at most). The closed form rounds each angle, by a few
// units in the last place of 2 pi n (n at most 1000), so table and closed form differ by
// less than 1e-14 of the sum of the amplitudes' magnitudes.
class PeakSamples
{
public:
    PeakSamples(const HigherOrderDesign &design, const ClosedFormWave &wave, int samples)
        : m_wave(wave)
        , m_samples(samples)
    {
        for (const int32_t n : design.inputs.multipliers)
            m_multipliers.push_back(n);
        long double cosine = 0, sine = 0, stepCosine = 0, stepSine = 0;
        ::sincosl(constants::twoPi / samples, &stepSine, &stepCosine);
        m_table.resize(size_t(samples));
        for (int j = 0; j < samples; ++j) {
            if (j % seedEvery == 0) {
                ::sincosl(constants::twoPi * j / samples, &sine, &cosine);
            } else {
                const long double c = cosine * stepCosine - sine * stepSine;
                sine = sine * stepCosine + cosine * stepSine;
                cosine = c;
            }
            m_table[size_t(j)] = wave.sine ? sine : cosine;
        }
    }

    // Sample i from the table, in plain 80-bit arithmetic.
    long double at(int i) const
    {
        long double sum = 0;
        for (size_t k = 0; k < m_multipliers.size(); ++k) {
            const int64_t angle = int64_t(m_multipliers[k]) * i % m_samples;
            sum += m_wave.amplitudes[k].value() * m_table[size_t(angle)];
        }
        return sum;
    }

private:
    static constexpr int seedEvery = 64;

    const ClosedFormWave &m_wave;
    int m_samples;
    std::vector<int32_t> m_multipliers;
    std::vector<long double> m_table; // the sine or cosine of 2 pi j / samples
};

// Whether no sum of the closed form's value, slope and curvature can overflow at any time:
// then only its first sample, whose products do not depend on the time, can fault.
bool sumsStayFinite(const HigherOrderDesign &d, const ClosedFormWave &wave)
{
    long double value = 0, slope = 0, curvature = 0;
    for (size_t i = 0; i < wave.amplitudes.size(); ++i) {
        const long double a = std::fabs(wave.amplitudes[i].value());
        const long double w = std::fabs(d.inputs.multipliers[i] * d.w0.value());
        value += a;
        slope += a * w;
        curvature += a * w * w;
    }
    constexpr long double roomy = std::numeric_limits<long double>::max() / 16;
    return value < roomy && slope < roomy && curvature < roomy;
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
    const auto take = [&](int i) {
        const Extended t = Extended(i) * step;
        const Extended v = waveAt(design, wave, t);
        if (abs(v) > abs(best.value))
            best = { v, t };
    };
    take(0);
    if (!sumsStayFinite(design, wave) || !std::isnormal(step.value())) {
        for (int i = 1; i <= samples; ++i)
            take(i);
    } else {
        // Only the samples within twice a margin far above that difference of the largest
        // are evaluated in the closed form, in order: the sample the closed form would pick
        // among all of them, the first of the largest magnitude, is one of those.
        const PeakSamples table(design, wave, samples);
        std::vector<long double> values(size_t(samples) + 1);
        long double largest = std::fabs(best.value.value()), scale = 0;
        for (const Extended a : wave.amplitudes)
            scale += std::fabs(a.value());
        for (int i = 1; i <= samples; ++i) {
            values[size_t(i)] = std::fabs(table.at(i));
            largest = std::max(largest, values[size_t(i)]);
        }
        const long double margin
            = scale * 0x1p-30L + 64 * std::numeric_limits<long double>::denorm_min();
        for (int i = 1; i <= samples; ++i) {
            if (values[size_t(i)] >= largest - 2 * margin)
                take(i);
        }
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
