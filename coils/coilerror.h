// SPDX-License-Identifier: GPL-3.0-or-later
// CoilError: a coil geometry that cannot be built or computed; the message names the input.
#pragma once

#include "faults.h"

#include <string>

// The message is shown as it is ("--pitch: the pitch 1 mm is smaller than the wire 1.5 mm");
// nothing is computed from a refused geometry.
class CoilError : public Fault
{
public:
    explicit CoilError(const std::string &message)
        : Fault(message)
    {
    }
};
