// SPDX-License-Identifier: GPL-3.0-or-later
// The waveform coefficients of the capacitive-transformer network, shared by its two designs.
#pragma once

#include "designstate.h"
#include "logsink.h"

// From k, l, w0, L1, L2, C2, C3, A21 and A22 of the running design: stores B21, B22, A11, A12,
// B11 and B12, then appends the waveform block (heading first). A zero divisor throws
// FloatFault with the heading appended and the coefficients before the fault stored.
void CapacitiveWaveformCoefficients(DesignState &state, const LogSink &addLine);
