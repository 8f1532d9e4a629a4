// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of the coil subcommands as text: with an SI prefix and six significant digits,
// or with a fixed number of decimals.
#pragma once

#include "engineering.h"

#include <cstdio>
#include <string>

inline std::string shown6(long double value, const char *unit)
{
    return EngineeringStr(double(value), unit, 6);
}

// A dimensionless figure (k12, Q, a share): "%.*Lf".
inline std::string fixedText(long double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
    return text;
}
