// SPDX-License-Identifier: GPL-3.0-or-later
// DriveSettings: the bridge voltage over the burst and the checks of what is asked.
#include "drivesettings.h"

#include "driveerror.h"
#include "extended.h"

#include <cmath>
#include <string>

namespace {

// NaN fails the first comparison and infinity the second test.
bool positiveFinite(long double x)
{
    return x > 0 && std::isfinite(x);
}

void requirePositive(const char *what, long double x)
{
    if (!positiveFinite(x))
        throw DriveError(std::string(what) + " must be a finite number above 0");
}

} // namespace

// With a full bridge, a ramp from 100 V to a 300 V bus and an on-time of 1 ms, t = 0.5 ms gives
// 100 + 200 * 0.5 = 200 V; a half bridge gives 100 V. Nothing holds t to the on-time: at 1.1 ms
// the result is 320 V.
long double bridgeAmplitude(const DriveSettings &s, long double t)
{
    const long double scale = s.bridge == Bridge::Half ? 0.5L : 1.0L;
    // Also guards the dereference and the division below. checkDriveSettings refuses a ramp
    // without an on-time and an on-time of 0.
    if (!s.qcwStart || !s.onTime)
        return scale * s.bus;
    return scale * (*s.qcwStart + (s.bus - *s.qcwStart) * t / *s.onTime);
}

// The derivative of bridgeAmplitude, constant over the ramp: 200 V in 1 ms is 2e5 V/s for a full
// bridge. The two must change together.
long double bridgeSlope(const DriveSettings &s)
{
    if (!s.qcwStart || !s.onTime)
        return 0;
    return (s.bridge == Bridge::Half ? 0.5L : 1.0L) * (s.bus - *s.qcwStart) / *s.onTime;
}

long double clampVoltage(const DriveSettings &s, long double t)
{
    return bridgeAmplitude(s, t);
}

void checkDriveSettings(const DriveSettings &s)
{
    requirePositive("The bus voltage", s.bus);
    // Equal answers mean both or neither were given.
    if (s.halfCycles.has_value() == s.onTime.has_value())
        throw DriveError("Give the burst's length as a number of half cycles or as an on-time, "
                         "one of them");
    if (s.halfCycles && *s.halfCycles == 0)
        throw DriveError("The burst needs at least one half cycle");
    if (s.halfCycles && *s.halfCycles > largestDriveHalfCycles)
        throw DriveError("A burst holds at most 100000 half cycles");
    if (s.onTime)
        requirePositive("The on-time", *s.onTime);
    if (s.overCurrent)
        requirePositive("The over-current limit", *s.overCurrent);
    // Written as a negated condition so that NaN, which fails every comparison, is refused too.
    if (!(s.lead >= 0 && std::isfinite(s.lead)))
        throw DriveError("The lead must be a finite number of seconds from 0");
    if (s.start) {
        requirePositive("The start frequency", s.start->frequency);
        if (s.start->halfCycles == 0)
            throw DriveError("The open-loop start needs at least one half cycle");
        if (s.start->halfCycles > largestDriveHalfCycles)
            throw DriveError("The open-loop start holds at most 100000 half cycles");
    }
    if (s.qcwStart) {
        if (!s.onTime)
            throw DriveError("The ramp of the bus needs an on-time: it rises over the on-time");
        // A start equal to the bus is allowed and gives a slope of 0.
        if (!(*s.qcwStart >= 0 && *s.qcwStart <= s.bus))
            throw DriveError("The ramp must start from 0 to the bus voltage");
    }
    if (!(s.ringdown >= 0 && std::isfinite(s.ringdown)))
        throw DriveError("The ring-down must be a finite number of seconds from 0");
    if (s.breakout)
        requirePositive("The breakout voltage", *s.breakout);
    if (s.bps)
        requirePositive("The bursts per second", *s.bps);
    if (s.firstSign != 1 && s.firstSign != -1)
        throw DriveError("The first sign of the bridge must be +1 or -1");
}

LossyNetwork driveNetwork(long double C1, long double L1, long double L2, long double C2,
                          long double k12, const LossInputs &inputs)
{
    const auto require = [](const char *name, long double x) {
        if (!positiveFinite(x))
            throw DriveError(std::string(name) + " must be a finite number above 0");
    };
    require("C1", C1);
    require("L1", L1);
    require("L2", L2);
    require("C2", C2);
    // 0 leaves the coils uncoupled. At 1 the determinant L1 L2 (1 - k12^2) of the inductances
    // vanishes and the currents' equations cannot be solved.
    if (!(k12 >= 0 && k12 < 1))
        throw DriveError("The coupling k12 must lie from 0 up to (not including) 1");
    LossyNetwork n;
    n.kind = DesignKind::Transformer;
    n.C1 = C1;
    n.L1 = L1;
    n.L2 = L2;
    n.C2 = C2;
    n.k12 = k12;
    // Half a period of the primary alone: 10 us at 50 kHz. The network is filled in before
    // applyLosses, as a loss given as a Q needs its L and C.
    n.transferTime = constants::pi * std::sqrt(L1 * C1);
    applyLosses(n, inputs);
    return n;
}
