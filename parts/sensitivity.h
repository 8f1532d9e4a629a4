// SPDX-License-Identifier: GPL-3.0-or-later
// Sensitivity of the transfer efficiency: each element alone by fixed steps, and the worst
// case over the corners of the tolerances.
#pragma once

#include "efficiency.h"
#include "tolerances.h"

#include <array>
#include <optional>
#include <vector>

inline constexpr std::array<double, 8> sensitivitySteps { -0.10, -0.05, -0.02, -0.01,
                                                          0.01,  0.02,  0.05,  0.10 };

struct SensitivityRow
{
    Element element;
    double change; // relative, one of sensitivitySteps
    std::optional<TransferEfficiency> result; // empty: the change makes |k12| reach 1
};

// For each element of the network (elementsOf) each step of sensitivitySteps, in that order.
std::vector<SensitivityRow> sensitivity(const RealNetwork &network);

struct WorstCase
{
    TransferEfficiency worst; // the lowest efficiency over the corners
    std::vector<double> corner; // the relative change of each element of elementsOf there
    double shortestTime = 0; // s, over all corners
    double longestTime = 0; // s
    size_t corners = 0;
};

// Every corner of the tolerances (each element at -tol or +tol; elements with tolerance 0 at
// their value). Throws PartsError for tolerances that checkTolerances refuses.
WorstCase worstCase(const RealNetwork &network, const Tolerances &tolerances);
