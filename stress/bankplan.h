// SPDX-License-Identifier: GPL-3.0-or-later
// The banks of a design: one for C1, and for C2 and C3 in the capacitive transformers, and
// what the banks' capacitances cost in transfer efficiency.
#pragma once

#include "capacitorbank.h"
#include "designs.h"
#include "designstate.h"
#include "lossynetwork.h"

#include <vector>

struct BankPlan
{
    std::vector<CapacitorBank> banks;
    // The transfer efficiencies with the losses of the design (lossless without).
    double designedEfficiency = 0; // of the designed values (1 up to rounding when lossless)
    double efficiency = 0; // with every bank's capacitance in place of the designed one
    double efficiencyTime = 0; // s from the start of the bang
    bool lossy = false; // the efficiencies are those with losses
};

// The capacitors that are built as banks: C1, and C2 and C3 (when not 0) in the capacitive
// transformers.
std::vector<Element> bankElements(DesignKind kind, const DesignState &state);

// The same of any network: C1, the capacitive transformers' C2 and C3 (when not 0), and the
// ladders' capacitors between C1 and the output.
std::vector<Element> bankElements(const RealNetwork &network);

// Plans every bank of `network` (its values as designed, with its losses if it has any) from
// its stress; a dissipation factor is taken at the angular frequency w (rad/s), the lower
// natural frequency. Throws StressError.
BankPlan planBanks(const RealNetwork &network, long double w, const StressResult &stress,
                   const CapacitorRating &rating, const BankRequirements &requirements);

// Plans every bank from the stress (with its repetition rate) of the completed design in
// `state`. A dissipation factor is taken at the lower natural frequency. The efficiencies are
// taken with `losses` (the coils' resistances from their Q with the designed values, as the
// stress takes them). Throws StressError, and LossInputError for refused losses.
BankPlan planBanks(DesignKind kind, const DesignState &state, const StressResult &stress,
                   const CapacitorRating &rating, const BankRequirements &requirements,
                   const LossInputs &losses = {});
