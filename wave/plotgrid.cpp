// SPDX-License-Identifier: GPL-3.0-or-later
#include "plotgrid.h"

namespace {

Extended toExtended(int64_t value)
{
    return Extended(static_cast<long double>(value));
}

} // namespace

std::vector<Extended> gridValues(Extended lo, Extended hi)
{
    std::vector<Extended> values;
    const Extended span = hi - lo;
    if (!(span > 0))
        return values;
    const Extended ln10 = ln(10);
    const int64_t n = roundToInt64(ln(span) / ln10 - 0.499999L);
    const Extended step = exp(toExtended(n) * ln10);
    // Round(m + 0.5) for a whole m is the even one of m and m + 1, so the first line is at lo
    // or one step above it.
    Extended g = toExtended(roundToInt64(lo / step + 0.5L)) * step;
    while (g < hi) {
        values.push_back(g);
        const Extended next = g + step;
        if (!(next > g))
            break; // a step below half a unit in the last place of g would never reach hi
        g = next;
    }
    return values;
}
