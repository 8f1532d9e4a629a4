// SPDX-License-Identifier: GPL-3.0-or-later
// How the bridge drives the primary: the bus, the bridge, the end of the burst, the
// controller's lead, open-loop start and ramp, and what is asked after the burst.
#pragma once

#include "lossynetwork.h"

#include <cstddef>
#include <optional>

// A full bridge puts +-Vbus on the primary, a half bridge +-Vbus/2.
enum class Bridge { Full, Half };

// The first half cycles switched at a fixed frequency, before the current's feedback takes
// over: each lasts 1 / (2 frequency).
struct OpenLoopStart
{
    long double frequency = 0; // Hz
    size_t halfCycles = 0;
};

struct DriveSettings
{
    long double bus = 0; // V
    Bridge bridge = Bridge::Full;
    // The burst ends after halfCycles, or at the first switching at or after onTime (exactly
    // one of them), and at the first switching after |i1| exceeds overCurrent.
    std::optional<size_t> halfCycles;
    std::optional<long double> onTime; // s
    std::optional<long double> overCurrent; // A
    long double lead = 0; // s: the bridge switches this long before the current's zero
    std::optional<OpenLoopStart> start;
    // The bus rises linearly from qcwStart (V) at t = 0 to bus at the on-time.
    std::optional<long double> qcwStart;
    long double ringdown = 0; // s after the burst with the gates off
    std::optional<long double> breakout; // V of |v2| at which the top load breaks out
    std::optional<long double> bps; // bursts per second
    int firstSign = 1; // the sign of the bridge voltage of the first half cycle
};

// The largest number of half cycles a burst may hold.
inline constexpr size_t largestDriveHalfCycles = 100000;

// The amplitude of the bridge voltage at t (V): the bus (half of it for a half bridge),
// ramped from the QCW start.
long double bridgeAmplitude(const DriveSettings &settings, long double t);
// Its slope (V/s): 0 without a ramp.
long double bridgeSlope(const DriveSettings &settings);
// The amplitude the bridge's diodes clamp the primary to after a burst that ends at t (V):
// the bus then (half of it for a half bridge). A ramp goes on at its rate through the half
// cycle in which the on-time ends.
long double clampVoltage(const DriveSettings &settings, long double t);

// Throws DriveError for a bus, on-time, limit, frequency or rate that is not positive and
// finite, N = 0, both or neither of N and the on-time, more than largestDriveHalfCycles, a
// negative or non-finite lead or ring-down, a ramp without an on-time or starting beyond
// the bus, a breakout voltage that is not positive.
void checkDriveSettings(const DriveSettings &settings);

// The transformer-coupled network of these values with the losses of `inputs` (a Q1 taken
// with C1, a Q2 with C2). Throws DriveError for a value that is not positive and finite or a
// k12 outside 0 <= k12 < 1, LossInputError for a refused loss.
LossyNetwork driveNetwork(long double C1, long double L1, long double L2, long double C2,
                          long double k12, const LossInputs &inputs);
