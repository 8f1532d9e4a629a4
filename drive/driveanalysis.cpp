// SPDX-License-Identifier: GPL-3.0-or-later
// analyzeDrive: the solves, the burst, its ring-down, the breakout and the stress in order.
#include "driveanalysis.h"

#include "driveerror.h"
#include "limittext.h"
#include "lossyresponse.h"
#include "wavesearch.h"

#include <algorithm>
#include <cmath>

namespace {

// The first tau in (0, length] at which |v2| reaches `voltage` in the piece.
std::optional<long double> reachIn(const DrivePiece &piece, long double voltage)
{
    const ExponentialSum v2 = piece.row(V2);
    std::optional<long double> first;
    const auto consider = [&](const std::optional<SignCrossing> &c) {
        if (c && (!first || c->at < *first))
            first = c->at;
    };
    // A piece that starts at or beyond the voltage counts as reached at tau 0. Past this test v2
    // lies strictly between -voltage and +voltage, which fixes the starting signs the two searches
    // rely on.
    if (std::abs(piece.atTau(0)[V2]) >= voltage)
        return 0.0L;
    // The sign passed is the one the wave has before its zero. With a voltage of 100 and v2
    // starting at 20, v2 - 100 starts at -80 and v2 + 100 at 120, so one search finds the rise to
    // +100, the other the fall to -100, and the earlier wins.
    consider(firstCrossing(ModalWave(v2 - constantSum(voltage)), -1, piece.length()));
    consider(firstCrossing(ModalWave(v2 + constantSum(voltage)), 1, piece.length()));
    return first;
}

} // namespace

std::optional<DriveBreakout> firstBreakout(const DriveSystem &system, const DriveBurst &burst,
                                           const RingDown *ringdown, long double voltage)
{
    const auto at = [&](const DrivePiece &piece, long double tau, size_t halfCycle) {
        const DriveState x = piece.atTau(tau);
        return DriveBreakout { piece.start + tau, x[V2], halfCycle, system.secondaryEnergy(x),
                               system.outputCapacitance() * x[V2] * x[V2] / 2 };
    };
    for (size_t j = 0; j < burst.pieces.size(); ++j) {
        // The peak already stored for the half cycle spares the search in pieces that stay below
        // the voltage; pieces and halfCycles share their index.
        if (burst.halfCycles[j].v2Peak.value < voltage)
            continue;
        if (const std::optional<long double> tau = reachIn(burst.pieces[j], voltage))
            return at(burst.pieces[j], *tau, j + 1);
    }
    // Searched only after the whole burst, so the first hit is also the earliest in time. Half
    // cycle 0 marks it as outside the burst.
    if (ringdown && ringdown->v2Peak.value >= voltage)
        for (const DrivePiece &piece : ringdown->pieces)
            if (const std::optional<long double> tau = reachIn(piece, voltage))
                return at(piece, *tau, 0);
    return std::nullopt;
}

DriveAnalysis analyzeDrive(const DriveRequest &request)
{
    DriveAnalysis a;
    a.request = request;
    // The solves write their results into this copy, so the later steps and the caller see the
    // values actually used.
    DriveRequest &r = a.request;
    if (r.solveL1 && r.solveOnTime)
        throw DriveError("Solve for the tap or for the on-time, one of them");
    const TapNetwork tapNetwork { r.C1, r.L2, r.C2, r.k12, r.losses };
    if (r.solveL1) {
        const long double start = r.L1 > 0 ? r.L1 : tunedL1(tapNetwork);
        a.tap = solveTap(tapNetwork, r.settings, start);
        r.L1 = a.tap->L1;
    }
    // Built only after the tap solve, because the network and its poles depend on the final L1.
    a.network = driveNetwork(r.C1, r.L1, r.L2, r.C2, r.k12, r.losses);
    const DriveSystem system(a.network);
    // Complex poles come in conjugate pairs; taking the positive imaginary part gives one mode per
    // oscillation, and a real pole gives none.
    for (const std::complex<long double> &pole : system.poles())
        if (pole.imag() > 0)
            a.modes.push_back({ modeFrequency(pole), modeQuality(pole) });
    if (r.solveOnTime) {
        if (r.settings.halfCycles || r.settings.onTime)
            throw DriveError("The on-time solve finds the burst's length: give neither a number "
                             "of half cycles nor an on-time");
        a.onTime = solveOnTime(system, r.settings, *r.solveOnTime);
        if (!a.onTime->reached)
            throw DriveUnmet(a.onTime->reason);
        // As an ordinary on-time, the solved value makes runBurst stop at the first switching at
        // or after it.
        r.settings.onTime = a.onTime->time;
    }
    // The limit scales with the network: a slower pole at 15 kHz allows 100000 / 15000, about 6.7
    // s.
    if (r.settings.ringdown > longestRingDownPeriods * system.slowestPeriod())
        throw DriveError("The ring-down is longer than a hundred thousand periods of the slower "
                         "pole: at most "
                         + shownAtMost(longestRingDownPeriods * system.slowestPeriod()) + " s");
    a.burst = runBurst(system, r.settings);
    if (r.settings.ringdown > 0)
        a.ringdown = ringDown(system, a.burst, clampVoltage(r.settings, a.burst.endTime()),
                              r.settings.ringdown);
    // Null without a ring-down, which limits the breakout search and the stress to the burst.
    const RingDown *ringdown = a.ringdown ? &*a.ringdown : nullptr;
    if (r.settings.breakout)
        a.breakout = firstBreakout(system, a.burst, ringdown, *r.settings.breakout);
    a.stress = driveStress(system, a.burst, ringdown, r.settings.bps);
    return a;
}
