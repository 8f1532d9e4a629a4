// SPDX-License-Identifier: GPL-3.0-or-later
// The two text conversions of the inputs: text to integer and text to extended.
#pragma once

#include "extended.h"

#include <cstdint>
#include <string_view>

// Leading blanks, an optional sign or "$" with hexadecimal digits (a 32-bit pattern), then
// decimal digits. A text with an unusable character gives the digits before it without the
// sign; empty or sign-only texts give 0. A decimal value outside 32 bits is an overflow fault.
int32_t textToInteger(std::string_view text);

// Leading blanks, an optional sign, a mantissa (digits, "." and digits, either part empty) and
// an optional exponent. The separator is always ".". A text with an unusable character gives
// all mantissa digits read so far as one whole number, without point, exponent or sign.
// A value beyond the extended range is an overflow fault; underflow gives the rounded value.
Extended textToExtended(std::string_view text);
