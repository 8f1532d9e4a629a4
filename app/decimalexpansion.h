// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal digits of a binary floating value by exact integer arithmetic, for a type of
// any width up to 128 bits: the digits behind FloatStr.
#pragma once

#include "floattraits.h"

#include <array>
#include <cstdint>

namespace decimalexpansion {

__extension__ typedef unsigned __int128 Limbs2;

// An unsigned integer of 256 bits: room for a 128-bit significand times 10^17 and the
// comparisons of its rounding.
class UInt256
{
public:
    constexpr UInt256() = default;
    constexpr UInt256(uint64_t value)
        : m_limbs { value, 0, 0, 0 }
    {
    }

    UInt256 times(uint64_t factor) const
    {
        UInt256 product;
        Limbs2 carry = 0;
        for (int i = 0; i < 4; ++i) {
            const Limbs2 p = Limbs2(m_limbs[i]) * factor + carry;
            product.m_limbs[i] = static_cast<uint64_t>(p);
            carry = p >> 64;
        }
        return product;
    }

    UInt256 plus(uint64_t addend) const
    {
        UInt256 sum = *this;
        for (int i = 0; i < 4 && addend != 0; ++i) {
            sum.m_limbs[i] += addend;
            addend = sum.m_limbs[i] < addend ? 1 : 0;
        }
        return sum;
    }

    // Shifts that drop what leaves the 256 bits; shift from 0 to 255.
    UInt256 shiftedLeft(int shift) const
    {
        UInt256 r;
        const int limbs = shift / 64, bits = shift % 64;
        for (int i = 3; i >= limbs; --i) {
            uint64_t v = m_limbs[i - limbs] << bits;
            if (bits != 0 && i - limbs - 1 >= 0)
                v |= m_limbs[i - limbs - 1] >> (64 - bits);
            r.m_limbs[i] = v;
        }
        return r;
    }

    UInt256 shiftedRight(int shift) const
    {
        UInt256 r;
        const int limbs = shift / 64, bits = shift % 64;
        for (int i = 0; i + limbs < 4; ++i) {
            uint64_t v = m_limbs[i + limbs] >> bits;
            if (bits != 0 && i + limbs + 1 < 4)
                v |= m_limbs[i + limbs + 1] << (64 - bits);
            r.m_limbs[i] = v;
        }
        return r;
    }

    // The low `count` bits (0 to 255).
    UInt256 lowBits(int count) const
    {
        UInt256 r = *this;
        for (int i = 0; i < 4; ++i) {
            const int from = i * 64;
            if (count <= from)
                r.m_limbs[i] = 0;
            else if (count < from + 64)
                r.m_limbs[i] &= (uint64_t(1) << (count - from)) - 1;
        }
        return r;
    }

    // *this / divisor, the remainder in `remainder`; divisor not 0.
    UInt256 dividedBy(uint64_t divisor, uint64_t &remainder) const
    {
        UInt256 quotient;
        Limbs2 rest = 0;
        for (int i = 3; i >= 0; --i) {
            const Limbs2 part = (rest << 64) | m_limbs[i];
            quotient.m_limbs[i] = static_cast<uint64_t>(part / divisor);
            rest = part % divisor;
        }
        remainder = static_cast<uint64_t>(rest);
        return quotient;
    }

    bool isOdd() const { return (m_limbs[0] & 1) != 0; }
    // The value, when it is below 2^64.
    uint64_t low() const { return m_limbs[0]; }

    friend bool operator==(const UInt256 &a, const UInt256 &b) = default;
    friend auto operator<=>(const UInt256 &a, const UInt256 &b)
    {
        for (int i = 3; i > 0; --i)
            if (a.m_limbs[i] != b.m_limbs[i])
                return a.m_limbs[i] <=> b.m_limbs[i];
        return a.m_limbs[0] <=> b.m_limbs[0];
    }

