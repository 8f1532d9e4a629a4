// SPDX-License-Identifier: GPL-3.0-or-later
#include "binary128.h"

#include <cstdint>

namespace binary128 {
namespace {

constexpr int fractionBits = 112;
constexpr int exponentBias = 16383;
constexpr int exponentAll = 0x7fff;
constexpr Bits one = 1;
constexpr Bits hiddenBit = one << fractionBits;
constexpr Bits fractionMask = hiddenBit - 1;
constexpr Bits signBit = one << 127;
constexpr Bits infinityBits = Bits(exponentAll) << fractionBits;
constexpr Bits quietNaN = infinityBits | (one << (fractionBits - 1));

struct Unpacked
{
    bool negative = false;
    int exponent = 0; // biased; 0x7fff for infinities and NaNs
    Bits fraction = 0; // without the hidden bit
};

Unpacked unpack(Bits bits)
{
    return { (bits & signBit) != 0, static_cast<int>((bits >> fractionBits) & exponentAll),
             bits & fractionMask };
}

bool isNaN(const Unpacked &u)
{
    return u.exponent == exponentAll && u.fraction != 0;
}

bool isInfinity(const Unpacked &u)
{
    return u.exponent == exponentAll && u.fraction == 0;
}

bool isZero(const Unpacked &u)
{
    return u.exponent == 0 && u.fraction == 0;
}

int leadingZeros(Bits x)
{
    const uint64_t high = static_cast<uint64_t>(x >> 64);
    if (high != 0)
        return __builtin_clzll(high);
    return 64 + __builtin_clzll(static_cast<uint64_t>(x));
}

// A finite nonzero value as a significand in [2^112, 2^113) and an unbiased exponent:
// value = significand * 2^(exponent - 112).
void normalized(const Unpacked &u, Bits &significand, int &exponent)
{
    if (u.exponent != 0) {
        significand = u.fraction | hiddenBit;
        exponent = u.exponent - exponentBias;
        return;
    }
    const int shift = leadingZeros(u.fraction) - (127 - fractionBits);
    significand = u.fraction << shift;
    exponent = 1 - exponentBias - shift;
}

// Rounds significand (in [2^112, 2^113)) * 2^(exponent - 112), with the first bit below it
// and whether any later bit is set, to the nearest binary128 value, ties to even.
Bits rounded(bool negative, int exponent, Bits significand, bool roundBit, bool sticky)
{
    const Bits sign = negative ? signBit : 0;
    int biased = exponent + exponentBias;
    if (biased >= exponentAll)
        return sign | infinityBits;
    if (biased <= 0) { // a denormal: shifted right to the smallest exponent
        const int shift = 1 - biased;
        if (shift > fractionBits + 1) {
            sticky = sticky || roundBit || significand != 0;
            roundBit = false;
            significand = 0;
        } else {
            sticky = sticky || roundBit || (significand & ((one << (shift - 1)) - 1)) != 0;
            roundBit = ((significand >> (shift - 1)) & 1) != 0;
            significand >>= shift;
        }
        biased = 0;
    }
    if (roundBit && (sticky || (significand & 1)))
        ++significand;
    if (biased == 0) // a denormal that rounded up to 2^112 is the smallest normal
        return sign | significand;
    if (significand >> (fractionBits + 1)) { // rounded up to 2^113
        significand >>= 1;
        if (++biased >= exponentAll)
            return sign | infinityBits;
    }
    return sign | (Bits(biased) << fractionBits) | (significand & fractionMask);
}

// A product of two significands below 2^113: high * 2^128 + low.
struct Wide
{
    Bits high = 0, low = 0;
};

Wide wideProduct(Bits m, Bits n)
{
    // Four 64-bit partial products.
    const uint64_t m1 = static_cast<uint64_t>(m >> 64), m0 = static_cast<uint64_t>(m);
    const uint64_t n1 = static_cast<uint64_t>(n >> 64), n0 = static_cast<uint64_t>(n);
    const Bits low = Bits(m0) * n0;
    const Bits middle1 = Bits(m1) * n0, middle2 = Bits(m0) * n1;
    Bits high = Bits(m1) * n1;
    const Bits middle = middle1 + middle2;
    high += (middle < middle1 ? one << 64 : 0) + (middle >> 64);
    const Bits lowSum = low + (middle << 64);
    high += lowSum < low ? 1 : 0;
    return { high, lowSum };
}

bool isFiniteNonzero(const Unpacked &u)
{
    return u.exponent != exponentAll && !isZero(u);
}

} // namespace

Bits product(Bits a, Bits b)
{
    const Unpacked x = unpack(a), y = unpack(b);
    const bool negative = x.negative != y.negative;
    const Bits sign = negative ? signBit : 0;
    if (isNaN(x) || isNaN(y))
        return quietNaN;
    if (isInfinity(x) || isInfinity(y))
        return isZero(x) || isZero(y) ? quietNaN : sign | infinityBits;
    if (isZero(x) || isZero(y))
        return sign;

    Bits m = 0, n = 0;
    int e = 0, f = 0;
    normalized(x, m, e);
    normalized(y, n, f);
    const Wide p = wideProduct(m, n);
    const Bits high = p.high, lowSum = p.low;
    // product = high * 2^128 + lowSum, in [2^224, 2^226)
    const int shift = (high >> (225 - 128)) ? 113 : 112; // bits below the kept 113
    const int exponent = e + f + (shift - 112);
    const Bits kept = (high << (128 - shift)) | (lowSum >> shift);
    const bool roundBit = ((lowSum >> (shift - 1)) & 1) != 0;
    const bool sticky = (lowSum & ((one << (shift - 1)) - 1)) != 0;
    return rounded(negative, exponent, kept, roundBit, sticky);
}

Bits quotient(Bits a, Bits b)
{
    const Unpacked x = unpack(a), y = unpack(b);
    const bool negative = x.negative != y.negative;
    const Bits sign = negative ? signBit : 0;
    if (isNaN(x) || isNaN(y))
        return quietNaN;
    if (isInfinity(x))
        return isInfinity(y) ? quietNaN : sign | infinityBits;
    if (isInfinity(y))
        return sign;
    if (isZero(y))
        return isZero(x) ? quietNaN : sign | infinityBits;
    if (isZero(x))
        return sign;

    Bits m = 0, n = 0;
    int e = 0, f = 0;
    normalized(x, m, e);
    normalized(y, n, f);
    int exponent = e - f;
    if (m < n) { // the quotient's leading bit comes one place later
        m <<= 1;
        --exponent;
    }
    // 113 quotient bits and the round bit, one at a time; the remainder stays below 2n.
    Bits q = 0;
    Bits remainder = m;
    for (int i = 0; i < fractionBits + 2; ++i) {
        q <<= 1;
        if (remainder >= n) {
            remainder -= n;
            q |= 1;
        }
        remainder <<= 1;
    }
    return rounded(negative, exponent, q >> 1, (q & 1) != 0, remainder != 0);
}

bool isQuotient(Bits a, Bits b, Bits q)
{
    const Unpacked x = unpack(a), y = unpack(b), z = unpack(q);
    if (!isFiniteNonzero(x) || !isFiniteNonzero(y) || z.exponent == 0 || z.exponent == exponentAll
        || z.negative != (x.negative != y.negative))
        return false;
    Bits m = 0, n = 0;
    int e = 0, f = 0;
    normalized(x, m, e);
    normalized(y, n, f);
    const Bits s = z.fraction | hiddenBit;
    const int shift = e - f - (z.exponent - exponentBias) + fractionBits; // 112 or 113
    if (shift != fractionBits && shift != fractionBits + 1)
        return false;
    // a / b is q when m 2^shift / n lies within half a unit of s: |m 2^shift - s n| <= n / 2,
    // the equality only for an even s.
    const Wide scaled { m >> (128 - shift), m << shift };
    const Wide p = wideProduct(s, n);
    const bool above = scaled.high != p.high ? scaled.high > p.high : scaled.low > p.low;
    const Wide &big = above ? scaled : p, &small = above ? p : scaled;
    if (big.high - small.high - (big.low < small.low ? 1 : 0) != 0)
        return false;
    const Bits d = big.low - small.low;
    if (d >= n)
        return false;
    return 2 * d < n || (2 * d == n && (s & 1) == 0);
}

} // namespace binary128
