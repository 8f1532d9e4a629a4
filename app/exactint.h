// SPDX-License-Identifier: GPL-3.0-or-later
// ExactInt: exact integer arithmetic on the multipliers k and l for the design formulas.
#pragma once

#include "extended.h"

#include <array>
#include <cstdint>

// Products of up to six 32-bit multipliers (about 2^192) stay exact in 256 bits, so no
// integer sub-expression of a design can wrap, whatever k and l were typed. For the listed
// multipliers (up to 21) every value equals the 32-bit result.
class ExactInt
{
public:
    constexpr ExactInt() = default;
    ExactInt(int64_t value);

    friend ExactInt operator+(const ExactInt &a, const ExactInt &b);
    friend ExactInt operator-(const ExactInt &a, const ExactInt &b);
    friend ExactInt operator*(const ExactInt &a, const ExactInt &b);
    ExactInt operator-() const;
    friend bool operator==(const ExactInt &a, const ExactInt &b) = default;

    bool isNegative() const { return (m_limbs[3] >> 63) != 0; }
    // The nearest long double value, ties to even.
    Extended toExtended() const;

private:
    std::array<uint64_t, 4> m_limbs {}; // two's complement, least significant first
};

// The multiplier term converted to extended before it meets a floating value.
inline Extended ext(const ExactInt &value)
{
    return value.toExtended();
}
