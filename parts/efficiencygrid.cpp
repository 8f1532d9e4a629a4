// SPDX-License-Identifier: GPL-3.0-or-later
// The grid of the transfer-efficiency searches.
#include "efficiencygrid.h"

#include "partserror.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

// Turns a window and an angular frequency into a count of grid intervals, refusing a window with
// too many periods.
size_t efficiencyGridIntervals(double window, double fastest, int perPeriod)
{
    const double periods = window * fastest / (2 * std::numbers::pi);
    // Negated so that a NaN count is refused too.
    if (!(periods <= largestEfficiencyPeriods))
        throw PartsError("The network's fastest mode is beyond the analysis: its share turns "
                         + std::to_string(std::llround(std::min(periods, 1e18)))
                         + " times within 0.5 to 1.5 transfer times, at most "
                         + std::to_string(std::llround(largestEfficiencyPeriods)));
    // At 24 per period, 2.5 periods give 60 intervals; half a period gives 12, raised to 16.
    return std::max<size_t>(16, size_t(std::ceil(periods * perPeriod)));
}
