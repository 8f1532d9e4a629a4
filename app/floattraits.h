// SPDX-License-Identifier: GPL-3.0-or-later
// What the number code needs of a binary floating type beside its arithmetic: its width and
// exact scalings by powers of two.
#pragma once

#include <cmath>
#include <limits>

// Specialized for long double here; a test may specialize it for another binary type to run
// the same digit and function code at that width.
template<class T> struct FloatTraits;

template<> struct FloatTraits<long double>
{
    // The significand's bits: 64 for the x86 extended type, 113 for a binary128 long double,
    // 53 where long double is double.
    static constexpr int digits = std::numeric_limits<long double>::digits;
    static long double scaled(long double x, int exponent) { return std::scalbn(x, exponent); }
    // x = fraction * 2^exponent with the fraction's magnitude in [0.5, 1).
    static long double fraction(long double x, int &exponent) { return std::frexp(x, &exponent); }
    // The nearest whole number, ties to even.
    static long double nearest(long double x) { return std::rint(x); }
};
