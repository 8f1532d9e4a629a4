// SPDX-License-Identifier: GPL-3.0-or-later
// The driven burst the tests take unless they say otherwise.
#pragma once

#include "driveanalysis.h"

#include <cstddef>

// The coil of 100 uH tuned with 1 uF to the secondary of 50 mH and 2 nF, k12 0.2, driven by a
// full bridge on 100 V for `halfCycles` half cycles (0: no length given).
inline DriveRequest exampleDrive(size_t halfCycles = 10)
{
    DriveRequest r;
    r.C1 = 1e-6L;
    r.L1 = 100e-6L;
    r.L2 = 50e-3L;
    r.C2 = 2e-9L;
    r.k12 = 0.2L;
    r.settings.bus = 100;
    if (halfCycles > 0)
        r.settings.halfCycles = halfCycles;
    return r;
}
