// SPDX-License-Identifier: GPL-3.0-or-later
// The banks of a design: one for C1, and for C2 and C3 in the capacitive transformers, and
// what the banks' capacitances cost in transfer efficiency.
#pragma once

#include "capacitorbank.h"
#include "designs.h"
#include "designstate.h"

#include <vector>

struct BankPlan
{
    std::vector<CapacitorBank> banks;
    double designedEfficiency = 0; // of the designed values (1 up to rounding)
    double efficiency = 0; // with every bank's capacitance in place of the designed one
    double efficiencyTime = 0; // s from the start of the bang
};

// The capacitors that are built as banks: C1, and C2 and C3 (when not 0) in the capacitive
// transformers.
std::vector<Element> bankElements(DesignKind kind, const DesignState &state);

// The same of any network: C1, the capacitive transformers' C2 and C3 (when not 0), and the
// ladders' capacitors between C1 and the output.
std::vector<Element> bankElements(const RealNetwork &network);

// Plans every bank of `network` (its values as designed) from its stress; a dissipation
// factor is taken at the angular frequency w (rad/s), the lower natural frequency. Throws
// StressError.
BankPlan planBanks(const RealNetwork &network, long double w, const StressResult &stress,
                   const CapacitorRating &rating, const BankRequirements &requirements);

// Plans every bank from the stress (with its repetition rate) of the completed design in
// `state`. A dissipation factor is taken at the lower natural frequency. Throws StressError.
BankPlan planBanks(DesignKind kind, const DesignState &state, const StressResult &stress,
                   const CapacitorRating &rating, const BankRequirements &requirements);
