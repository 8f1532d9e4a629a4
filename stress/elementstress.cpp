// SPDX-License-Identifier: GPL-3.0-or-later
// The element stress: extremes and integrals of the closed-form element waveforms.
#include "elementstress.h"

#include "analysedmodes.h"
#include "limittext.h"
#include "stresserror.h"
#include "valuefile.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Reduces closed-form voltage and current waveforms to peaks, steepest slopes, charge, energy and
// rms current for each element. For a completed design, the mode is checked first, then the node
// waveforms and the initial energy are formed and handed to the general calculation. That one
// validates the settings, fixes one bang duration for all elements and evaluates them one by one.
// Nothing is kept between calls.
constexpr long double longestQuench = 100; // transfer times

// The figure as a double for the reports; one beyond its range (a huge initial value) is
// refused rather than shown as infinite.
double finite(long double x, const char *what)
{
    // Where long double has the wider range, a large value turns infinite in this conversion, so
    // the test must look at the converted number. NaN is refused too.
    const double value = double(x);
    if (!std::isfinite(value))
        throw StressError(std::string("The ") + what + " of the bang is beyond the number range");
    return value;
}

ElementStress stressOf(const ElementWaveform &w, long double duration)
{
    ElementStress s;
    s.element = w.element;
    s.value = double(w.value);
    const Extremum v = w.voltage.largestMagnitude(0, duration);
    const Extremum i = w.current.largestMagnitude(0, duration);
    s.vPeak = finite(v.magnitude, "voltage");
    s.vPeakTime = double(v.time);
    s.iPeak = finite(i.magnitude, "current");
    s.iPeakTime = double(i.time);
    s.dvdtMax = finite(w.voltage.derivative().largestMagnitude(0, duration).magnitude, "dv/dt");
    s.didtMax = finite(w.current.derivative().largestMagnitude(0, duration).magnitude, "di/dt");
    s.charge = finite(w.current.integralOfMagnitude(0, duration), "charge");
    s.currentSquared = finite(w.current.integralOfSquare(0, duration), "current");
    // A capacitor's energy peaks with its voltage, a coil's with its current. For example, 1 uF
    // reaching 1000 V holds 1e-6 * 1e6 / 2 = 0.5 J.
    const long double peak = isCapacitor(w.element) ? v.magnitude : i.magnitude;
    s.energy = finite(w.value * peak * peak / 2, "energy");
    return s;
}

} // namespace

void checkStressSettings(const StressSettings &settings, long double transferTime)
{
    if (settings.quench) {
        if (!positiveFinite(*settings.quench))
            throw StressError("The quench instant must be a positive time");
        if (*settings.quench > longestQuench * transferTime)
            throw StressError("The quench instant lies beyond 100 energy transfer times");
    }
    if (settings.bps) {
        if (!positiveFinite(*settings.bps))
            throw StressError("The repetition rate must be a positive number of bangs per second");
        const long double duration = settings.quench ? *settings.quench : transferTime;
        // The quench instant has already passed its checks when it serves as the duration here.
        // With a bang of 50 us, 20000 per second gives exactly 1 and is accepted, while 25000
        // gives 1.25 and is refused with a limit of 20000.
        if (*settings.bps * duration > 1) {
            throw StressError(std::string("At this repetition rate the bangs overlap: at most ")
                              + shownAtMost(1 / duration) + " bangs per second");
        }
    }
}

StressResult elementStress(const std::vector<ElementWaveform> &elements, long double transferTime,
                           long double initialEnergy, const StressSettings &settings)
{
    checkStressSettings(settings, transferTime);
    StressResult result;
    const long double duration = settings.quench ? *settings.quench : transferTime;
    result.duration = double(duration);
    result.initialEnergy = finite(initialEnergy, "energy");
    if (settings.bps) {
        result.bps = double(*settings.bps);
        result.power = finite(initialEnergy * *settings.bps, "power");
    }
    for (const ElementWaveform &w : elements) {
        ElementStress s = stressOf(w, duration);
        // The integral of i^2 over one bang times the bangs per second is the mean square over all
        // time, pauses included: 0.5 A^2 s at 200 per second gives 100 A^2, so 10 A rms. Without a
        // repetition rate iRms stays unset.
        if (settings.bps)
            s.iRms = finite(std::sqrt((long double)s.currentSquared * *settings.bps), "current");
        result.elements.push_back(s);
    }
    return result;
}

void checkAnalysedMode(const DesignState &state)
{
    if (const std::optional<std::string> refusal = analysedModeRefusal(state))
        throw StressError(*refusal);
}

StressResult designStress(DesignKind kind, const DesignState &state, const StressSettings &settings)
{
    checkAnalysedMode(state);
    const NodeWaveforms nodes = designedNodeWaveforms(state);
    // Amperes when the energy starts in L1, volts otherwise; the branches below must use the
    // matching energy formula.
    const long double initial
        = state.energyInL1 ? state.i1Initial.value() : state.v1Initial.value();
    long double energy = 0;
    if (state.energyInL1) {
        energy = state.L1.value() * initial * initial / 2;
    } else {
        const bool capacitive = kind == DesignKind::Asymmetrical || kind == DesignKind::Symmetrical;
        // The capacitive networks start with C1 and C2 both at v1.
        const long double C = state.C1.value() + (capacitive ? state.C2.value() : 0);
        energy = C * initial * initial / 2;
    }
    return elementStress(elementWaveforms(kind, state, nodes), energyTransferTime(state).value(),
                         energy, settings);
}

// The pointer refers into result.elements, so it holds only as long as that result lives and its
// vector is not changed.
const ElementStress *findStress(const StressResult &result, Element element)
{
    for (const ElementStress &s : result.elements) {
        if (s.element == element)
            return &s;
    }
    return nullptr;
}
