// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer efficiency of a higher-order RealNetwork, from the modes of its state matrix.
#pragma once

#include "efficiencygrid.h"
#include "higherorderlosses.h"
#include "realnetwork.h"

// The network as the higher-order lossy analysis takes it: the elements and losses of
// `network`, 1 V on C1 (or 1 A in L1) at the start, no closed forms.
HigherOrderLossyNetwork higherOrderNetworkOf(const RealNetwork &network);

// The largest output share within 0.5 to 1.5 times the transfer time, and its time, of the
// network with its losses (to a relative 1e-12 or better). Throws PartsError for values that
// are not physical.
TransferEfficiency higherOrderTransferEfficiency(const RealNetwork &network);
