// SPDX-License-Identifier: GPL-3.0-or-later
// The coupling from measurements as report lines, for the dialog and the command line.
#include "couplingreport.h"

#include "engineering.h"
#include "faults.h"
#include "floatstr.h"
#include "jsondocument.h"

#include <cmath>

namespace {

// A shown value beyond the range of a double is an overflow, as in the other reports.
double shown(Extended value)
{
    const double number = double(value.value());
    // Infinity and NaN both end as Overflow here, while documentNumber tells them apart.
    if (!std::isfinite(number))
        throw FloatFault(FloatFaultKind::Overflow);
    return number;
}

// Measured frequencies carry 7 digits: 244.7000 kHz, 1.234567 MHz.
std::string frequency(Extended hertz)
{
    return EngineeringStr(shown(hertz), "Hz", 7);
}

std::string inductance(Extended henries)
{
    return EngineeringStr(shown(henries), "H", 7);
}

std::string pairText(MultiplierPair pair)
{
    return std::to_string(pair.k) + "," + std::to_string(pair.l);
}

std::string percent(Extended fraction)
{
    // Takes a fraction: 0.0125 is shown as 1.25 percent.
    return FloatStr(fraction * Extended(100), 1, 4) + " %";
}

// A number of the JSON document: a value beyond the range of a double faults as the
// arithmetic does, instead of becoming JSON's null.
double documentNumber(Extended value)
{
    const double number = double(value.value());
    if (std::isnan(number))
        throw FloatFault(FloatFaultKind::InvalidOperation);
    if (std::isinf(number))
        throw FloatFault(FloatFaultKind::Overflow);
    return number;
}

} // namespace

// Returns early in three cases: a refusal, no pairs, and no possible retuning. A FloatFault from
// shown is not caught here, so the caller must be ready for it.
std::vector<std::string> couplingReport(const CouplingMeasurement &m, const CouplingResult &r)
{
    // After a refusal the other results hold no computed figures, so none may be printed.
    if (!r.refusal.empty())
        return { "Inconsistent measurements: " + r.refusal };
    std::vector<std::string> lines {
        "k12 = " + FloatStr(r.k12, 1, 6),
        "Sum relation (FA^2 + FB^2)(1 - k12^2) / (f1^2 + f2^2) - 1 ="
            + ScientificStr(r.sumResidual.value(), 3),
        "FB/FA = " + FloatStr(r.ratio, 1, 6),
        std::string("Nearest pairs, energy in ") + (m.energyInL1 ? "L1" : "C1") + ":",
    };
    for (const CouplingPair &p : r.pairs) {
        // The plus sign is added by hand because a negative deviation brings its own minus: a
        // measured k12 of 0.62 against 0.6 needed is off by +0.02.
        std::string line = "  " + pairText(p.pair) + ": FB/FA off by " + percent(p.ratioDeviation)
            + ", k12 needed " + FloatStr(p.k12Needed, 1, 6) + " (off by "
            + (p.k12Deviation < Extended(0) ? "" : "+") + FloatStr(p.k12Deviation, 1, 6)
            + "), f1 needed " + frequency(p.f1Needed) + ", L1 x " + FloatStr(p.L1Factor, 1, 6);
        // An L1 of 0 means not known. The factor still holds, as it comes from the frequencies
        // alone: f1 = 100 kHz with 125 kHz needed gives (100/125)^2 = 0.64.
        if (m.L1 != Extended(0))
            line += " = " + inductance(p.L1Needed);
        lines.push_back(line);
    }
    // couplingFromMeasurements leaves the reason for an empty list in the retuning. The return
    // also protects the front() call below, which needs at least one pair.
    if (r.pairs.empty()) {
        lines.push_back("  none: " + r.retuning.reason);
        return lines;
    }
    const Retuning &t = r.retuning;
    const std::string head = "Retuning for " + pairText(r.pairs.front().pair) + ": ";
    if (!t.possible) {
        lines.push_back(head + t.reason);
        return lines;
    }
    // One factor serves either part because the resonance depends only on the product L1*C1.
    std::string line = head + "L1 (or C1) x " + FloatStr(t.factor, 1, 6);
    if (m.L1 != Extended(0))
        line += ", L1 = " + inductance(t.L1);
    lines.push_back(line + ", f1 = " + frequency(t.f1) + "; then FA = " + frequency(t.fA)
                    + ", FB = " + frequency(t.fB));
    return lines;
}

// Values go out in base units and unrounded, unlike the report's text. An ordered_json keeps
// insertion order, so the order of these assignments is the order of the keys in the output.
nlohmann::ordered_json couplingDocument(const CouplingMeasurement &m, const CouplingResult &r)
{
    nlohmann::ordered_json document = jsonDocument();
    document["mode"] = m.energyInL1 ? "l1" : "c1";
    // The measured frequencies are written before the refusal is tested, so a refused document
    // still shows what it was given.
    document["f1_Hz"] = documentNumber(m.f1);
    document["f2_Hz"] = documentNumber(m.f2);
    document["fa_Hz"] = documentNumber(m.fA);
    document["fb_Hz"] = documentNumber(m.fB);
    if (!r.refusal.empty()) {
        document["refusal"] = r.refusal;
        return document;
    }
    document["k12"] = documentNumber(r.k12);
    document["sum_residual"] = documentNumber(r.sumResidual);
    document["ratio"] = documentNumber(r.ratio);
    nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
    for (const CouplingPair &p : r.pairs) {
        nlohmann::ordered_json record;
        record["k"] = p.pair.k;
        record["l"] = p.pair.l;
        record["k12"] = documentNumber(p.k12Needed);
        record["ratio_deviation"] = documentNumber(p.ratioDeviation);
        record["k12_deviation"] = documentNumber(p.k12Deviation);
        record["f1_Hz"] = documentNumber(p.f1Needed);
        record["L1_factor"] = documentNumber(p.L1Factor);
        // The key is kept when L1 is not known, with an explicit null, so every pair has the same
        // keys. The cast gives both branches of the conditional one type.
        record["L1_H"]
            = m.L1 != Extended(0) ? nlohmann::ordered_json(documentNumber(p.L1Needed)) : nullptr;
        pairs.push_back(record);
    }
    document["pairs"] = pairs;
    const Retuning &t = r.retuning;
    nlohmann::ordered_json retuning;
    retuning["possible"] = t.possible;
    retuning["largest_k12"] = documentNumber(t.k12Largest);
    // Only k12Largest and the reason are meaningful when no tuning works, so the other figures are
    // left out rather than written as defaults.
    if (t.possible) {
        retuning["factor"] = documentNumber(t.factor);
        retuning["f1_Hz"] = documentNumber(t.f1);
        retuning["L1_H"]
            = m.L1 != Extended(0) ? nlohmann::ordered_json(documentNumber(t.L1)) : nullptr;
        retuning["fa_Hz"] = documentNumber(t.fA);
        retuning["fb_Hz"] = documentNumber(t.fB);
    } else {
        retuning["reason"] = t.reason;
    }
    document["retuning"] = retuning;
    return document;
}
