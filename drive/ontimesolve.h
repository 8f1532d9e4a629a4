// SPDX-License-Identifier: GPL-3.0-or-later
// The on-time for a target peak of the primary current: the instant, and the half cycle, at
// which |i1| first reaches it.
#pragma once

#include "drivesettings.h"
#include "drivesystem.h"

#include <optional>
#include <string>

struct OnTimeSolution
{
    bool reached = false;
    long double time = 0; // s: |i1| first reaches the target
    size_t halfCycles = 0; // the half cycle in which it does: the burst's N
    long double levelledAt = 0; // A: the largest |i1| when it is not reached
    std::string reason; // why it is not reached, one sentence
};

// Half cycles without a new largest |i1| after which the current is taken as levelled off.
inline constexpr size_t levelledHalfCycles = 1000;

// The burst of the settings (their end ignored; a ramp refused, since it runs over the
// on-time) half cycle by half cycle until |i1| reaches the target (A). Not reached when the
// current levels off (the losses take what the bridge gives) or after largestDriveHalfCycles.
// Throws DriveError for a target that is not positive and finite, and as runBurst does.
OnTimeSolution solveOnTime(const DriveSystem &system, const DriveSettings &settings,
                           long double target);
