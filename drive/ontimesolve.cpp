// SPDX-License-Identifier: GPL-3.0-or-later
// The on-time solve: the burst built until a half cycle's peak reaches the target, and the
// instant found on that half cycle's closed form.
#include "ontimesolve.h"

#include "driveburst.h"
#include "driveerror.h"
#include "wavesearch.h"

#include <cmath>
#include <cstdio>

// Half cycles are built in time order, so the first whose peak reaches the target also holds the
// first instant at which |i1| does.
OnTimeSolution solveOnTime(const DriveSystem &system, const DriveSettings &settings,
                           long double target)
{
    if (!(target > 0 && std::isfinite(target)))
        throw DriveError("The target current must be a finite number of amperes above 0");
    if (settings.qcwStart)
        throw DriveError("The on-time solve cannot take a ramp of the bus: the ramp runs over "
                         "the on-time it would solve");
    // A copy without any end condition or current limit, so that the loop below decides where the
    // burst stops.
    DriveSettings unended = settings;
    unended.halfCycles.reset();
    unended.onTime.reset();
    unended.overCurrent.reset();
    BurstBuilder builder(system, unended);
    OnTimeSolution s;
    size_t sinceLargest = 0;
    long double largest = 0;
    while (builder.burst().halfCycles.size() < largestDriveHalfCycles) {
        const DriveHalfCycle &half = builder.step();
        // The stored peak decides whether to search at all; the crossing is looked for only in the
        // half cycle that has one.
        if (half.i1Peak.value >= target) {
            // Crossing times count from this piece's start, and adding them to half.start relies
            // on the half cycle beginning there.
            const DrivePiece &piece = builder.burst().pieces.back();
            // sign * i1 - target leaves its negative sign where |i1| reaches the target.
            const ExponentialSum excess = piece.row(I1).scaled(half.sign) - constantSum(target);
            const std::optional<SignCrossing> reach
                = firstCrossing(ModalWave(excess), -1, half.end - half.start);
            s.reached = true;
            // A peak that only touches the target may give no sign change; the time of the peak is
            // then the answer.
            s.time = reach ? half.start + reach->at : half.i1Peak.time;
            s.halfCycles = builder.burst().halfCycles.size();
            return s;
        }
        // Only a strictly larger peak resets the count, so a current that repeats the same peak
        // counts as levelled.
        if (half.i1Peak.value > largest) {
            largest = half.i1Peak.value;
            sinceLargest = 0;
        } else if (++sinceLargest >= levelledHalfCycles) {
            break;
        }
    }
    char text[160];
    std::snprintf(text, sizeof text,
                  "The primary current levels off at %.4Lg A, below the target: the losses take "
                  "what the bridge gives",
                  largest);
    s.levelledAt = largest;
    // Tells the two exits of the loop apart by the number of half cycles built; reached, time and
    // halfCycles keep their defaults.
    s.reason = builder.burst().halfCycles.size() >= largestDriveHalfCycles
        ? "The primary current does not reach the target within 100000 half cycles"
        : text;
    return s;
}
