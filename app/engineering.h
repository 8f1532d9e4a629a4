// SPDX-License-Identifier: GPL-3.0-or-later
// EngineeringStr: display values with an SI prefix and a unit, as engineers read them.
#pragma once

#include <string>
#include <string_view>

// `value` rounded to `digits` significant digits (1 to 17), then written with the SI prefix
// (p n µ m, none, k M G) that leaves one to three digits before the decimal point, a blank and
// `unit`: "360.0 pF", "15.8625 mH", "-8.333 kV". The rounding comes first, so 999.95 pF with
// four digits is "1.000 nF". Trailing zeros stay: a column of one digit count lines up on its
// decimal point. Zero is "0 " + unit; magnitudes outside every prefix (below 1 p, from 1000 G
// on) keep the unit with a decimal exponent ("1.500e-15 F"); NaN and infinities are "nan",
// "inf", "-inf" with the unit. The text never depends on the locale. UTF-8 (µ is U+00B5).
std::string EngineeringStr(double value, std::string_view unit, int digits);
