// SPDX-License-Identifier: GPL-3.0-or-later
// The bank of C1 from the burst's stress, and the burst once more with it.
#include "drivebank.h"

#include "driveerror.h"
#include "extended.h"

DriveBank planDriveBank(const DriveAnalysis &a, const CapacitorRating &rating,
                        const BankRequirements &requirements)
{
    if (!a.stress.bps)
        throw DriveError("The bank of C1 needs the bursts per second: its rms current and its "
                         "heating depend on the repetition rate");
    // Angular frequency in rad/s of the first mode, 0 when no pole oscillates; 15 kHz gives about
    // 94248.
    const long double w = a.modes.empty() ? 0 : constants::twoPi * a.modes.front().frequency;
    DriveBank result;
    result.bank = planBank(stressOf(a.stress, Element::C1), rating, requirements, w);
    // The request in the analysis already holds the tap and on-time that were used. Dropping both
    // solves keeps them fixed, so only C1 differs between the two bursts.
    DriveRequest again = a.request;
    again.C1 = result.bank.capacitance;
    again.solveL1 = false;
    again.solveOnTime.reset();
    const DriveSystem system(
        driveNetwork(again.C1, again.L1, again.L2, again.C2, again.k12, again.losses));
    const DriveBurst burst = runBurst(system, again.settings);
    // These figures cover the burst alone, as no ring-down is run with the bank's capacitance.
    result.i1Peak = burst.i1Peak;
    result.v2Peak = burst.v2Peak;
    result.endTime = burst.endTime();
    result.secondaryEnergy = system.secondaryEnergy(burst.end());
    result.halfCycles = burst.halfCycles.size();
    return result;
}
