// SPDX-License-Identifier: GPL-3.0-or-later
// What each element of the driven network withstands over a burst and its ring-down, and at
// a repetition rate: the figures a capacitor bank and the bridge must take.
#pragma once

#include "driveburst.h"
#include "elementstress.h"
#include "ringdown.h"

#include <optional>
#include <vector>

struct DriveStress
{
    long double duration = 0; // s: the burst and the ring-down
    long double drawn = 0; // J per burst from the bus, less what the ring-down returns
    std::optional<long double> bps; // bursts per second
    std::optional<long double> power; // W drawn from the bus at that rate
    std::optional<long double> loadDissipated; // J per burst in the load
    // C1, L1, L2, C2 in that order. C1's voltage is v1; L1's the bridge's terminal voltage
    // less v1; L2's and C2's v2; C2's current C2 dv2/dt (the streamers take the rest).
    std::vector<ElementStress> elements;
};

// The stress over the pieces of the burst and of the ring-down (when given). Throws
// DriveError for a repetition rate whose period is shorter than the burst and its ring-down.
DriveStress driveStress(const DriveSystem &system, const DriveBurst &burst,
                        const RingDown *ringdown, std::optional<long double> bps);

const ElementStress &stressOf(const DriveStress &stress, Element element);
