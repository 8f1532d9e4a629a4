// SPDX-License-Identifier: GPL-3.0-or-later
// A driven burst as a SPICE netlist that runs in ngspice: the network with its losses and a
// behavioural bridge, simulated from rest to the end of the burst.
#pragma once

#include "driveanalysis.h"

#include <string>

struct DriveNetlistOptions
{
    // Adds an ngspice .control block that runs the analysis and writes a table of time,
    // v(in), i(vs), v(out) and i(l2) to waveformFile (relative to the simulator's folder;
    // characters outside letters, digits, '.', '-' and '_' become '_').
    bool controlBlock = false;
    std::string waveformFile = "tav4-drive.txt";
};

// Node "in" carries v1 (C1 to ground), node "out" v2 (C2 to ground); the sense source VS
// carries i1 from the bridge's node "br" into L1, i(L2) is i2. The bridge BBR follows the sign
// of i1 (from + at rest), switching at its zeros: after an open-loop start, a square wave at
// the start frequency before; with a ramp, its amplitude rises with time. With a lead, which a
// simulator cannot see ahead, it switches at the instants the burst was computed with (a
// PWL sign). The transient runs from rest to the end of the burst, and .measure lines print
// the peaks of |i1| and |v2| and the end state, so that "ngspice -b" prints them. Throws
// ExportRefused for a value that is not a finite double.
std::string driveNetlist(const DriveAnalysis &analysis, const DriveNetlistOptions &options = {});
