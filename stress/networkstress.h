// SPDX-License-Identifier: GPL-3.0-or-later
// The element stress of a designed network of any kind, with or without losses, and its
// capacitor banks.
#pragma once

#include "bankplan.h"
#include "designednetwork.h"
#include "elementstress.h"
#include "higherorderlosses.h"
#include "lossynetwork.h"

// The elements of a higher-order network (C1, L1, then each further node's coil and
// capacitor) with their voltages and currents from the modes of `response`: a coil's voltage
// is that between its nodes, a capacitor's current C dv/dt.
std::vector<ElementWaveform> higherOrderElementWaveforms(const HigherOrderLossyResponse &response);

// The stress of every element of the network with the losses of `inputs` (none: the design's
// own closed forms). Each coil carries its series resistance and the energy it dissipates per
// bang, and a load the energy it takes per bang. Throws LossInputError for bad losses,
// LossError for a network that is not physical and StressError for bad settings.
StressResult networkStress(const DesignedNetwork &network, const NetworkLossInputs &inputs,
                           const StressSettings &settings);

// The banks of the network (see bankElements) for its stress; the efficiencies with the
// losses of `inputs` (none: lossless).
BankPlan planNetworkBanks(const DesignedNetwork &network, const StressResult &stress,
                          const CapacitorRating &rating, const BankRequirements &requirements,
                          const NetworkLossInputs &inputs = {});
