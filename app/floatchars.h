// SPDX-License-Identifier: GPL-3.0-or-later
// Floating values as text in the C format whatever the locale: std::to_chars where the
// standard library has it for floating types, the same texts from printf and strtod elsewhere.
#pragma once

#include <charconv>

// The shortest text that reads back as the same value, in the shorter of the fixed and the
// scientific form (the fixed one on a tie), as std::to_chars(first, last, value) gives it.
std::to_chars_result floatToChars(char *first, char *last, double value);
std::to_chars_result floatToChars(char *first, char *last, long double value);
// The shortest text in the given form (fixed or scientific) that reads back as the value.
std::to_chars_result floatToChars(char *first, char *last, double value, std::chars_format format);
// `precision` digits after the point (fixed, scientific) or in all (general), as printf's
// %.*f, %.*e and %.*g.
std::to_chars_result floatToChars(char *first, char *last, double value, std::chars_format format,
                                  int precision);
