// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthesis.h"

#include "exactint.h"

namespace {

// The phase 2*i*pi/300 of sample i, in radians from the start of the transfer.
Extended samplePhase(int i)
{
    return (Extended(2 * i) * constants::pi) * constants::oneThreeHundredth;
}

} // namespace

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
    Extended phi;
    if (state.energyInL1) {
        phi = constants::halfPi;
        state.plotAmplitude = state.transresistanceGain * state.i1Initial;
    } else {
        phi = constants::pi;
        state.plotAmplitude = state.voltageGain * state.v1Initial;
    }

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
        const Extended x = samplePhase(i) - phi;
        Extended sinK, cosK, sinL, cosL;
        sinCos(k * x, sinK, cosK);
        sinCos(l * x, sinL, cosL);
        set.v2[i] = (state.A21 * cosK + state.A22 * cosL) * state.plotAmplitude;
        set.v1[i] = (state.A11 * cosK + state.A12 * cosL) * state.plotAmplitude;
        set.i2[i] = (state.B21 * sinK + state.B22 * sinL) * currentFactor;
        set.i1[i] = (state.B11 * sinK + state.B12 * sinL) * currentFactor;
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