    std::array<uint64_t, 4> m_limbs {}; // least significant first
};

// A positive finite value as significand * 2^exponent, exactly.
struct Binary
{
    UInt256 significand;
    int exponent = 0;
    int leadingBit = 0; // the exponent of the value's leading bit: floor(log2(value))
};

template<class T> Binary binary(T magnitude)
{
    using Traits = FloatTraits<T>;
    static_assert(Traits::digits <= 128, "a significand of at most 128 bits");
    int exponent = 0;
    const T whole = Traits::scaled(Traits::fraction(magnitude, exponent), Traits::digits);
    Binary b;
    b.exponent = exponent - Traits::digits;
    b.leadingBit = exponent - 1;
    if constexpr (Traits::digits <= 64) {
        b.significand = UInt256(static_cast<uint64_t>(whole));
    } else {
        const T upper = Traits::scaled(whole, -64);
        T high = Traits::nearest(upper);
        if (high > upper)
            high -= 1;
        const T lowPart = whole - Traits::scaled(high, 64); // exact
        b.significand = UInt256(static_cast<uint64_t>(high))
                            .shiftedLeft(64)
                            .plus(static_cast<uint64_t>(lowPart));
    }
    return b;
}

struct Quotient
{
    UInt256 rounded; // to nearest, ties to even
    UInt256 truncated;
};

// m * 2^shift / divisor, for m below 2^200 and divisor below 2^50.
inline Quotient quotient(const UInt256 &m, int shift, uint64_t divisor)
{
    uint64_t remainder = 0;
    Quotient q;
    if (shift >= 0) {
        q.truncated = m.shiftedLeft(shift).dividedBy(divisor, remainder);
        const uint64_t twice = remainder * 2;
        q.rounded = twice > divisor || (twice == divisor && q.truncated.isOdd())
            ? q.truncated.plus(1)
            : q.truncated;
        return q;
    }
    const int down = -shift;
    if (down >= 202) // m / divisor below 2^200: the value is below a quarter
        return q;
    const UInt256 whole = m.dividedBy(divisor, remainder);
    q.truncated = whole.shiftedRight(down);
    // The fraction is (low bits + remainder / divisor) / 2^down; compared with a half.
    const UInt256 fraction = whole.lowBits(down).times(divisor).plus(remainder);
    const UInt256 half = UInt256(divisor).shiftedLeft(down - 1);
    q.rounded = fraction > half || (fraction == half && q.truncated.isOdd()) ? q.truncated.plus(1)
                                                                             : q.truncated;
    return q;
}

inline constexpr uint64_t powerOfTen(int n)
{
    uint64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

inline constexpr uint64_t powerOfFive(int n)
{
    uint64_t p = 1;
    while (n-- > 0)
        p *= 5;
    return p;
}

// Writes the decimal digits of value, at least minimum of them with leading zeros; returns
// how many.
inline int decimalDigits(uint64_t value, int minimum, char *digits)
{
    char reversed[24];
    int count = 0;
    do {
        reversed[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0 || count < minimum);
    for (int i = 0; i < count; ++i)
        digits[i] = reversed[count - 1 - i];
    return count;
}

// The decimal expansion of a finite magnitude below 10 to 17 decimals, rounded to nearest
// (ties to even): 18 digits, or 19 when it rounds up to 10. Returns how many.
template<class T> int fixedDigits(T magnitude, char *digits)
{
    if (magnitude == T(0))
        return decimalDigits(0, 18, digits);
    const Binary b = binary(magnitude);
    // value * 10^17 = significand * 5^17 * 2^(exponent + 17)
    const Quotient q = quotient(b.significand.times(powerOfFive(17)), b.exponent + 17, 1);
    return decimalDigits(q.rounded.low(), 18, digits);
}

// The 18 significant digits of a magnitude from 10 to below 2^120, rounded to nearest (ties to
// even), and its decimal exponent.
template<class T> int leadingDigits(T magnitude, char digits[18])
{
    const Binary b = binary(magnitude);
    const UInt256 lowest = powerOfTen(17), highest = powerOfTen(18);
    // floor(log10(2^leadingBit)): the decimal exponent or one below it.
    int exponent = (b.leadingBit * 78913) >> 18;
    Quotient q;
    for (;;) {
        // value / 10^(exponent - 17), with 10^n = 5^n 2^n
        const int n = exponent - 17;
        q = n <= 0 ? quotient(b.significand.times(powerOfTen(-n)), b.exponent, 1)
                   : quotient(b.significand, b.exponent - n, powerOfFive(n));
        if (q.truncated >= highest)
            ++exponent;
        else if (q.truncated < lowest)
            --exponent;
        else
            break;
    }
    uint64_t rounded = q.rounded.low();
    if (q.rounded == highest) { // 9.99...95 and up: 1.00... of the next power
        rounded = lowest.low();
        ++exponent;
    }
    decimalDigits(rounded, 18, digits);
    return exponent;
}

} // namespace decimalexpansion
