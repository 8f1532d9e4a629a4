// SPDX-License-Identifier: GPL-3.0-or-later
// The ring-down after a burst: the gates off, the bridge's diodes clamp the primary to the
// bus while current flows in it and leave it open while its terminal voltage lies within
// the bus.
#pragma once

#include "driveburst.h"

#include <vector>

struct RingDown
{
    std::vector<DrivePiece> pieces; // Clamped and Open, in time order
    long double start = 0, end = 0; // s
    long double clamp = 0; // V: the diodes clamp the primary to +-clamp
    long double returned = 0; // J given back to the bus through the diodes
    long double dissipated = 0; // J taken by R1, R2 and the load
    DriveState state {}; // at the end
    long double secondaryEnergy = 0; // J in L2 and C2 at the end
    DrivePeak v2Peak; // |v2| over the ring-down
};

// The most pieces a ring-down may hold.
inline constexpr size_t largestRingDownPieces = 200000;

// The ring-down over `duration` (s) after the burst, the diodes clamping to `clamp` (V).
// Throws DriveError when it would hold more than largestRingDownPieces.
RingDown ringDown(const DriveSystem &system, const DriveBurst &burst, long double clamp,
                  long double duration);
