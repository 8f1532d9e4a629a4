// SPDX-License-Identifier: GPL-3.0-or-later
// PartsError: input that a real-parts analysis refuses (a tolerance, a series, a value).
#pragma once

#include "faults.h"

#include <string>

// Carries the message shown to the user as it is; the analysis changes nothing before it.
class PartsError : public Fault
{
public:
    explicit PartsError(const std::string &message)
        : Fault(message)
    {
    }
};
