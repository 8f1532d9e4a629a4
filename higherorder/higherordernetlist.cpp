// SPDX-License-Identifier: GPL-3.0-or-later
#include "higherordernetlist.h"

#include "exportnumbers.h"
#include "faults.h"
#include "higherorderlosses.h"
#include "higherorderwaves.h"
#include "transferrule.h"

#include <algorithm>
#include <cmath>

namespace {

// SPICE reserves the name 0 for ground, so it takes no prefix.
std::string node(int j)
{
    return j == 0 ? std::string("0") : "n" + std::to_string(j);
}

// The order of the nodes matters: SPICE counts a coil's current, and so its IC, as positive from
// the first node to the second.
std::string element(const HigherOrderDesign &d, const std::string &name, int plus, int minus,
                    Extended initial)
{
    return name + " " + node(plus) + " " + node(minus) + " " + spiceNumber(d.value(name))
        + " IC=" + spiceNumber(initial) + "\n";
}

// Coil number j (from 1) from node plus to node minus, with its series resistance if any.
std::string coil(const HigherOrderDesign &d, int j, int plus, int minus, Extended initial,
                 const HigherOrderLossyNetwork *losses)
{
    const std::string name = "L" + std::to_string(j);
    // Coils are numbered from 1 but R is indexed from 0; without losses every coil counts as free
    // of resistance.
    const long double R = losses ? losses->R[size_t(j - 1)] : 0;
    if (R == 0)
        return element(d, name, plus, minus, initial);
    // The resistor needs a node of its own, named with an l so that it cannot clash with the n
    // nodes. In a ladder, coil 2 with 0.5 ohm becomes L2 from n1 to l2 and R2 from l2 to n2.
    const std::string between = "l" + std::to_string(j);
    return name + " " + node(plus) + " " + between + " " + spiceNumber(d.value(name))
        + " IC=" + spiceNumber(initial) + "\nR" + std::to_string(j) + " " + between + " "
        + node(minus) + " " + spiceNumber(Extended(R)) + "\n";
}

std::string elements(const HigherOrderDesign &d, const HigherOrderLossyNetwork *losses)
{
    const bool fromL1 = d.inputs.mode == TransferMode::EnergyInL1;
    // C1 and L1 sit at node 1 in every network, and just one of them starts with energy; all the
    // other elements start at zero.
    std::string out = element(d, "C1", 1, 0, fromL1 ? Extended(0) : d.inputs.v1)
        + coil(d, 1, 1, 0, fromL1 ? d.inputs.i1 : Extended(0), losses);
    const int output = int(d.voltages.size());
    if (d.inputs.network == HigherOrderNetwork::Magnifier) {
        // The coupling line names L1 and L2, whose windings both have their second node towards
        // ground, which fixes the sign of the coupling.
        out += coil(d, 2, 2, 0, 0, losses) + element(d, "C2", 2, 0, 0) + coil(d, 3, 2, 3, 0, losses)
            + element(d, "C3", 3, 0, 0) + "K12 L1 L2 " + spiceNumber(d.k12) + "\n";
    } else {
        for (int j = 2; j <= output; ++j)
            out += coil(d, j, j - 1, j, 0, losses) + element(d, "C" + std::to_string(j), j, 0, 0);
    }
    // A load of 0 means none, so the line is left out; written as a resistor it would short the
    // output.
    if (losses && losses->rload != 0)
        out += "RLOAD " + node(output) + " 0 " + spiceNumber(Extended(losses->rload)) + "\n";
    if (losses && losses->streamer != 0)
        out += "CS " + node(output) + " 0 " + spiceNumber(Extended(losses->streamer)) + " IC=0\n";
    return out;
}

} // namespace

// `losses` may be null for the lossless circuit. The element values come from the design either
// way; the losses only add resistors, the load and the streamers' capacitance.
std::string higherOrderNetlist(const HigherOrderDesign &d, const std::string &waveformFile,
                               const HigherOrderLossyNetwork *losses)
{
    const HigherOrderNetworkFacts &facts = higherOrderFacts(d.inputs.network);
    const int output = facts.nodes;
    const int fastest = *std::max_element(d.inputs.multipliers.begin(), d.inputs.multipliers.end());
    // One period of w0; steps of at most a thousandth of the fastest cycle keep the share at T
    // within 1e-6 of the design's; results every 1/(40 n) of the period.
    const Extended period = Extended(constants::twoPi) / d.w0;
    // For the multipliers 1, 2, 3 this gives at least 3000 steps over the period, with 120 printed
    // intervals.
    const Extended maxStep = period / (Extended(1000) * Extended(fastest));
    const Extended printStep = period / (Extended(40) * Extended(fastest));

    std::string out = "* tav4: " + std::string(facts.title) + ", mode "
        + multiplierText(d.inputs.multipliers) + ", energy in "
        + (d.inputs.mode == TransferMode::EnergyInL1 ? "L1" : "C1") + " transferred to C"
        + std::to_string(output) + "\n";
    out += "* Node nj carries vj. The energy reaches C" + std::to_string(output)
        + " at t = " + spiceNumber(d.transferTime) + " s.\n";
    if (losses && !losses->lossless())
        out += "* With losses: Rj in series with the coil Lj, RLOAD and CS across the output.\n";
    out += elements(d, losses);
    // The fields are print step, stop time, start time and largest step. The word uic makes the
    // run start from the IC values; without it SPICE would first solve for an operating point and
    // the stored energy would be lost.
    out += ".tran " + spiceNumber(printStep) + " " + spiceNumber(period) + " 0 "
        + spiceNumber(maxStep) + " uic\n";
    // The Fourier analysis of every node at the harmonics of w0 (the natural frequencies are
    // n_i times it), which also makes "ngspice -b" run the transient. ngspice wants its window
    // inside the run: a ten-thousandth of a period shorter.
    std::string nodes;
    for (int j = 1; j <= output; ++j)
        nodes += " v(n" + std::to_string(j) + ")";
    out += ".four " + spiceNumber(Extended(1.0001L) / period) + nodes + "\n";
    if (!waveformFile.empty()) {
        std::string vectors;
        for (int j = 1; j <= output; ++j)
            vectors += "v(n" + std::to_string(j) + ") ";
        // Strips the wrapping from a name such as i(L1): dropping two characters in front and one
        // behind leaves L1, the element's name in the netlist.
        for (const ClosedFormWave &current : d.currents)
            vectors += "i(" + current.name.substr(2, current.name.size() - 3) + ") ";
        // Drops the blank after the last vector; there is at least one, as every node adds its
        // voltage.
        vectors.pop_back();
        out += waveformControlBlock(vectors, simulatorWord(waveformFile));
    }
    out += ".end\n";
    return out;
}

std::string higherOrderCsv(const HigherOrderDesign &d, int intervals)
{
    return higherOrderCsv(d, sampleHigherOrder(d, intervals));
}

// Takes the waves from the table and only the number of voltages from the design, so a lossy table
// works too if its columns keep the order of voltages first, then currents. Every column needs a
// value for each time in `t`.
std::string higherOrderCsv(const HigherOrderDesign &d, const HigherOrderTable &table)
{
    std::string out = "t (s)";
    for (size_t c = 0; c < table.names.size(); ++c)
        out += "," + table.names[c] + (c < d.voltages.size() ? " (V)" : " (A)");
    out += "\r\n";
    for (size_t r = 0; r < table.t.size(); ++r) {
        appendTableNumber(out, table.t[r]);
        for (const std::vector<Extended> &column : table.columns) {
            out += ',';
            appendTableNumber(out, column[r]);
        }
        out += "\r\n";
    }
    return out;
}
