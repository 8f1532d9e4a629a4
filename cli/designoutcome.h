// SPDX-License-Identifier: GPL-3.0-or-later
// One design run of the command line: what the window would log, the state, and the JSON.
#pragma once

#include "designkinds.h"
#include "designoptions.h"
#include "designstate.h"
#include "valuefile.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

enum class DesignStatus { Ok, Refused, Fault };

struct DesignOutcome
{
    const DesignNames *design = nullptr;
    DesignInputs inputs;
    DesignStatus status = DesignStatus::Ok;
    DesignState state; // from all zeros, as at the window's start
    std::vector<std::string> report; // the log lines of the run, Latin-1; no refusal line
    std::string message; // the refusal line, or the fault box text with its full stop
    std::optional<std::string> valueFile; // the path written
    std::optional<std::string> faultFile; // the value file whose error ended the run
};

// Runs the design as its button does, from a fresh state. Faults and file errors end the run
// with the lines logged so far kept.
DesignOutcome runDesign(const DesignNames &design, const DesignInputs &inputs,
                        const ValueFileDestination &destination);

// A completed outcome whose values are not all finite doubles, the numbers of JSON and of a
// batch's CSV, becomes a floating-point fault as the window's conversion of a text beyond the
// range: "Floating point overflow." (or "Invalid floating point operation." for a NaN).
void requireDoubleRange(DesignOutcome &outcome);

// The outcome as JSON members (see README, "Command line") added to `document` (a document with
// its format when it is none yet): design, mode, currents, inputs, status, message, values (SI
// units, only when the run completed), report (when withReport) and value_file.
void addOutcomeJson(nlohmann::ordered_json &document, const DesignOutcome &outcome,
                    bool withReport = true);

// Rewrites, in place and without building it anew, a document that addOutcomeJson made for an
// outcome of the same design, mode and status, with a value file or none alike; a batch keeps
// one such document for each of these shapes.
void refreshOutcomeJson(nlohmann::ordered_json &document, const DesignOutcome &outcome);

// The design-state values of a completed run by their JSON names, in JSON order: the inputs,
// the normalized network (not of the transformer design), the element values, the
// frequencies, the gain of the mode, the transfer time and the eight coefficients.
struct OutcomeValue
{
    const char *name;
    long double value;
    bool whole; // the multipliers k and l
};
std::vector<OutcomeValue> outcomeValues(const DesignOutcome &outcome);

// The JSON names of every value that outcomeValues can give, in its order.
const std::vector<const char *> &outcomeValueNames();

// The message of a run that did not complete, in UTF-8: a file error names its value file
// before the box text ("vond4.val: File access denied."), as the exports name theirs.
std::string outcomeMessage(const DesignOutcome &outcome);

// The exit status of the outcome.
int exitStatus(DesignStatus status);
