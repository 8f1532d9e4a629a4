// SPDX-License-Identifier: GPL-3.0-or-later
// Standard values for the computed elements: their E-series neighbours, the best combination
// of them and the retuned L1.
#pragma once

#include "efficiency.h"
#include "eseries.h"

#include <vector>

struct StandardValueRow
{
    Element element;
    double design; // F or H, as computed
    double lower; // the series neighbours, lower <= design <= upper
    double upper;
    double chosen; // the neighbour in the best combination
};

struct StandardValues
{
    ESeries series = ESeries::E24;
    std::vector<StandardValueRow> rows; // computedElements, in that order
    TransferEfficiency best; // with every computed element at its chosen neighbour
    size_t combinations = 0;
    // L1 tuned (by its tap) to the best efficiency with the chosen standard capacitors.
    double retunedL1 = 0; // H
    TransferEfficiency retuned;
};

// Every combination of the neighbours of the computed elements (the fixed inputs and k12
// stay as designed); then L1 alone over 0.5 to 2 times its chosen value for the maximum.
StandardValues standardValues(const RealNetwork &network, ESeries series);

// The L1 (H) within [lowest, highest] with the best efficiency for the other elements of
// `network`, to a relative 1e-9.
double bestL1(const RealNetwork &network, double lowest, double highest);
