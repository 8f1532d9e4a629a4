// SPDX-License-Identifier: GPL-3.0-or-later
// FloatStr and IntStr: the number formats of every report line and plot label.
#pragma once

#include "extended.h"

#include <cstdint>
#include <string>

// Fixed-point text with `decimals` decimals, blanks on the left up to `width` (never cut).
// The digits are the value's exact decimal expansion to 17 decimals below 10, or to 18
// significant digits from 10 on, rounded to nearest; the cut then rounds half up on the
// first digit cut off only. Magnitudes from 2^120 on, and negative decimals, give the
// scientific form with max(2, min(18, width - 8)) significant digits.
std::string FloatStr(long double value, int32_t width, int32_t decimals);
inline std::string FloatStr(Extended value, int32_t width, int32_t decimals)
{
    return FloatStr(value.value(), width, decimals);
}

// " d.dddE+dddd": sign (blank or "-"), `digits` significant digits (2 to 18), a four-digit
// exponent; digits + 8 characters.
std::string ScientificStr(long double value, int32_t digits);

// The number of a value-file line: the scientific form with 15 digits, 23 characters.
inline std::string ValueFileNumber(Extended value)
{
    return ScientificStr(value.value(), 15);
}

std::string IntStr(int32_t value);
