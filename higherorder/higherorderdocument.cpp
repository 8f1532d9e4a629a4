// SPDX-License-Identifier: GPL-3.0-or-later
#include "higherorderdocument.h"

#include "faults.h"
#include "higherorderreport.h"
#include "higherorderwaves.h"
#include "inputnames.h"
#include "jsondocument.h"
#include "latin1text.h"

using nlohmann::ordered_json;

namespace {

// "v1_V", "i_L2_A": a wave's name ("v1", "i(L2)") with its unit, without punctuation.
std::string waveKey(const std::string &name)
{
    // "i(L2)" has five characters, so substr(2, 5 - 3) takes the two between the parentheses and
    // the key becomes "i_L2_A".
    if (name.starts_with("i(") && name.ends_with(")"))
        return "i_" + name.substr(2, name.size() - 3) + "_A";
    return name + "_V";
}

// The figures are doubles: one beyond their range is a fault, as the conversion of a number
// text.
void addResults(ordered_json &document, const HigherOrderDesign &d)
{
    const bool fromL1 = d.inputs.mode == TransferMode::EnergyInL1;
    // The shared figures go in first because ordered_json keeps insertion order: the order of
    // these statements is the order of the keys in the document.
    addHigherOrderFiguresJson(document, d, finiteDouble);
    document["share_at_transfer_time"] = finiteDouble(d.share.value());
    if (fromL1)
        document["i1_A"] = finiteDouble(d.inputs.i1.value());
    else
        document["v1_V"] = finiteDouble(d.inputs.v1.value());
    ordered_json peaks;
    // Each wave, voltage or current, gets one entry under its own key. The peak's value is in
    // volts or amperes as the key's suffix says, its time in seconds.
    for (const ClosedFormWave *wave : allWaves(d)) {
        const WavePeak peak = wavePeak(d, *wave);
        peaks[waveKey(wave->name)] = { { "t_s", finiteDouble(peak.time.value()) },
                                       { "value", finiteDouble(peak.value.value()) } };
    }
    document["peaks"] = peaks;
}

} // namespace

// Appends to whatever the document already holds. Only the gain of the design's mode is written,
// since the other one is 0 in that mode. A reader therefore has to look at the mode, or test for
// the key, before using a gain.
void addHigherOrderFiguresJson(ordered_json &document, const HigherOrderDesign &d,
                               double (*number)(long double))
{
    ordered_json values;
    for (const HigherOrderElement &e : d.elements)
        values[e.name] = number(e.value.value());
    document["values"] = values;
    ordered_json f = ordered_json::array();
    for (const Extended hz : d.frequencies)
        f.push_back(number(hz.value()));
    document["f_Hz"] = f;
    document["w0_rad_per_s"] = number(d.w0.value());
    if (d.inputs.mode == TransferMode::EnergyInL1)
        document["transresistance_gain_ohm"] = number(d.transresistanceGain.value());
    else
        document["voltage_gain"] = number(d.voltageGain.value());
    document["transfer_time_s"] = number(d.transferTime.value());
}

ordered_json higherOrderDocument(const DesignDescription &description,
                                 const std::optional<HigherOrderInputs> &inputs,
                                 const HigherOrderDesign *design, const std::string &status,
                                 const std::string &message,
                                 const std::optional<std::string> &valueFile)
{
    ordered_json document = jsonDocument();
    document["design"] = networkName(description.network);
    // Null marks texts that could not be read as inputs. The mode and the texts below come from
    // the description instead, so they are present even then.
    document["multipliers"] = inputs ? ordered_json(inputs->multipliers) : ordered_json(nullptr);
    document["mode"] = transferModeName(description.mode());
    document["currents"] = currentUnitName(description.currentUnit);
    ordered_json texts = ordered_json::object();
    // The network is dereferenced unchecked, so the description must name a higher-order network.
    // The texts are converted to UTF-8 because the JSON library refuses to dump a string that is
    // not valid UTF-8.
    for (const HigherOrderTextField &field :
         higherOrderTextFields(*higherOrderNetwork(description.network)))
        texts[field.name] = latin1ToUtf8(description.higherOrder.*field.text);
    document["inputs"] = texts;
    document["status"] = status;
    // A message passed along with a design is dropped: the pointer, not the status text, decides
    // between the two shapes of the document.
    document["message"] = design ? ordered_json(nullptr) : ordered_json(message);
    if (design)
        addResults(document, *design);
    else
        document["values"] = nullptr;
    // Made an array explicitly, so that a run without a design writes [] and not null.
    ordered_json report = ordered_json::array();
    if (design) {
        for (const std::string &line : higherOrderReport(*design))
            report.push_back(line);
    }
    document["report"] = report;
    document["value_file"] = valueFile ? ordered_json(*valueFile) : ordered_json(nullptr);
    return document;
}
