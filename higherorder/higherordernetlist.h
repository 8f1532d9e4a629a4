// SPDX-License-Identifier: GPL-3.0-or-later
// The exports of a higher-order design: the SPICE netlist and the waveform table (CSV).
#pragma once

#include "higherorder.h"
#include "higherorderwaves.h"

struct HigherOrderLossyNetwork;

#include <string>

// The network with C1 charged to v1, or the current i1 in L1 (element IC= values), and a transient
// analysis over one period of w0 from those conditions (uic), with the simulator's default
// tolerances. Node nj carries vj; i(L1) runs from n1 to ground, i(Lj) of a ladder from node j-1 to
// node j, the magnifier's i(L2) from n2 to ground and i(L3) from n2 to n3. Values in exponent
// notation with the digits that read back as the nearest double. `waveformFile` not empty: an
// ngspice .control block writes every node voltage and coil current to that file (characters
// outside letters, digits, '.', '-' and '_' become '_'). Throws ExportRefused for a value that is
// not a finite double. `losses` not null: each coil Lj with a resistance ends in a node lj from
// which the element Rj goes on to the coil's other node, RLOAD and CS lie across the output.
std::string higherOrderNetlist(const HigherOrderDesign &design,
                               const std::string &waveformFile = {},
                               const HigherOrderLossyNetwork *losses = nullptr);

// A header "t (s),v1 (V),...,i(L1) (A),..." and intervals + 1 rows over one period of w0, in
// the shortest text that reads back as the nearest double, "." in every locale, CR LF.
std::string higherOrderCsv(const HigherOrderDesign &design, int intervals);
// The same of a table of the design's waves (sampleHigherOrder, sampleLossyHigherOrder).
std::string higherOrderCsv(const HigherOrderDesign &design, const HigherOrderTable &table);
