// SPDX-License-Identifier: GPL-3.0-or-later
// Multiplication and division of IEEE binary128 values on their bit patterns, by integer
// arithmetic: for platforms whose software floating point gets them wrong.
#pragma once

namespace binary128 {

__extension__ typedef unsigned __int128 Bits;

// a * b and a / b rounded to nearest, ties to even, with IEEE's special values (a quiet NaN
// for NaN operands and invalid operations, signed zeros and infinities, denormals); no flags.
Bits product(Bits a, Bits b);
Bits quotient(Bits a, Bits b);

// a + b rounded to nearest, ties to even, for normal a and b whose sum is normal or zero;
// false (and no result) for any other operands, which another addition then takes.
bool sum(Bits a, Bits b, Bits &result);

// Whether q is a / b rounded to nearest, ties to even, for a and b finite and nonzero and a
// normal q (false otherwise): a fast check of another division's result.
bool isQuotient(Bits a, Bits b, Bits q);

} // namespace binary128
