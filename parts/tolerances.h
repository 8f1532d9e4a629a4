// SPDX-License-Identifier: GPL-3.0-or-later
// Tolerances of the parts: one relative tolerance per element, and their check.
#pragma once

#include "realnetwork.h"

#include <array>

// Relative tolerances by Element (0.05 is +-5 %); the defaults of the analyses.
struct Tolerances
{
    std::array<double, allElements.size()> values { 0.05, 0.05, 0.05, 0.05, 0.05,
                                                    0.02, 0.05, 0.05, 0.05 };

    double of(Element element) const { return values[size_t(element)]; }
    double &of(Element element) { return values[size_t(element)]; }
};

inline constexpr double largestTolerance = 0.5; // +-50 %: beyond it no part is "that value"

// Throws PartsError unless each tolerance of the network's elements lies in 0 to 50 % and
// k12 stays below a coupling of 1 at its tolerance.
void checkTolerances(const RealNetwork &network, const Tolerances &tolerances);

// The network with `element` times (1 + change).
RealNetwork withChange(const RealNetwork &network, Element element, double change);
