// SPDX-License-Identifier: GPL-3.0-or-later
// Everything asked of one driven burst: the tap or on-time solved first when asked, then the
// burst, its ring-down, the instant the top load breaks out, and the stress of every element.
#pragma once

#include "driveerror.h"
#include "drivestress.h"
#include "lossanalysis.h"
#include "ontimesolve.h"
#include "ringdown.h"
#include "tapsolve.h"

#include <optional>
#include <vector>

struct DriveRequest
{
    // F, H and none; L1 0 with the tap solve: start from the tuned tap.
    long double C1 = 0, L1 = 0, L2 = 0, C2 = 0, k12 = 0;
    LossInputs losses;
    DriveSettings settings;
    bool solveL1 = false;
    std::optional<long double> solveOnTime; // A: the target peak of |i1|
};

// The first instant at which |v2| reaches the breakout voltage.
struct DriveBreakout
{
    long double time = 0; // s
    long double v2 = 0; // V then, with its sign
    size_t halfCycle = 0; // 1 for the first; 0 in the ring-down
    long double secondaryEnergy = 0; // J in L2 and C2 then
    long double outputEnergy = 0; // J in C2 and the streamers then
};

struct DriveAnalysis
{
    DriveRequest request; // as run: L1 the tap used, the settings with a solved on-time
    LossyNetwork network;
    std::vector<ModeFigures> modes; // of the coupled network's poles, by frequency
    std::optional<TapSolution> tap;
    std::optional<OnTimeSolution> onTime;
    DriveBurst burst;
    std::optional<RingDown> ringdown;
    std::optional<DriveBreakout> breakout;
    DriveStress stress;
};

// The longest ring-down followed, in periods of the slower pole of the coupled network: its
// pieces take time in proportion (a second of one at 15 kHz about 1.5 s).
inline constexpr long double longestRingDownPeriods = 1e5L;

// A request that cannot be met, with the reason (one sentence): a target current the burst
// never reaches.
class DriveUnmet : public DriveError
{
public:
    using DriveError::DriveError;
};

// Runs the request: with the tap solve, the burst at the tap found (or where |v1(tN)| is
// smallest); with the on-time solve, the burst that ends at the first switching after |i1|
// reaches the target (throws DriveUnmet when it never does). Throws DriveError for refused
// settings (a ring-down beyond longestRingDownPeriods among them) or a burst that cannot be
// built, LossInputError for a refused loss.
DriveAnalysis analyzeDrive(const DriveRequest &request);

// The first instant at which |v2| reaches `voltage` (V) over the burst and the ring-down.
std::optional<DriveBreakout> firstBreakout(const DriveSystem &system, const DriveBurst &burst,
                                           const RingDown *ringdown, long double voltage);
