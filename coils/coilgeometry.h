// SPDX-License-Identifier: GPL-3.0-or-later
// The checks every coil geometry shares, with messages that name the input.
#pragma once

#include <string>

// "1.5 mm": a length in metres for a message.
std::string lengthText(long double metres);

// Throws CoilError "<input>: ... must be positive" unless 0 < value < infinity.
void requirePositive(const std::string &input, long double value);

// Throws CoilError unless pitch >= wire: neighbouring turns would cut into each other.
void requireWireFits(const std::string &input, long double pitch, long double wire);
