// SPDX-License-Identifier: GPL-3.0-or-later
#include "higherorderreport.h"

#include "engineering.h"
#include "floatstr.h"
#include "higherorderwaves.h"

#include <algorithm>

namespace {

// Turns a finished higher-order design into the lines of its text report, computing little itself:
// values are scaled to handy units and laid out, and the peaks come from wavePeak().
// higherOrderReport() builds one vector and fixes the order of the lines; the append helpers add
// their blocks to that vector, while the other helpers return text for a single line. The transfer
// mode switches the wording, the divisor and the gain between a start from C1 and one from L1, and
// these choices have to agree.
const char *const ordinals[] = { "First", "Second", "Third", "Fourth", "Fifth", "Sixth" };

// The unit letter picks the scale: 'F' prints in pF, 'H' in µH. An element with neither letter is
// a plain number and is printed unscaled.
std::string elementLine(const HigherOrderElement &e)
{
    if (e.unit == 'F')
        return e.name + " = " + FloatStr(e.value * Extended(constants::pico), 15, 4) + " pF";
    if (e.unit == 'H')
        return e.name + " = " + FloatStr(e.value * Extended(constants::micro), 15, 4) + " µH";
    return e.name + "= " + FloatStr(e.value, 15, 10);
}

std::string kHz(Extended hertz, int width)
{
    return FloatStr(hertz * Extended(constants::milli), width, 4) + " kHz";
}

// "v1: A11=...; A12=..." with the amplitudes per volt of v1(0).
std::string coefficientLine(const ClosedFormWave &wave, size_t index, Extended v1)
{
    // B marks a current and A a voltage. Two numbers counted from 1 follow, the wave and then the
    // term, so the third term of the second voltage is A23.
    const char letter = wave.current ? 'B' : 'A';
    std::string line = wave.name + ":";
    for (size_t i = 0; i < wave.amplitudes.size(); ++i) {
        // The divisor is whatever initial value the caller passes: for a start from L1 it is i1,
        // and the figures are per ampere despite the parameter's name.
        line += std::string(i ? ";" : "") + " " + letter + std::to_string(index + 1)
            + std::to_string(i + 1) + "=" + FloatStr(wave.amplitudes[i] / v1, 15, 10);
    }
    return line;
}

// A start from charged C1 has cosine voltages and sine currents, since no current flows at t = 0;
// a start from L1 swaps them. Two modes from C1 give "vj = Aj1 cos(w1t) + Aj2 cos(w2t); ij = Bj1
// sin(w1t) + Bj2 sin(w2t)".
std::string formulaLine(size_t modes, bool fromL1)
{
    const char *const voltageTerm = fromL1 ? " sin(w" : " cos(w";
    const char *const currentTerm = fromL1 ? " cos(w" : " sin(w";
    std::string voltage = "vj =";
    std::string current = "ij =";
    for (size_t i = 1; i <= modes; ++i) {
        const std::string n = std::to_string(i);
        voltage += std::string(i > 1 ? " +" : "") + " Aj" + n + voltageTerm + n + "t)";
        current += std::string(i > 1 ? " +" : "") + " Bj" + n + currentTerm + n + "t)";
    }
    return voltage + "; " + current;
}

void appendWaveforms(const HigherOrderDesign &d, std::vector<std::string> &lines)
{
    const bool fromL1 = d.inputs.mode == TransferMode::EnergyInL1;
    // The same flag picks the divisor, the caption and the formula, so the printed coefficients
    // match the unit named above them.
    const Extended start = fromL1 ? d.inputs.i1 : d.inputs.v1;
    lines.push_back(fromL1 ? "Waveforms per ampere of i1 at the start of the transfer (t = 0):"
                           : "Waveforms per volt of v1 at the start of the transfer (t = 0):");
    lines.push_back(formulaLine(d.inputs.multipliers.size(), fromL1));
    for (size_t j = 0; j < d.voltages.size(); ++j)
        lines.push_back(coefficientLine(d.voltages[j], j, start));
    // The index starts again at 0, so the first current's coefficients are B11, B12 and so on,
    // beside A11, A12 of the first voltage.
    for (size_t j = 0; j < d.currents.size(); ++j)
        lines.push_back(coefficientLine(d.currents[j], j, start));
}

// Unlike the coefficients, the peaks are not divided by the initial value: they hold for the v1 or
// i1 printed in the heading.
void appendPeaks(const HigherOrderDesign &d, std::vector<std::string> &lines)
{
    if (d.inputs.mode == TransferMode::EnergyInL1)
        lines.push_back("Peaks over one period, from i1 = "
                        + EngineeringStr(finiteDouble(d.inputs.i1.value()), "A", 4) + ":");
    else
        lines.push_back("Peaks over one period, from v1 = "
                        + EngineeringStr(finiteDouble(d.inputs.v1.value()), "V", 4) + ":");
    // A peak beyond the range of the figures is a fault, as the conversion of a number text.
    for (const ClosedFormWave *wave : allWaves(d)) {
        // The peak keeps its sign, so a wave that swings furthest below zero is reported as a
        // negative value. Its time counts from the start of the transfer.
        const WavePeak peak = wavePeak(d, *wave);
        lines.push_back(
            wave->name + ": "
            + EngineeringStr(finiteDouble(peak.value.value()), wave->current ? "A" : "V", 4)
            + " at " + EngineeringStr(finiteDouble(peak.time.value()), "s", 4));
    }
}

// "Given: C1, L3; L1, L2, C2, C3 follow": the elements kept as entered and those designed.
std::string givenLine(const HigherOrderDesign &d)
{
    const std::vector<std::string> given = givenHigherOrderElements(d.inputs.network);
    std::string kept;
    for (const std::string &name : given)
        kept += (kept.empty() ? "" : ", ") + name;
    std::string follow;
    for (const HigherOrderElement &e : d.elements) {
        // Names are compared as text, so both lists must spell an element alike; one spelt
        // differently would appear as given and as following.
        if (std::find(given.begin(), given.end(), e.name) != given.end())
            continue;
        follow += (follow.empty() ? "" : ", ") + e.name;
    }
    return "Given: " + kept + "; " + follow + " follow";
}

} // namespace

