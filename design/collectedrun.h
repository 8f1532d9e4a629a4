// SPDX-License-Identifier: GPL-3.0-or-later
// One design run with its log lines collected and its fault caught, for the front ends that
// show them their own way (the command line, the mode table, the tests).
#pragma once

#include "designkinds.h"
#include "designstate.h"
#include "readinputs.h"
#include "valuefile.h"

#include <string>
#include <vector>

struct CollectedRun
{
    bool completed = false; // false: refused (its refusal is the last line) or a fault
    std::vector<std::string> lines; // the log lines in Latin-1, as the window logs them
    std::string fault; // the fault box text with its full stop; empty when no fault ended it
    bool floatingPointFault = false; // the fault was a FloatFault, not a file error
};

// Runs the design on `state` as its button does; what the run stored before a fault stays.
// Without `keepLines` the lines are dropped as they come.
CollectedRun runCollected(DesignKind kind, DesignState &state, const InputTexts &texts,
                          const ValueFileDestination &destination, bool keepLines = true);
