// SPDX-License-Identifier: GPL-3.0-or-later
// The bound a refusal names, rounded to six significant digits towards the accepted side:
// typed back exactly as shown, it is accepted ("at most 63183.5" for a limit of 63183.557).
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace limittext {

inline std::string shownWithin(long double limit, bool largest)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.5Le", limit);
    long double shown = std::strtold(text, nullptr);
    if (largest ? shown > limit : shown < limit) {
        // One unit of the sixth digit back towards the accepted side.
        const long double unit
            = std::pow(10.0L, std::strtol(std::strchr(text, 'e') + 1, nullptr, 10) - 5);
        shown += largest ? -unit : unit;
    }
    std::snprintf(text, sizeof text, "%.6Lg", shown);
    return text;
}

} // namespace limittext

// The largest accepted value as text: never above `limit`.
inline std::string shownAtMost(long double limit)
{
    return limittext::shownWithin(limit, true);
}

// The smallest accepted value as text: never below `limit`.
inline std::string shownAtLeast(long double limit)
{
    return limittext::shownWithin(limit, false);
}
