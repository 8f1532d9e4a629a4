// SPDX-License-Identifier: GPL-3.0-or-later
// The four design procedures, callable without a window; their names are in designkinds.h.
#pragma once

#include "designkinds.h"
#include "designstate.h"
#include "logsink.h"
#include "readinputs.h"
#include "valuefile.h"

// Each reads the inputs (ReadInputs), designs, reports through addLine and writes its value
// file where `destination` says (by default its own file name in the current folder).
// Returns true when the run completed, so that the window enables Plot; false when
// ReadInputs refused the multipliers. Floating-point faults throw FloatFault and value-file
// errors FileError, with everything stored so far kept.
bool runLowPassDesign(DesignState &state, const InputTexts &texts, const LogSink &addLine,
                      const ValueFileDestination &destination = {});
bool runAsymmetricalDesign(DesignState &state, const InputTexts &texts, const LogSink &addLine,
                           const ValueFileDestination &destination = {});
bool runSymmetricalDesign(DesignState &state, const InputTexts &texts, const LogSink &addLine,
                          const ValueFileDestination &destination = {});
bool runTransformerDesign(DesignState &state, const InputTexts &texts, const LogSink &addLine,
                          const ValueFileDestination &destination = {});

using DesignRun
    = bool (*)(DesignState &, const InputTexts &, const LogSink &, const ValueFileDestination &);

// The procedure that runs each design kind.
constexpr DesignRun designProcedure(DesignKind kind)
{
    switch (kind) {
    case DesignKind::LowPass:
        return runLowPassDesign;
    case DesignKind::Asymmetrical:
        return runAsymmetricalDesign;
    case DesignKind::Symmetrical:
        return runSymmetricalDesign;
    case DesignKind::Transformer:
        return runTransformerDesign;
    }
    return runLowPassDesign;
}
