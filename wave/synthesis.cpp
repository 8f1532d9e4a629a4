// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthesis.h"

#include "exactint.h"

#include <stdexcept>

namespace {

// The phase 2*i*pi/300 of sample i, in radians from the start of the transfer.
Extended samplePhase(int i)
{
    return (Extended(2 * i) * constants::pi) * constants::oneThreeHundredth;
}

// The phase of the start of the transfer before the end of it (radians), and the factor from
// the normalized waveforms to volts: the gain of the mode times its initial value.
Extended transferPhase(const DesignState &state)
{
    return state.energyInL1 ? Extended(constants::halfPi) : Extended(constants::pi);
}

Extended amplitude(const DesignState &state)
{
    return state.energyInL1 ? state.transresistanceGain * state.i1Initial
                            : state.voltageGain * state.v1Initial;
}

// The four closed forms at phase x (radians, 0 at the end of the transfer), normalized to a
// v2 peak of 1; k and l are the multipliers as extended values.
struct NormalizedPoint
{
    Extended v2, v1, i2, i1;
};

NormalizedPoint closedForms(const DesignState &state, Extended k, Extended l, Extended x)
{
    Extended sinK, cosK, sinL, cosL;
    sinCos(k * x, sinK, cosK);
    sinCos(l * x, sinL, cosL);
    return { state.A21 * cosK + state.A22 * cosL, state.A11 * cosK + state.A12 * cosL,
             state.B21 * sinK + state.B22 * sinL, state.B11 * sinK + state.B12 * sinL };
}

} // namespace

int plotSign(const DesignState &state)
{
    const NormalizedPoint start
        = closedForms(state, ext(ExactInt(state.k)), ext(ExactInt(state.l)), -transferPhase(state));
    const Extended gain = state.energyInL1 ? state.transresistanceGain : state.voltageGain;
    return (state.energyInL1 ? start.i1 : start.v1) * gain < Extended(0) ? -1 : 1;
}

void ScanTrace(WaveformSet &set, Extended w0, const WaveformSamples &samples, Extended &peak,
               Extended &peakTime)
{
    peak = 0;
    for (int i = 0; i <= waveformIntervals; ++i) {
        const Extended s = samples[i];
        if (abs(s) > abs(peak)) {
            peak = s;
            peakTime = samplePhase(i) / w0;
        }
        if (s > set.traceMax)
            set.traceMax = s;
        if (s < set.traceMin)
            set.traceMin = s;
    }
}

WaveformSet synthesizeWaveforms(DesignState &state, CurrentUnit unit)
{
    const Extended phi = transferPhase(state);
    state.plotAmplitude = amplitude(state);

    // "A", "mA" and "\xb5A"; another value keeps the previous unit.
    struct UnitFactor
    {
        long double scale;
        const char *name;
    };
    static constexpr UnitFactor units[] = { { 1, "A" },
                                            { 1000, "mA" },
                                            { 1000000,
                                              "\xb5"
                                              "A" } };
    const int index = static_cast<int>(unit);
    if (index >= 0 && index < 3) {
        state.currentScale = units[index].scale;
        state.currentUnit = units[index].name;
    }

    WaveformSet set;
    set.traceMax = -1e20L;
    set.traceMin = 1e20L;

    const Extended k = ext(ExactInt(state.k));
    const Extended l = ext(ExactInt(state.l));
    const Extended currentFactor = state.plotAmplitude * state.currentScale;
    for (int i = 0; i <= waveformIntervals; ++i) {
        const NormalizedPoint point = closedForms(state, k, l, samplePhase(i) - phi);
        set.v2[i] = point.v2 * state.plotAmplitude;
        set.v1[i] = point.v1 * state.plotAmplitude;
        set.i2[i] = point.i2 * currentFactor;
        set.i1[i] = point.i1 * currentFactor;
    }

    // The closed-form integral of the normalized v2 squared over half a period of w0, in full
    // even where its sine terms vanish.
    const Extended p = state.A21 * state.A22;
    const Extended kPlusL = ext(ExactInt(state.k) + ExactInt(state.l));
    const Extended kMinusL = ext(ExactInt(state.k) - ExactInt(state.l));
    const Extended twoK = ext(ExactInt(2) * ExactInt(state.k));
    const Extended twoL = ext(ExactInt(2) * ExactInt(state.l));
    const Extended a21Squared = state.A21 * state.A21;
    const Extended a22Squared = state.A22 * state.A22;
    const Extended t1 = (sin(kPlusL * constants::pi) * p) / kPlusL;
    const Extended t2 = (sin(kMinusL * constants::pi) * p) / kMinusL + t1;
    const Extended t3
        = (cos(k * constants::pi) * (sin(k * constants::pi) * a21Squared)) / twoK + t2;
    const Extended t4
        = (cos(l * constants::pi) * (sin(l * constants::pi) * a22Squared)) / twoL + t3;
    const Extended s = (a22Squared * 0.5L + a21Squared * 0.5L) * constants::pi + t4;
    state.v2RmsToPeak = sqrt(s * constants::invPi);

    ScanTrace(set, state.w0, set.v2, set.v2Peak, set.v2PeakTime);
    ScanTrace(set, state.w0, set.v1, set.v1Peak, set.v1PeakTime);
    ScanTrace(set, state.w0, set.i2, set.i2Peak, set.i2PeakTime);
    ScanTrace(set, state.w0, set.i1, set.i1Peak, set.i1PeakTime);

    set.tStart = Extended(0.0L) / state.w0;
    set.tEnd = Extended(constants::twoPi) / state.w0;
    return set;
}

WaveformTable sampleWaveforms(const DesignState &state, int intervals)
{
    if (intervals < 1 || intervals > maxTableIntervals)
        throw std::out_of_range("sampleWaveforms: intervals outside 1 to 1000000");
    const Extended phi = transferPhase(state);
    const Extended volts = amplitude(state);
    // Amperes: the current factor of the unit "A", formed as the paint forms it.
    const Extended amperes = volts * Extended(1);
    const Extended k = ext(ExactInt(state.k));
    const Extended l = ext(ExactInt(state.l));
    // 1/300 for the plot's 300 intervals, the nearest extended value either way.
    const Extended step = Extended(1) / Extended(intervals);
    WaveformTable table;
    for (std::vector<Extended> *column : { &table.t, &table.v1, &table.i1, &table.v2, &table.i2 })
        column->reserve(size_t(intervals) + 1);
    for (int i = 0; i <= intervals; ++i) {
        const Extended phase = (Extended(2 * i) * constants::pi) * step;
        const NormalizedPoint point = closedForms(state, k, l, phase - phi);
        table.t.push_back(phase / state.w0);
        table.v1.push_back(point.v1 * volts);
        table.i1.push_back(point.i1 * amperes);
        table.v2.push_back(point.v2 * volts);
        table.i2.push_back(point.i2 * amperes);
    }
    return table;
}
