// SPDX-License-Identifier: GPL-3.0-or-later
// DriveError: a driven burst that cannot be computed as asked, with the reason.
#pragma once

#include "faults.h"

#include <string>

// Carries the message shown to the user as it is, one sentence; nothing was computed.
class DriveError : public Fault
{
public:
    explicit DriveError(const std::string &message)
        : Fault(message)
    {
    }
};
