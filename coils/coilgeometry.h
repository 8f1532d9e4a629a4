// SPDX-License-Identifier: GPL-3.0-or-later
// The checks every coil geometry shares, with messages that name the input.
#pragma once

#include <string>

// "1.5 mm": a length in metres for a message.
std::string lengthText(long double metres);

// The sizes a coil may have, metres: from 1 nm to 1000 km, so that no figure leaves the range.
inline constexpr long double smallestLength = 1e-9L;
inline constexpr long double largestLength = 1e6L;

// Throws CoilError "<input>: ... is not a positive size" unless the value is a size from
// smallestLength to largestLength.
void requirePositive(const std::string &input, long double value);

// Throws CoilError unless |value| <= largestLength (a height may be negative or 0).
void requireHeight(const std::string &input, long double value);

// Throws CoilError unless pitch >= wire: neighbouring turns would cut into each other.
void requireWireFits(const std::string &input, long double pitch, long double wire);
