// SPDX-License-Identifier: GPL-3.0-or-later
// The coupling from measurements as report lines, for the dialog and the command line.
#include "couplingreport.h"

#include "engineering.h"
#include "faults.h"
#include "floatstr.h"

#include <cmath>

namespace {

// A shown value beyond the range of a double is an overflow, as in the other reports.
double shown(Extended value)
{
    // A finite 80-bit value such as 1e400 has no finite double, so the range test comes after the
    // conversion and not before it. A NaN fails the same test and is reported as an overflow too.
    const double number = double(value.value());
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

// A fraction of 0.0125 is scaled to 1.25 before it is formatted.
std::string percent(Extended fraction)
{
    return FloatStr(fraction * Extended(100), 1, 4) + " %";
}

} // namespace

std::vector<std::string> couplingReport(const CouplingMeasurement &m, const CouplingResult &r)
{
    // A refusal ends the report before a number of the result is read, so a caller may pass a
    // result in which nothing but the refusal is set.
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
        // A deviation of zero or more gets its plus sign here, because the formatted number brings
        // none.
        std::string line = "  " + pairText(p.pair) + ": FB/FA off by " + percent(p.ratioDeviation)
            + ", k12 needed " + FloatStr(p.k12Needed, 1, 6) + " (off by "
            + (p.k12Deviation < Extended(0) ? "" : "+") + FloatStr(p.k12Deviation, 1, 6)
            + "), f1 needed " + frequency(p.f1Needed) + ", L1 x " + FloatStr(p.L1Factor, 1, 6);
        // An L1 of 0 stands for "not given": the line then ends with the factor, without a value
        // in henries.
        if (m.L1 != Extended(0))
            line += " = " + inductance(p.L1Needed);
        lines.push_back(line);
    }
    // This return also guards the call of front() below, which needs at least one pair.
    if (r.pairs.empty()) {
        lines.push_back("  none: " + r.retuning.reason);
        return lines;
    }
    const Retuning &t = r.retuning;
    const std::string head = "Retuning for " + pairText(r.pairs.front().pair) + ": ";
    // When no retuning is possible, the reason takes the place of the numbers, and factor, L1 and
    // the frequencies are not read.
    if (!t.possible) {
        lines.push_back(head + t.reason);
        return lines;
    }
    std::string line = head + "L1 (or C1) x " + FloatStr(t.factor, 1, 6);
    if (m.L1 != Extended(0))
        line += ", L1 = " + inductance(t.L1);
    lines.push_back(line + ", f1 = " + frequency(t.f1) + "; then FA = " + frequency(t.fA)
                    + ", FB = " + frequency(t.fB));
    return lines;
}
