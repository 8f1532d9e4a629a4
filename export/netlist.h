// SPDX-License-Identifier: GPL-3.0-or-later
// The designed network as a SPICE netlist that runs in ngspice and reads in LTspice.
#pragma once

#include "designkinds.h"
#include "designstate.h"

#include <string>

// The losses of a real network, in ohms and farads; all 0: the lossless network as designed.
struct NetlistLosses
{
    long double R1 = 0; // in series with L1 (element R1), 0: none
    long double R2 = 0; // in series with L2 (element R2), 0: none
    long double rload = 0; // across the output (element RLOAD), 0: none
    long double streamer = 0; // across the output (element CS), 0: none

    bool any() const { return R1 != 0 || R2 != 0 || rload != 0 || streamer != 0; }
};

struct NetlistOptions
{
    // Adds an ngspice .control block that runs the analysis and writes the four waveforms as
    // a table of time, v(in), i(l1), v(out) and i(l2) to waveformFile (relative to the
    // simulator's folder; characters outside letters, digits, '.', '-' and '_' become '_').
    bool controlBlock = false;
    std::string waveformFile = "tav4-waveforms.txt";
};

// The network of design `kind` with the element values of `state` (in exponent notation with
// the digits that read back as the nearest double, no scale letters), the initial state of the
// mode as the plot starts it (the initial value typed times plotSign) as element initial
// conditions, and a transient analysis over one period of w0 from those
// conditions (uic). Node "in" carries v1, node "out" v2; i(L1) is i1 and i(L2) is i2 as the plot
// shows them. Throws ExportRefused for a transformer coupling outside 0 < k12 < 1 or an element
// value that is not a finite double, and FloatFault when the period cannot be computed.
// With `losses`: resistances in series with the coils (each coil ending in its own node "l1",
// "l2"), the load and the streamers across the output.
std::string spiceNetlist(const DesignState &state, DesignKind kind,
                         const NetlistOptions &options = {}, const NetlistLosses &losses = {});

// A name for the table of the .control block next to a netlist at `netlistPath`: the
// netlist's file name with its suffix replaced by "-waveforms.txt", every character outside
// letters, digits, '.', '-' and '_' made '_', so that the simulator reads it as one word.
std::string waveformFileFor(const std::string &netlistPath);
