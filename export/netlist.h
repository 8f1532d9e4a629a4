// SPDX-License-Identifier: GPL-3.0-or-later
// The designed network as a SPICE netlist that runs in ngspice and reads in LTspice.
#pragma once

#include "designkinds.h"
#include "designstate.h"

#include <string>

struct NetlistOptions
{
    // Adds an ngspice .control block that runs the analysis and writes the four waveforms as
    // a table of time, v(in), i(l1), v(out) and i(l2) to waveformFile (relative to the
    // simulator's folder; characters outside letters, digits, '.', '-' and '_' become '_').
    bool controlBlock = false;
    std::string waveformFile = "tav4-waveforms.txt";
};

// The network of design `kind` with the element values of `state` (in exponent notation with
// the digits that read back as the nearest double, no scale letters), the initial state of the mode
// as element initial conditions, and a transient analysis over one period of w0 from those
// conditions (uic). Node "in" carries v1, node "out" v2; i(L1) is i1 and i(L2) is i2 as the plot
// shows them. Throws ExportRefused for a transformer coupling outside 0 < k12 < 1 or an element
// value that is not a finite double, and FloatFault when the period cannot be computed.
std::string spiceNetlist(const DesignState &state, DesignKind kind,
                         const NetlistOptions &options = {});

// A name for the table of the .control block next to a netlist at `netlistPath`: the
// netlist's file name with its suffix replaced by "-waveforms.txt", every character outside
// letters, digits, '.', '-' and '_' made '_', so that the simulator reads it as one word.
std::string waveformFileFor(const std::string &netlistPath);
