// SPDX-License-Identifier: GPL-3.0-or-later
// A design of any network run to completion: the state and log of a 4th-order design, or the
// higher-order design, from the one description of a design.
#pragma once

#include "designdescription.h"
#include "designstate.h"
#include "higherorder.h"

#include <optional>
#include <string>
#include <vector>

struct DesignedNetwork
{
    DesignDescription description;
    DesignState state; // a 4th-order design's, from all zeros as at the window's start
    std::vector<std::string> report; // its log lines (Latin-1), without a refusal line
    std::optional<HigherOrderDesign> higherOrder; // a higher-order network's design

    NetworkKind kind() const { return description.network; }
    bool energyInL1() const { return description.mode() == TransferMode::EnergyInL1; }
    // The energy transfer time of the lossless design (s) and the start of the mode: v1 on
    // C1 (V) or i1 in L1 (A).
    long double transferTime() const;
    long double initial() const;
};

// Runs the design of `description` and writes no value file: a 4th-order design as its
// button does (its texts read as the window reads them), a higher-order one from its texts
// read the same way. Throws DesignRefusal for inputs that give no design (the refusal line,
// or the rule the multipliers break), Fault for a floating-point fault (with the text of the
// fault box).
DesignedNetwork designNetwork(const DesignDescription &description);
// The same for an analysis of the design (the losses, the stress, the real parts): a 4th-order
// design whose multipliers the analyses do not take is refused too (DesignRefusal with
// analysedModeRefusal's text); a higher-order network's rule bounds its own.
DesignedNetwork designNetworkForAnalysis(const DesignDescription &description);
