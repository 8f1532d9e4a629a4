// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-number options of the analyses, read in decimal digits only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A whole number from 0 to 2^64 - 1 in decimal digits; throws UsageError naming `option`.
uint64_t wholeOption(const std::string &option, const std::string &text);

// --halfcycles: how many of the first peaks of the output share the best is taken from; 0 and
// any count beyond the peaks there are take all of them. Throws UsageError.
size_t halfcyclesOption(const std::string &text);
