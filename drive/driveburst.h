// SPDX-License-Identifier: GPL-3.0-or-later
// The burst: half cycle after half cycle of the bridge's voltage, each in closed form, each
// ended at the switching that the controller makes.
#pragma once

#include "drivesettings.h"
#include "drivesystem.h"

#include <optional>
#include <vector>

// A magnitude and the instant it occurs (s from the start of the burst).
struct DrivePeak
{
    long double value = 0;
    long double time = 0;
};

// One half cycle: the bridge at one sign, from the switching that starts it to the one that
// ends it.
struct DriveHalfCycle
{
    long double start = 0, end = 0; // s
    int sign = 1; // of the bridge voltage
    // Switched at the start frequency, not at the current's zero. The last one of the start
    // lasts until the current reverses when it still flows with the bridge then: the
    // current's feedback takes over.
    bool openLoop = false;
    DrivePeak i1Peak, v2Peak; // |i1| (A) and |v2| (V) over the half cycle
    size_t turns = 0; // extrema of i1 inside the half cycle
    DriveState state {}; // at the switching that ends it
    long double share = 0; // the secondary's part of the network's energy then
    long double busEnergy = 0; // J drawn from the bus from the start of the burst until then
};

enum class BurstEnd { HalfCycles, OnTime, OverCurrent };

struct DriveBurst
{
    std::vector<DrivePiece> pieces; // one per half cycle
    std::vector<DriveHalfCycle> halfCycles;
    BurstEnd endedBy = BurstEnd::HalfCycles;
    long double busEnergy = 0; // J drawn over the burst
    long double dissipated = 0; // J taken by R1, R2 and the load over the burst
    DrivePeak i1Peak, v2Peak;
    // With a lead: the largest |i1| at which the bridge switched (A).
    std::optional<long double> turnOff;
    // The mean switching frequency of the half cycles switched at the current's zeros, their
    // count over twice their time (Hz); 0 without one.
    long double switchingFrequency = 0;
    // The burst's last switching is at a zero of i1 (no lead, not open loop): the gates go
    // off without current.
    bool endsAtZero = false;

    long double endTime() const { return halfCycles.back().end; }
    const DriveState &end() const { return halfCycles.back().state; }
};

// Builds a burst half cycle by half cycle from rest, as the settings switch it; ends it as
// they say (the caller decides).
class BurstBuilder
{
public:
    // Checks the settings (throws DriveError) but none of the burst's ends.
    BurstBuilder(const DriveSystem &system, const DriveSettings &settings);

    // Adds the next half cycle and returns it. Throws DriveError when the current does not
    // reverse, a lead is longer than the current's flow, or the burst would hold more than
    // largestDriveHalfCycles.
    const DriveHalfCycle &step();
    // Whether the settings end the burst after the last step (and with which end).
    std::optional<BurstEnd> ended() const;
    DriveBurst &burst() { return m_burst; }

private:
    const DriveSystem &m_system;
    const DriveSettings &m_settings;
    DriveBurst m_burst;
    DriveState m_state {};
    long double m_time = 0;
    int m_sign = 1;
    long double m_closedLoop = 0, m_closedLoopTime = 0; // half cycles switched at a zero, s
};

// The burst of the settings (checked: throws DriveError) on the system, from rest. Throws
// DriveError when the current stops reversing (the losses damp it), when a lead is longer than
// the part of a half cycle in which the current flows, or when an on-time or over-current end
// needs more than largestDriveHalfCycles.
DriveBurst runBurst(const DriveSystem &system, const DriveSettings &settings);

// The number of periods of the slowest oscillation searched for the zero that ends a half
// cycle before the current is taken as not reversing.
inline constexpr int zeroSearchPeriods = 64;
