// SPDX-License-Identifier: GPL-3.0-or-later
// Report lines shared by every design: the waveform block.
#pragma once

#include "designstate.h"
#include "logsink.h"

#include <string>

inline const char *const waveformHeading = "Normalized waveforms, starting from when v2=1:";

// The five lines of the waveform block after its heading: the formula line and the v2, i2,
// v1 and i1 coefficient lines.
void appendWaveformCoefficients(const DesignState &state, const LogSink &addLine);
