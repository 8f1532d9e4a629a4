// SPDX-License-Identifier: GPL-3.0-or-later
#include "higherorderdocument.h"

#include "faults.h"
#include "higherorderreport.h"
#include "higherorderwaves.h"
#include "inputnames.h"
#include "latin1text.h"

using nlohmann::ordered_json;

namespace {

// The figures are doubles: one beyond their range is a fault, as the conversion of a number
// text.
void addResults(ordered_json &document, const HigherOrderDesign &d)
{
    // The mode picks which keys appear: energy in L1 gives transresistanceGain and i1, energy in
    // C1 gives voltageGain and v1. A reader of the document finds one key of each pair, not both.
    const bool fromL1 = d.inputs.mode == TransferMode::EnergyInL1;
    ordered_json values;
    for (const HigherOrderElement &e : d.elements)
        values[e.name] = finiteDouble(e.value.value());
    document["values"] = values;
    // Started as an array so that an empty list would print as [], where a default ordered_json
    // would print as null.
    ordered_json f = ordered_json::array();
    for (const Extended hz : d.frequencies)
        f.push_back(finiteDouble(hz.value()));
    document["f"] = f;
    document["w0"] = finiteDouble(d.w0.value());
    if (fromL1)
        document["transresistanceGain"] = finiteDouble(d.transresistanceGain.value());
    else
        document["voltageGain"] = finiteDouble(d.voltageGain.value());
    document["transferTime"] = finiteDouble(d.transferTime.value());
    document["share"] = finiteDouble(d.share.value());
    if (fromL1)
        document["i1"] = finiteDouble(d.inputs.i1.value());
    else
        document["v1"] = finiteDouble(d.inputs.v1.value());
    ordered_json peaks;
    for (const ClosedFormWave *wave : allWaves(d)) {
        const WavePeak peak = wavePeak(d, *wave);
        // A braced list of pairs that each begin with a string becomes a JSON object, so a wave's
        // name maps to an object with value and time.
        peaks[wave->name] = { { "value", finiteDouble(peak.value.value()) },
                              { "time", finiteDouble(peak.time.value()) } };
    }
    document["peaks"] = peaks;
}

} // namespace

ordered_json higherOrderDocument(const DesignDescription &description,
                                 const std::optional<HigherOrderInputs> &inputs,
                                 const HigherOrderDesign *design, const std::string &status,
                                 const std::string &message,
                                 const std::optional<std::string> &valueFile)
{
    // ordered_json keeps keys in the order of insertion, so the order of the statements below is
    // the order of the printed document.
    ordered_json document;
    document["design"] = networkName(description.network);
    document["multipliers"] = inputs ? ordered_json(inputs->multipliers) : ordered_json(nullptr);
    document["mode"] = transferModeName(description.mode());
    document["currents"] = currentUnitName(description.currentUnit);
    ordered_json texts = ordered_json::object();
    // The lookup is dereferenced untested, so the description must be of a higher-order network.
    // The texts come from the description rather than from inputs, so they appear even when inputs
    // is empty. They become UTF-8 because dump() by default throws on bytes that are not.
    for (const HigherOrderTextField &field :
         higherOrderTextFields(*higherOrderNetwork(description.network)))
        texts[field.name] = latin1ToUtf8(description.higherOrder.*field.text);
    document["inputs"] = texts;
    document["status"] = status;
    // The design pointer, not status, decides between message and results, so the caller must pass
    // a null design with any status but "ok".
    document["message"] = design ? ordered_json(nullptr) : ordered_json(message);
    if (design)
        addResults(document, *design);
    else
        document["values"] = nullptr;
    ordered_json report = ordered_json::array();
    if (design) {
        for (const std::string &line : higherOrderReport(*design))
            report.push_back(line);
    }
    document["report"] = report;
    document["value_file"] = valueFile ? ordered_json(*valueFile) : ordered_json(nullptr);
    return document;
}
