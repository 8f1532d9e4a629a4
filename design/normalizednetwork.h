// SPDX-License-Identifier: GPL-3.0-or-later
// The steps that the designs built on a normalized network (w0 = 1) share.
#pragma once

#include "designstate.h"
#include "logsink.h"

// After C2 (and C3) are scaled: w0 in rad/s and L1 in H from the normalized values and the
// user's C1 (F) and L2 (H), w0 stored before L1 uses it.
void scaleBaseFrequencyAndL1(DesignState &s);

// "Base frequency = ", "First frequency = ", "Second frequency = " (kHz, width 15) and
// "Resonance L1-C1 = " (kHz, width 8).
void appendFrequencyLines(const DesignState &s, const LogSink &addLine);
