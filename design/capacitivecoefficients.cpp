// SPDX-License-Identifier: GPL-3.0-or-later
#include "capacitivecoefficients.h"

#include "exactint.h"
#include "report.h"

namespace {

// The v1 amplitude of the oscillation at w = m*w0 whose v2 amplitude is a2: the current
// balance at node 2 (C3 and L2 to ground, C2 to node 1) gives a2 * (1 - 1/(w^2*L2*C2) + C3/C2).
Extended v1Amplitude(const DesignState &s, int32_t m, Extended a2)
{
    const ExactInt mm = ExactInt(m) * ExactInt(m);
    return ((Extended(1) - Extended(1) / ((((ext(mm) * s.w0) * s.w0) * s.L2) * s.C2)) + s.C3 / s.C2)
        * a2;
}

// The current amplitude in an inductor (H) driven by a node voltage amplitude at m*w0.
Extended currentAmplitude(const DesignState &s, int32_t m, Extended voltage, Extended inductance)
{
    return voltage / ((Extended(m) * s.w0) * inductance);
}

} // namespace

void CapacitiveWaveformCoefficients(DesignState &s, const LogSink &addLine)
{
    addLine(waveformHeading);
    s.B21 = currentAmplitude(s, s.k, s.A21, s.L2);
    s.B22 = currentAmplitude(s, s.l, s.A22, s.L2);
    s.A11 = v1Amplitude(s, s.k, s.A21);
    s.A12 = v1Amplitude(s, s.l, s.A22);
    s.B11 = currentAmplitude(s, s.k, s.A11, s.L1);
    s.B12 = currentAmplitude(s, s.l, s.A12, s.L1);
    appendWaveformCoefficients(s, addLine);
}
