// SPDX-License-Identifier: GPL-3.0-or-later
// The exports of a designed network of any kind, with its losses: the SPICE netlist and the
// waveform table.
#pragma once

#include "designednetwork.h"
#include "lossynetwork.h"

#include <string>
#include <vector>

// The waveforms at intervals + 1 equally spaced times over one period of w0: the time, then
// the node voltages and coil currents (v1, i1, v2, i2 of a 4th-order design, with the plot's
// signs; v1 .. vn and i(L1) .. of a higher-order one). With losses given, the lossy
// response; without (or with every loss 0) the design's closed forms, digit for digit.
struct NetworkTable
{
    std::vector<std::string> captions; // "t (s)", "v1 (V)", ...
    std::vector<std::vector<Extended>> columns; // in the order of the captions
};
NetworkTable networkTable(const DesignedNetwork &network, const NetworkLossInputs &losses,
                          int intervals);

// The same as a CSV table (the design's own export).
std::string networkCsv(const DesignedNetwork &network, const NetworkLossInputs &losses,
                       int intervals);

// The network as a SPICE netlist with its losses (none given: the lossless network); with a
// table file not empty, an ngspice .control block that writes the waveforms to it. Throws
// ExportRefused for a network that cannot be written.
std::string networkNetlist(const DesignedNetwork &network, const NetworkLossInputs &losses,
                           const std::string &tableFile = {});