std::vector<std::string> higherOrderReport(const HigherOrderDesign &d)
{
    const HigherOrderNetworkFacts &facts = higherOrderFacts(d.inputs.network);
    const bool fromL1 = d.inputs.mode == TransferMode::EnergyInL1;
    // The empty string becomes a blank line between the heading and the network's title.
    std::vector<std::string> lines { fromL1 ? "Initial energy in L1" : "Initial energy in C1", "",
                                     facts.title };
    std::string mode = "Mode: ";
    for (size_t i = 0; i < d.inputs.multipliers.size(); ++i)
        mode += (i ? "," : "") + FloatStr(Extended(d.inputs.multipliers[i]), 1, 0);
    lines.push_back(mode);
    lines.push_back(givenLine(d));
    for (const HigherOrderElement &e : d.elements) {
        // Elements without a unit are left out here, but still appear with the element values
        // further down.
        if (e.unit)
            lines.push_back(e.name + " normalized = " + FloatStr(e.normalized, 15, 9));
    }
    // w0 is an angular frequency, so it is divided by 2 pi to give hertz.
    const Extended base = d.w0 * Extended(constants::invTwoPi);
    lines.push_back("Base frequency = " + kHz(base, 15));
    for (size_t i = 0; i < d.frequencies.size(); ++i) {
        // The table has six words; a seventh or later frequency is labelled "Next" instead of
        // reading past its end.
        const std::string label = i < std::size(ordinals) ? ordinals[i] : "Next";
        lines.push_back(label + " frequency = " + kHz(d.frequencies[i], 15));
    }
    appendWaveforms(d, lines);
    for (const HigherOrderElement &e : d.elements)
        lines.push_back(elementLine(e));
    if (fromL1)
        lines.push_back("Transresistance gain = " + FloatStr(d.transresistanceGain, 15, 4)
                        + " V/A");
    else
        lines.push_back("Voltage gain = " + FloatStr(d.voltageGain, 15, 4));
    // The output capacitor is the last one, so its number equals the count of node voltages: three
    // voltages give "Energy in C3".
    lines.push_back("Energy in C" + std::to_string(d.voltages.size())
                    + " at T = " + FloatStr(d.share, 15, 10));
    lines.push_back("Energy transfer time: "
                    + FloatStr(d.transferTime * Extended(constants::micro), 10, 4) + " µs");
    appendPeaks(d, lines);
    return lines;
}
