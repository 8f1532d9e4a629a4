// Report output shared by every design: the waveform block and the value file.
#pragma once

#include "designstate.h"
#include "logsink.h"

#include <string>

inline const char *const waveformHeading = "Normalized waveforms, starting from when v2=1:";

// The five lines of the waveform block after its heading: the formula line and the v2, i2,
// v1 and i1 coefficient lines.
void appendWaveformCoefficients(const DesignState &state, const LogSink &addLine);

// The last step of every design: logs the energy transfer time, writes the element values to
// fileName in the current folder (CR LF lines, C3 and k12 only when not 0) and logs
// "Values saved as " fileName. An I/O error throws FileError after the time line.
void SaveValues(const DesignState &state, const std::string &fileName, const LogSink &addLine);
