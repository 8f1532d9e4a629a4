// SPDX-License-Identifier: GPL-3.0-or-later
#include "exactint.h"

#include <bit>
#include <cmath>
#include <limits>

namespace {
// Signed 256-bit arithmetic on four 64-bit limbs, where each operation wraps modulo 2^256.
// Subtraction and negation come down to addition, so the carry loop there serves all three. The
// sign matters only in toExtended, which takes the magnitude, rounds it once to 64 bits and puts
// the sign back.
__extension__ typedef unsigned __int128 Wide;
}

ExactInt::ExactInt(int64_t value)
{
    // Sign extension: -1 becomes ones in all four limbs, so isNegative can read the top bit.
    const uint64_t fill = value < 0 ? ~uint64_t(0) : 0;
    m_limbs = { static_cast<uint64_t>(value), fill, fill, fill };
}

ExactInt operator+(const ExactInt &a, const ExactInt &b)
{
    ExactInt sum;
    Wide carry = 0;
    for (int i = 0; i < 4; ++i) {
        const Wide s = Wide(a.m_limbs[i]) + b.m_limbs[i] + carry;
        sum.m_limbs[i] = static_cast<uint64_t>(s);
        // The carry out of the last limb is dropped, and a + -b relies on that wrap.
        carry = s >> 64;
    }
    return sum;
}

ExactInt ExactInt::operator-() const
{
    ExactInt inverted;
    for (int i = 0; i < 4; ++i)
        inverted.m_limbs[i] = ~m_limbs[i];
    return inverted + ExactInt(1);
}

ExactInt operator-(const ExactInt &a, const ExactInt &b)
{
    return a + -b;
}

ExactInt operator*(const ExactInt &a, const ExactInt &b)
{
    // Two's complement multiplication modulo 2^256 gives the signed product directly.
    ExactInt product;
    for (int i = 0; i < 4; ++i) {
        Wide carry = 0;
        for (int j = 0; i + j < 4; ++j) {
            // Cannot overflow: (2^64-1)^2 + 2(2^64-1) is exactly 2^128-1.
            const Wide p = Wide(a.m_limbs[i]) * b.m_limbs[j] + product.m_limbs[i + j] + carry;
            product.m_limbs[i + j] = static_cast<uint64_t>(p);
            carry = p >> 64;
        }
    }
    return product;
}

Extended ExactInt::toExtended() const
{
    const bool negative = isNegative();
    const ExactInt magnitude = negative ? -*this : *this;
    const auto &m = magnitude.m_limbs;

    int top = 3;
    while (top > 0 && m[top] == 0)
        --top;
    // The leading 128 bits (or all there are); the bits below them only decide a rounding, so
    // they are kept as one sticky bit at the bottom. 128 bits exceed the significand by two
    // or more, so the one rounding of the conversion is the correct rounding of the whole.
    int shift = 0; // bits below the kept ones
    Wide kept = 0;
    if (top <= 1) {
        kept = (Wide(m[1]) << 64) | m[0];
    } else {
        const int lead = std::countl_zero(m[top]);
        shift = 64 * (top - 1) - lead;
        auto bitsFrom = [&](int position) { // the 64 bits starting at bit position
            const int limb = position / 64, offset = position % 64;
            uint64_t bits = m[limb] >> offset;
            if (offset != 0 && limb + 1 < 4)
                bits |= m[limb + 1] << (64 - offset);
            return bits;
        };
        kept = (Wide(bitsFrom(shift + 64)) << 64) | bitsFrom(shift);
        bool sticky = false;
        for (int bit = 0; bit < shift && !sticky; ++bit)
            sticky = (m[bit / 64] >> (bit % 64)) & 1;
        kept |= sticky ? 1 : 0;
    }
    static_assert(std::numeric_limits<long double>::digits + 2 <= 128);
    const long double v = std::ldexp(static_cast<long double>(kept), shift);
    return Extended(negative ? -v : v);
}
