// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of the reports as text, one format for each kind in every face (the command
// line's text, the Tools dialogs, the page): shares, relative changes, quality factors, times.
#pragma once

#include <string>

// A share of the initial energy (or an efficiency) in percent with four decimals:
// "97.0318 %".
std::string shareText(long double share);
// The same rounded down at its fourth decimal, for the largest share a refusal names: typed
// back ("97.0318%"), it is never above `share`.
std::string shareTextAtMost(long double share);
// A relative change or a tolerance in percent with its sign and three significant digits:
// "+5 %", "-0.5 %".
std::string changeText(long double change);
// A quality factor with six significant digits; "∞" for one without loss (UTF-8).
std::string qualityText(long double Q);
// A time in seconds with six significant digits and an SI prefix: "15.8269 µs".
std::string timeText(long double seconds);
// A dimensionless figure (k12, a count of turns) with `decimals` decimals: "0.60000000".
std::string fixedText(long double value, int decimals);
// A figure with six significant digits, an SI prefix and its unit (EngineeringStr): the coils'.
std::string shown6(long double value, const char *unit);
