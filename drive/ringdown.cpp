// SPDX-License-Identifier: GPL-3.0-or-later
// The ring-down piece by piece: a clamped piece ends where i1 returns to zero, an open one
// where the terminal voltage v1 + M i2' reaches the bus.
#include "ringdown.h"

#include "driveerror.h"
#include "wavesearch.h"

#include <algorithm>
#include <cmath>

namespace {

// How the primary goes on from a state with no current in it: the diodes conduct when the
// open primary's terminal voltage lies beyond the clamp (e = clamp when it lies above it, so
// that i1 flows back into the bus's positive side), or the primary stays open.
enum class Next { Open, ClampPositive, ClampNegative };

Next fromRest(const DriveSystem &system, const DriveState &x, long double clamp)
{
    const long double u = system.openTerminalVoltage(x);
    if (u > clamp)
        return Next::ClampPositive;
    if (u < -clamp)
        return Next::ClampNegative;
    return Next::Open;
}

} // namespace

RingDown ringDown(const DriveSystem &system, const DriveBurst &burst, long double clamp,
                  long double duration)
{
    RingDown r;
    r.start = burst.endTime();
    r.end = r.start + duration;
    r.clamp = clamp;
    DriveState x = burst.end();
    long double t = r.start;
    // With current still flowing (a lead, an open-loop end) the diodes take it at once.
    Next next = Next::Open;
    if (!burst.endsAtZero && x[I1] != 0)
        next = x[I1] > 0 ? Next::ClampNegative : Next::ClampPositive;
    else
        next = fromRest(system, x, clamp);
    while (t < r.end) {
        if (r.pieces.size() >= largestRingDownPieces)
            throw DriveError("The ring-down switches its diodes more than 200000 times: give a "
                             "shorter ring-down");
        const long double span = r.end - t;
        DrivePiece piece;
        long double length = span;
        if (next == Next::Open) {
            x[I1] = 0;
            piece = system.open(t, x);
            const ExponentialSum u = system.terminalVoltage(piece);
            const ExponentialSum above = u - constantSum(clamp), below = u + constantSum(clamp);
            const auto up = firstCrossing(ModalWave(above), -1, span);
            const auto down = firstCrossing(ModalWave(below), 1, span);
            next = Next::Open;
            if (up && (!down || up->at <= down->at)) {
                length = up->at;
                next = Next::ClampPositive;
            } else if (down) {
                length = down->at;
                next = Next::ClampNegative;
            }
        } else {
            const long double e = next == Next::ClampPositive ? clamp : -clamp;
            piece = system.driven(t, x, e, 0, PieceKind::Clamped);
            // The current flows against e, back into the bus.
            const auto zero = firstCrossing(ModalWave(piece.row(I1)), e > 0 ? -1 : 1, span);
            if (zero)
                length = zero->at;
            r.returned -= system.sourceEnergy(piece, 0, length);
        }
        piece.end = t + length;
        r.dissipated += system.dissipated(piece, 0, length);
        const ModalPeak v2 = largestMagnitude(ModalWave(piece.row(V2)), length);
        if (v2.value > r.v2Peak.value)
            r.v2Peak = { v2.value, t + v2.tau };
        x = piece.atTau(length);
        if (piece.kind == PieceKind::Clamped && length < span) {
            x[I1] = 0;
            next = fromRest(system, x, clamp);
        }
        t = piece.end;
        r.pieces.push_back(std::move(piece));
        if (length >= span)
            break;
    }
    r.state = x;
    r.secondaryEnergy = system.secondaryEnergy(x);
    return r;
}
