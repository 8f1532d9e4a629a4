// SPDX-License-Identifier: GPL-3.0-or-later
// The directly coupled low-pass network: C1 || L1 at the input, L2 in series, C2 at the output.
#include "designreport.h"
#include "designs.h"
#include "exactint.h"
#include "normalizednetwork.h"
#include "report.h"
#include "valuefile.h"

namespace {

// Normalized network (w0 = 1, C2n = 1) with natural angular frequencies k and l. Each value is
// stored as soon as it is computed, so a fault leaves the earlier ones in the state.
void normalizeEnergyInL1(DesignState &s, const LogSink &addLine)
{
    addLine("Initial energy in L1");
    const ExactInt k(s.k), l(s.l);
    const ExactInt kl = k * l;
    const ExactInt difference = l - k;
    s.C2n = Extended(1);
    s.L2n = Extended(1) / ext(kl);
    s.C1n = ext(kl) / ext(difference * difference);
    const Extended ratio = ext(difference) / ext(kl);
    s.L1n = ratio * ratio;
    s.A21 = Extended(s.l) / ext(l + k);
    s.A22 = Extended(s.k) / ext(l + k);
}

void normalizeEnergyInC1(DesignState &s, const LogSink &addLine)
{
    addLine("Initial energy in C1");
    const ExactInt k(s.k), l(s.l);
    const ExactInt squareSum = k * k + l * l;
    const ExactInt squareDifference = l * l - k * k;
    s.C2n = Extended(1);
    s.L2n = Extended(2) / ext(squareSum);
    const Extended ratio = ext(squareSum) / ext(squareDifference);
    s.C1n = ratio * ratio;
    s.L1n = ext(squareDifference * squareDifference)
        / ext(((((squareSum * ExactInt(2)) * k) * k) * l) * l);
    s.A21 = Extended(0.5L);
    s.A22 = Extended(0.5L);
}

// Scales the normalized network to the given C1 (F) and L2 (H): C2 in F, w0 in rad/s, L1 in H.
void denormalize(DesignState &s)
{
    s.C2 = (s.C2n / s.C1n) * s.C1;
    scaleBaseFrequencyAndL1(s);
}

// The i2, v1 and i1 coefficients from A21 and A22 (v2 = 1 at the end of the transfer).
void computeWaveforms(DesignState &s)
{
    const ExactInt k(s.k), l(s.l);
    const Extended one(1);
    s.B21 = ((Extended(s.k) * s.w0) * s.C2) * s.A21;
    s.B22 = ((Extended(s.l) * s.w0) * s.C2) * s.A22;
    s.A11 = (one - (((ext(k * k) * s.w0) * s.w0) * s.L2) * s.C2) * s.A21;
    s.A12 = (one - (((ext(l * l) * s.w0) * s.w0) * s.L2) * s.C2) * s.A22;
    s.B11 = s.A11 / ((Extended(s.k) * s.w0) * s.L1);
    s.B12 = s.A12 / ((Extended(s.l) * s.w0) * s.L1);
}

} // namespace

bool runLowPassDesign(DesignState &s, const InputTexts &texts, const LogSink &addLine,
                      const ValueFileDestination &destination)
{
    if (ReadInputs(s, texts, addLine))
        return false;

    if (s.energyInL1)
        normalizeEnergyInL1(s, addLine);
    else
        normalizeEnergyInC1(s, addLine);

    addLine("");
    addLine("Low-pass multiple resonance network");
    addLine(modeLine(s));
    addLine(normalizedLine("C2 normalized = ", s.C2n));
    addLine(normalizedLine("L2 normalized = ", s.L2n));
    addLine(normalizedLine("C1 normalized = ", s.C1n));
    addLine(normalizedLine("L1 normalized = ", s.L1n));

    denormalize(s);
    appendFrequencyLines(s, addLine);
    addLine(kHzLine("Resonance L2-C2 = ", resonanceKHz(s.L2, s.C2), 8));

    addLine(waveformHeading);
    computeWaveforms(s);
    appendWaveformCoefficients(s, addLine);

    addLine(picofaradLine("C2 = ", s.C2));
    addLine(microhenryLine("L2 = ", s.L2));
    addLine(picofaradLine("C1 = ", s.C1));
    addLine(microhenryLine("L1 = ", s.L1));

    if (s.energyInL1) {
        s.transresistanceGain = sqrt(s.L1 / s.C2); // V per A of initial L1 current
        addLine(transresistanceGainLine(s.transresistanceGain));
    } else {
        s.voltageGain = sqrt(s.C1 / s.C2);
        addLine(voltageGainLine(s.voltageGain));
    }

    // This network has neither C3 nor a coupled transformer.
    s.C3 = Extended(0);
    s.k12 = Extended(0);
    SaveValues(s, designNames(DesignKind::LowPass).valueFileName, addLine, destination);
    return true;
}
