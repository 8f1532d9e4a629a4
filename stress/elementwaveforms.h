// SPDX-License-Identifier: GPL-3.0-or-later
// The voltage across and the current through each element of a designed network over one
// bang, in closed form.
#pragma once

#include "designs.h"
#include "designstate.h"
#include "exponentialsum.h"
#include "realnetwork.h"

#include <vector>

// One element: its value (F or H), its voltage (V) and current (A) from the start of the
// bang. Capacitor currents are C dv/dt; coil voltages are the node voltages across them.
struct ElementWaveform
{
    Element element;
    long double value = 0;
    ExponentialSum voltage;
    ExponentialSum current;
};

// The node voltages and coil currents of the network (v1, i1 in L1, v2, i2 in L2), as the
// closed forms of the design give them, from the start of the transfer.
struct NodeWaveforms
{
    ExponentialSum v1, i1, v2, i2;
};

// The closed forms of the completed design in `state`, scaled to its initial v1 (energy in
// C1) or i1 (energy in L1).
NodeWaveforms designedNodeWaveforms(const DesignState &state);

// The elements the design has, in the order C1, L1, L2, C2, C3 (C3 only when the design has
// one), with the element values of `state`.
std::vector<ElementWaveform> elementWaveforms(DesignKind kind, const DesignState &state,
                                              const NodeWaveforms &nodes);
