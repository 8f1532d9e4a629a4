// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer efficiency of a RealNetwork with losses, from the lossy response.
#pragma once

#include "efficiencygrid.h"
#include "lossynetwork.h"
#include "realnetwork.h"

// The losses that `inputs` give the network as designed: a quality factor turned into a
// resistance with the designed L and C (the resistance then stays as the parts vary).
// Throws LossInputError for bad inputs.
RealLosses realLosses(const RealNetwork &network, const LossInputs &inputs);
// The same for any network, a higher-order one's coils each with its own capacitance.
RealLosses realLosses(const RealNetwork &network, const NetworkLossInputs &inputs);

// The network as the lossy analysis takes it.
LossyNetwork lossyNetworkOf(const RealNetwork &network);

// The largest output share within 0.5 to 1.5 times the transfer time, and its time, of the
// network with its losses (in double precision, to a relative 1e-12 or better). Throws
// PartsError for values that are not physical.
TransferEfficiency lossyTransferEfficiency(const RealNetwork &network);
