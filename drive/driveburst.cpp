// SPDX-License-Identifier: GPL-3.0-or-later
// The burst half cycle by half cycle: the piece of each bridge voltage from the state the
// last one left, its end at the start frequency or at the first zero of i1 (less the lead),
// its peaks, and the end of the burst.
#include "driveburst.h"

#include "driveerror.h"
#include "engineering.h"
#include "extended.h"
#include "wavesearch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

std::string seconds(long double t)
{
    return EngineeringStr(double(t), "s", 4);
}

// The length of a half cycle switched at the current's zero (s), less the lead.
long double closedLoopLength(const ModalWave &i1, int sign, long double period, long double lead,
                             size_t n)
{
    const std::optional<SignCrossing> zero = firstCrossing(i1, sign, zeroSearchPeriods * period);
    if (!zero)
        throw DriveError("The primary current does not reverse in half cycle " + std::to_string(n)
                         + ", so the bridge cannot switch: the losses damp it, or a ramp of the "
                           "bus holds it on one side");
    const long double length = zero->at - lead;
    if (lead > 0 && !(length > zero->from))
        throw DriveError("The lead of " + seconds(lead) + " is longer than half cycle "
                         + std::to_string(n) + ", in which the current flows for "
                         + seconds(zero->at - zero->from));
    return length;
}

DrivePeak peakOf(const ModalWave &f, long double start, long double length, size_t *turns)
{
    const ModalPeak peak = largestMagnitude(f, length);
    if (turns)
        *turns = peak.turns;
    return { peak.value, start + peak.tau };
}

void takePeak(DrivePeak &largest, const DrivePeak &peak)
{
    if (peak.value > largest.value)
        largest = peak;
}

} // namespace

BurstBuilder::BurstBuilder(const DriveSystem &system, const DriveSettings &settings)
    : m_system(system)
    , m_settings(settings)
    , m_sign(settings.firstSign)
{
    DriveSettings unended = settings;
    if (!unended.halfCycles && !unended.onTime)
        unended.halfCycles = 1; // the ends are the caller's
    checkDriveSettings(unended);
    long double fastest = 0; // Hz
    for (const std::complex<long double> &pole : system.poles())
        fastest = std::max(fastest, pole.imag() / constants::twoPi);
    if (fastest > 0 && !(settings.lead < 1 / (2 * fastest)))
        throw DriveError("The lead of " + seconds(settings.lead)
                         + " is not shorter than a half cycle of the faster pole ("
                         + seconds(1 / (2 * fastest)) + ")");
}

const DriveHalfCycle &BurstBuilder::step()
{
    const DriveSettings &s = m_settings;
    DriveBurst &burst = m_burst;
    const size_t n = burst.halfCycles.size() + 1;
    if (n > largestDriveHalfCycles)
        throw DriveError("The burst would hold more than 100000 half cycles before it ends");
    const long double t = m_time;
    DrivePiece piece
        = m_system.driven(t, m_state, m_sign * bridgeAmplitude(s, t), m_sign * bridgeSlope(s));
    const ModalWave i1(piece.row(I1));
    DriveHalfCycle half;
    half.start = t;
    half.sign = m_sign;
    half.openLoop = s.start && n <= s.start->halfCycles;
    long double length = half.openLoop
        ? 1 / (2 * s.start->frequency)
        : closedLoopLength(i1, m_sign, m_system.slowestPeriod(), s.lead, n);
    if (half.openLoop && n == s.start->halfCycles && m_sign * i1.at(length)[0] > 0) {
        // The current's feedback takes over while the current still flows with the bridge:
        // the bridge holds until it reverses (less the lead).
        const std::optional<SignCrossing> zero = firstCrossing(
            i1, m_sign, length + zeroSearchPeriods * m_system.slowestPeriod(), length);
        if (!zero)
            throw DriveError("The primary current does not reverse after the open-loop start: "
                             "the losses damp it before the bridge can switch");
        length = std::max(length, zero->at - s.lead);
    }
    piece.end = t + length;
    half.end = piece.end;
    half.i1Peak = peakOf(i1, t, length, &half.turns);
    half.v2Peak = peakOf(ModalWave(piece.row(V2)), t, length, nullptr);
    m_state = piece.atTau(length);
    if (!half.openLoop && s.lead == 0)
        m_state[I1] = 0; // the switching is the current's zero; what is left is rounding
    half.state = m_state;
    burst.busEnergy += m_system.sourceEnergy(piece, 0, length);
    burst.dissipated += m_system.dissipated(piece, 0, length);
    half.busEnergy = burst.busEnergy;
    const long double stored = m_system.energy(m_state);
    half.share = stored > 0 ? m_system.secondaryEnergy(m_state) / stored : 0;
    takePeak(burst.i1Peak, half.i1Peak);
    takePeak(burst.v2Peak, half.v2Peak);
    if (!half.openLoop) {
        // The mean over the half cycles switched at the current's zeros.
        ++m_closedLoop;
        m_closedLoopTime += length;
        burst.switchingFrequency = m_closedLoop / (2 * m_closedLoopTime);
        if (s.lead > 0)
            burst.turnOff = std::max(burst.turnOff.value_or(0), std::abs(m_state[I1]));
    }
    burst.endsAtZero = !half.openLoop && s.lead == 0;
    burst.pieces.push_back(std::move(piece));
    burst.halfCycles.push_back(half);
    m_time = half.end;
    m_sign = -m_sign;
    return burst.halfCycles.back();
}

std::optional<BurstEnd> BurstBuilder::ended() const
{
    const DriveSettings &s = m_settings;
    if (m_burst.halfCycles.empty())
        return std::nullopt;
    const DriveHalfCycle &last = m_burst.halfCycles.back();
    if (s.overCurrent && last.i1Peak.value > *s.overCurrent)
        return BurstEnd::OverCurrent;
    if (s.halfCycles && m_burst.halfCycles.size() == *s.halfCycles)
        return BurstEnd::HalfCycles;
    if (s.onTime && last.end >= *s.onTime)
        return BurstEnd::OnTime;
    return std::nullopt;
}

DriveBurst runBurst(const DriveSystem &system, const DriveSettings &settings)
{
    checkDriveSettings(settings);
    BurstBuilder builder(system, settings);
    for (;;) {
        builder.step();
        if (const std::optional<BurstEnd> end = builder.ended()) {
            builder.burst().endedBy = *end;
            return std::move(builder.burst());
        }
    }
}
