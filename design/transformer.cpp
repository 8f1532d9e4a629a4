// SPDX-License-Identifier: GPL-3.0-or-later
// The transformer-coupled design: C1 with L1 coupled to L2 with C2 by the coefficient k12.
#include "designs.h"

#include "designreport.h"
#include "exactint.h"
#include "report.h"
#include "valuefile.h"

namespace {

// Energy starting in L1 (induction coil): the v2 amplitudes of the two oscillations are in
// the ratio l : k. Stores w0 (rad/s), L1 (H), k12, A21 and A22 as each is computed.
void designEnergyInL1(DesignState &s)
{
    const ExactInt k = s.k;
    const ExactInt l = s.l;
    const Extended ratio = ext(k * k - k * l + l * l) / ext(k * k * l * l);
    s.w0 = sqrt(ratio / (s.L2 * s.C2));
    const Extended inverseKL = Extended(1) / ext(k * l);
    s.L1 = inverseKL / ((s.w0 * s.w0) * s.C1);
    s.k12 = sqrt(ext((l - k) * (l - k)) / ext((l - k) * (l - k) + k * l));
    s.A21 = ext(l) / ext(l + k);
    s.A22 = ext(k) / ext(l + k);
}

// Energy starting in C1 (Tesla coil): both resonators tuned alike (L1*C1 = L2*C2) and equal
// v2 amplitudes. k12 is negative when l is below k.
void designEnergyInC1(DesignState &s)
{
    const ExactInt k = s.k;
    const ExactInt l = s.l;
    const Extended ratio = ext(k * k + l * l) / ext((k + k) * k * l * l);
    s.w0 = sqrt(ratio / (s.C2 * s.L2));
    s.L1 = (s.C2 * s.L2) / s.C1;
    s.k12 = ext(l * l - k * k) / ext(k * k + l * l);
    s.A21 = Extended(0.5L);
    s.A22 = Extended(0.5L);
}

// The voltage on L2 in one oscillation at w = m*w0 (mm = m*m), (1 - w^2*L2*C2) times its v2
// amplitude a2; it drives i1 through the mutual inductance, and i1 charges C1.
Extended coilVoltage(const DesignState &s, Extended mm, Extended a2)
{
    return (Extended(1) - (((mm * s.w0) * s.w0) * s.L2) * s.C2) * a2;
}

// m12 is the mutual inductance in H. Every quotient has its numerator formed first.
void computeCoefficients(DesignState &s, Extended m12)
{
    const Extended k(s.k);
    const Extended l(s.l);
    const ExactInt kExact = s.k;
    const ExactInt lExact = s.l;
    const Extended kk = ext(kExact * kExact);
    const Extended ll = ext(lExact * lExact);

    s.B21 = ((k * s.w0) * s.C2) * s.A21;
    s.B22 = ((l * s.w0) * s.C2) * s.A22;
    const Extended coilVoltageK = coilVoltage(s, kk, s.A21);
    s.A11 = coilVoltageK / ((((kk * s.w0) * s.w0) * s.C1) * m12);
    const Extended coilVoltageL = coilVoltage(s, ll, s.A22);
    s.A12 = coilVoltageL / ((((ll * s.w0) * s.w0) * s.C1) * m12);
    s.B11 = coilVoltageK / ((k * s.w0) * m12);
    s.B12 = coilVoltageL / ((l * s.w0) * m12);
}

} // namespace

bool runTransformerDesign(DesignState &state, const InputTexts &texts, const LogSink &addLine,
                          const ValueFileDestination &destination)
{
    if (ReadInputs(state, texts, addLine))
        return false;

    // L2, C2 and C1 stay as entered; w0, L1 and k12 place the natural frequencies at k*w0
    // and l*w0.
    if (state.energyInL1) {
        addLine("Initial energy in L1 (induction coil)");
        designEnergyInL1(state);
    } else {
        addLine("Initial energy in C1 (Tesla coil)");
        designEnergyInC1(state);
    }

    addLine("");
    addLine("Transformer-coupled multiple resonance network");
    addLine(modeLine(state));

    const Extended m12 = sqrt(state.L1 * state.L2) * state.k12; // mutual inductance, H

    const Extended baseKHz = baseFrequencyKHz(state.w0);
    addLine(kHzLine("Base frequency= ", baseKHz, 15));
    addLine(kHzLine("Frequency f1= ", baseKHz * Extended(state.k), 15));
    addLine(kHzLine("Frequency f2= ", baseKHz * Extended(state.l), 15));
    addLine(kHzLine("Resonance L1-C1 = ", resonanceKHz(state.L1, state.C1), 8));
    addLine(kHzLine("Resonance L2-C2 = ", resonanceKHz(state.L2, state.C2), 8));

    addLine(waveformHeading);
    computeCoefficients(state, m12);
    appendWaveformCoefficients(state, addLine);

    if (state.energyInL1) {
        state.transresistanceGain = sqrt(state.L1 / state.C2); // V/A
        const Extended secondaryTuning = state.L2 * state.C2;
        const Extended tuningRatio = secondaryTuning / (state.L1 * state.C1);
        addLine("(L2C2)/(L1C1) = " + FloatStr(tuningRatio, 8, 4));
        addLine(transresistanceGainLine(state.transresistanceGain));
    } else {
        state.voltageGain = sqrt(state.C1 / state.C2);
        addLine(voltageGainLine(state.voltageGain));
    }

    addLine(picofaradLine("C2 = ", state.C2));
    addLine(microhenryLine("L2 = ", state.L2));
    addLine(picofaradLine("C1 = ", state.C1));
    addLine(microhenryLine("L1 = ", state.L1));
    addLine("k12= " + FloatStr(state.k12, 15, 10));

    state.C3 = Extended(0);
    SaveValues(state, designNames(DesignKind::Transformer).valueFileName, addLine, destination);
    return true;
}
