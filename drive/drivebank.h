// SPDX-License-Identifier: GPL-3.0-or-later
// The capacitor bank that C1 is built of for a driven burst, and the burst with the bank's
// capacitance in place of the designed one.
#pragma once

#include "capacitorbank.h"
#include "driveanalysis.h"

struct DriveBank
{
    CapacitorBank bank;
    // The burst as asked again (the tap and on-time as used, nothing solved anew) with the
    // bank's C1.
    DrivePeak i1Peak, v2Peak;
    long double endTime = 0; // s
    long double secondaryEnergy = 0; // J at the end of the burst
    size_t halfCycles = 0;
};

// Plans C1's bank from the stress of the burst and its ring-down, which needs its rms current
// (bursts per second). A dissipation factor is taken at the lower pole. Throws StressError
// when no bank meets the ratings, DriveError without a repetition rate.
DriveBank planDriveBank(const DriveAnalysis &analysis, const CapacitorRating &rating,
                        const BankRequirements &requirements);
