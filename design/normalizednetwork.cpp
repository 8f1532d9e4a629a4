// SPDX-License-Identifier: GPL-3.0-or-later
#include "normalizednetwork.h"

#include "designreport.h"

// Turns normalized values into w0 and L1, which the frequency report then reads, so scaling comes
// first.
void scaleBaseFrequencyAndL1(DesignState &s)
{
    s.w0 = sqrt(((s.L2n * s.C1n) / s.L2) / s.C1);
    // With L1n = C1n = 1 this is 1 / (w0^2 * C1), resonance at w0.
    s.L1 = ((s.L1n * s.C1n) / (s.w0 * s.w0)) / s.C1;
}

void appendFrequencyLines(const DesignState &s, const LogSink &addLine)
{
    const Extended base = baseFrequencyKHz(s.w0);
    addLine(kHzLine("Base frequency = ", base, 15));
    addLine(kHzLine("First frequency = ", base * Extended(s.k), 15));
    addLine(kHzLine("Second frequency = ", base * Extended(s.l), 15));
    addLine(kHzLine("Resonance L1-C1 = ", resonanceKHz(s.L1, s.C1), 8));
}
