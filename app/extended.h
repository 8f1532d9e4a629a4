// SPDX-License-Identifier: GPL-3.0-or-later
// Extended: the floating value of every computation, with faults raised per operation.
#pragma once

#include "faults.h"

#include <cmath>
#include <compare>
#include <cstdint>

// The value is a long double: the 80-bit extended type (64-bit significand) on x86, the
// platform's widest long double elsewhere (113 bits in WebAssembly), which
// arithmeticDescription() names.
//
// Invalid operations, division of a nonzero number by zero and overflow throw FloatFault at
// the operation itself, so a faulting result is never stored. Underflow, denormals and
// inexact results are not faults.
class Extended
{
public:
    constexpr Extended() = default;
    constexpr Extended(long double value)
        : m_value(value)
    {
    }
    constexpr Extended(int value)
        : m_value(value)
    {
    }

    constexpr long double value() const { return m_value; }

    friend Extended operator+(Extended a, Extended b)
    {
        return checked(a.m_value + b.m_value, a, b);
    }
    friend Extended operator-(Extended a, Extended b)
    {
        return checked(a.m_value - b.m_value, a, b);
    }
    friend Extended operator*(Extended a, Extended b)
    {
        return checked(a.m_value * b.m_value, a, b);
    }
    friend Extended operator/(Extended a, Extended b)
    {
        if (b.m_value == 0) {
            if (a.m_value == 0 || std::isnan(a.m_value))
                throw FloatFault(FloatFaultKind::InvalidOperation);
            throw FloatFault(FloatFaultKind::DivisionByZero);
        }
        return checked(a.m_value / b.m_value, a, b);
    }
    constexpr Extended operator-() const { return Extended(-m_value); }

    friend constexpr bool operator==(Extended a, Extended b) { return a.m_value == b.m_value; }
    friend constexpr auto operator<=>(Extended a, Extended b) { return a.m_value <=> b.m_value; }

private:
    static Extended checked(long double result, Extended a, Extended b)
    {
        if (std::isnan(result))
            throw FloatFault(FloatFaultKind::InvalidOperation);
        if (std::isinf(result) && std::isfinite(a.m_value) && std::isfinite(b.m_value))
            throw FloatFault(FloatFaultKind::Overflow);
        return Extended(result);
    }

    long double m_value = 0.0L;
};

Extended sqrt(Extended x);
Extended sin(Extended x);
Extended cos(Extended x);
// sin(x) and cos(x) with the argument reduced once: the same values as sin and cos.
void sinCos(Extended x, Extended &sine, Extended &cosine);
Extended ln(Extended x);
Extended exp(Extended x);
Extended abs(Extended x);

// Round to nearest, ties to even; a result outside the target range is an invalid operation.
int64_t roundToInt64(Extended x);
int32_t roundToInt32(Extended x);

// The arithmetic of Extended, for --version: "80-bit extended precision (64-bit significand)".
const char *arithmeticDescription();

// Constants, each the 80-bit value nearest to its exact value, written with its 64 bits so
// that a wider long double holds the same value.
namespace constants {
inline constexpr long double pi = 0xc90fdaa22168c235p-62L;
inline constexpr long double halfPi = 0xc90fdaa22168c235p-63L;
inline constexpr long double twoPi = 0xc90fdaa22168c235p-61L;
inline constexpr long double invTwoPi = 0xa2f9836e4e44152ap-66L;
inline constexpr long double invPi = 0xa2f9836e4e44152ap-65L;
inline constexpr long double oneThreeHundredth = 0xda740da740da740ep-72L; // 1/300
inline constexpr long double milli = 0x83126e978d4fdf3bp-73L; // 0.001
inline constexpr long double pico = 1e12L; // farads to picofarads, exact
// Henries or seconds to micro units: the reciprocal of the 80-bit 1e-6, 1e6 less 2^-44, in
// every arithmetic (exact in any long double of 64 bits or more).
inline constexpr long double micro = 1e6L - 0x1p-44L;
} // namespace constants
