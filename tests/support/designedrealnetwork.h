// SPDX-License-Identifier: GPL-3.0-or-later
// The network of a design run with the main window's defaults and the given mode, pair and
// share a, for the tests of the real-parts analyses (no value file is written). A refused pair
// throws std::invalid_argument.
#pragma once

#include "designs.h"
#include "realnetwork.h"

#include <stdexcept>
#include <string>

// The design state of that run.
inline DesignState designedState(DesignKind kind, bool energyInL1, int k, int l,
                                 const std::string &a = "0.5")
{
    InputTexts texts;
    texts.k = std::to_string(k);
    texts.l = std::to_string(l);
    texts.a = a;
    texts.transferMode = energyInL1 ? TransferMode::EnergyInL1 : TransferMode::EnergyInC1;
    DesignState state;
    if (!designProcedure(kind)(state, texts, discardLines, ValueFileDestination { false, {} }))
        throw std::invalid_argument("the design refused the multipliers");
    return state;
}

inline RealNetwork designedNetwork(DesignKind kind, bool energyInL1, int k, int l,
                                   const std::string &a = "0.5")
{
    return networkFromDesign(kind, designedState(kind, energyInL1, k, l, a));
}
