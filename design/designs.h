// The four design procedures, callable without a window.
#pragma once

#include "designstate.h"
#include "logsink.h"
#include "readinputs.h"

// Each reads the inputs (ReadInputs), designs, reports through addLine and writes its value
// file in the current folder. Returns true when the run completed, so that the window
// enables Plot; false when ReadInputs refused the multipliers. Floating-point faults throw
// FloatFault and value-file errors FileError, with everything stored so far kept.
bool runLowPassDesign(DesignState &state, const InputTexts &texts, const LogSink &addLine);
bool runAsymmetricalDesign(DesignState &state, const InputTexts &texts, const LogSink &addLine);
bool runSymmetricalDesign(DesignState &state, const InputTexts &texts, const LogSink &addLine);
bool runTransformerDesign(DesignState &state, const InputTexts &texts, const LogSink &addLine);
