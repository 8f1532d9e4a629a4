// SPDX-License-Identifier: GPL-3.0-or-later
// StressError: input that the stress analysis or the bank planner refuses.
#pragma once

#include "faults.h"

#include <cmath>
#include <string>

// Carries the message shown to the user as it is; nothing was computed.
class StressError : public Fault
{
public:
    explicit StressError(const std::string &message)
        : Fault(message)
    {
    }
};

// A rating, rate or instant that the analyses accept: above 0 and finite.
inline bool positiveFinite(long double x)
{
    return x > 0 && std::isfinite(x);
}
