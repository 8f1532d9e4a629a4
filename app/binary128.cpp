// SPDX-License-Identifier: GPL-3.0-or-later
#include "binary128.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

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

// The rules of the operations at full generality (denormals, special values, results out of
// the normal range), with 128-bit integers.
Bits exactProduct(Bits a, Bits b)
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

} // namespace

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

namespace {

bool exactIsQuotient(Bits a, Bits b, Bits q)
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

// The common case on 64-bit words: WebAssembly has no 128-bit arithmetic, and each __int128
// multiplication or shift by a variable amount there is a call.
struct Words
{
    uint64_t hi = 0, lo = 0;
};

constexpr uint64_t fractionHighMask = (uint64_t(1) << 48) - 1;
constexpr uint64_t hiddenHighBit = uint64_t(1) << 48;

Words wordsOf(Bits b)
{
    return { static_cast<uint64_t>(b >> 64), static_cast<uint64_t>(b) };
}

unsigned exponentOf(Words w)
{
    return unsigned(w.hi >> 48) & exponentAll;
}

bool isNormal(unsigned exponent)
{
    return exponent - 1 < unsigned(exponentAll - 1);
}

Words significandOf(Words w)
{
    return { (w.hi & fractionHighMask) | hiddenHighBit, w.lo };
}

// a * b = hi * 2^64 + lo from four 32-bit partial products.
void multiply64(uint64_t a, uint64_t b, uint64_t &hi, uint64_t &lo)
{
    const uint64_t a0 = uint32_t(a), a1 = a >> 32, b0 = uint32_t(b), b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t middle = (p00 >> 32) + uint32_t(p01) + uint32_t(p10);
    lo = (middle << 32) | uint32_t(p00);
    hi = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}

// The product of two significands below 2^113, least significant word first.
std::array<uint64_t, 4> significandProduct(Words m, Words n)
{
    uint64_t h0 = 0, l0 = 0, h1 = 0, l1 = 0, h2 = 0, l2 = 0, h3 = 0, l3 = 0;
    multiply64(m.lo, n.lo, h0, l0);
    multiply64(m.lo, n.hi, h1, l1);
    multiply64(m.hi, n.lo, h2, l2);
    multiply64(m.hi, n.hi, h3, l3);
    uint64_t r1 = h0 + l1;
    uint64_t carry = r1 < l1 ? 1 : 0;
    r1 += l2;
    carry += r1 < l2 ? 1 : 0;
    uint64_t r2 = h1 + carry; // h1 below 2^49: no carry out
    r2 += h2;
    uint64_t carry2 = r2 < h2 ? 1 : 0;
    r2 += l3;
    carry2 += r2 < l3 ? 1 : 0;
    return { l0, r1, r2, h3 + carry2 };
}

} // namespace

Bits product(Bits a, Bits b)
{
    const Words x = wordsOf(a), y = wordsOf(b);
    const unsigned ex = exponentOf(x), ey = exponentOf(y);
    if (isNormal(ex) && isNormal(ey)) {
        const std::array<uint64_t, 4> p = significandProduct(significandOf(x), significandOf(y));
        // p in [2^224, 2^226): the leading 113 bits, the next one and whether any is set below.
        const bool top = (p[3] >> 33) != 0;
        const int below = top ? 49 : 48; // bits of p[1] below the kept ones
        uint64_t lo = (p[1] >> below) | (p[2] << (64 - below));
        uint64_t hi = (p[2] >> below) | (p[3] << (64 - below));
        const bool roundBit = ((p[1] >> (below - 1)) & 1) != 0;
        const bool sticky = (p[1] & ((uint64_t(1) << (below - 1)) - 1)) != 0 || p[0] != 0;
        int biased = int(ex) + int(ey) - exponentBias + (top ? 1 : 0);
        if (roundBit && (sticky || (lo & 1))) {
            hi += ++lo == 0 ? 1 : 0;
            if (hi >> 49) { // rounded up to 2^113
                lo = (lo >> 1) | (hi << 63);
                hi >>= 1;
                ++biased;
            }
        }
        if (biased > 0 && biased < exponentAll) {
            const uint64_t sign = (x.hi ^ y.hi) & (uint64_t(1) << 63);
            return (Bits(sign | (uint64_t(biased) << 48) | (hi & fractionHighMask)) << 64) | lo;
        }
    }
    return exactProduct(a, b);
}

bool isQuotient(Bits a, Bits b, Bits q)
{
    const Words x = wordsOf(a), y = wordsOf(b), z = wordsOf(q);
    const unsigned ex = exponentOf(x), ey = exponentOf(y), ez = exponentOf(z);
    if (!isNormal(ex) || !isNormal(ey) || !isNormal(ez))
        return exactIsQuotient(a, b, q);
    if (((x.hi ^ y.hi ^ z.hi) >> 63) != 0)
        return false;
    const int shift = int(ex) - int(ey) - (int(ez) - exponentBias) + fractionBits;
    if (shift != fractionBits && shift != fractionBits + 1)
        return false;
    // |m 2^shift - s n| <= n / 2, the equality only for an even s.
    const Words m = significandOf(x), n = significandOf(y), s = significandOf(z);
    const int up = shift - 64; // 48 or 49
    const std::array<uint64_t, 4> scaled { 0, m.lo << up, (m.lo >> (64 - up)) | (m.hi << up),
                                           m.hi >> (64 - up) };
    const std::array<uint64_t, 4> p = significandProduct(s, n);
    int i = 3;
    while (i > 0 && scaled[size_t(i)] == p[size_t(i)])
        --i;
    const bool above = scaled[size_t(i)] > p[size_t(i)];
    const std::array<uint64_t, 4> &big = above ? scaled : p, &small = above ? p : scaled;
    uint64_t d[4];
    uint64_t borrow = 0;
    for (size_t w = 0; w < 4; ++w) {
        const uint64_t difference = big[w] - small[w];
        d[w] = difference - borrow;
        borrow = (big[w] < small[w] || difference < borrow) ? 1 : 0;
    }
    if (d[3] != 0 || d[2] != 0)
        return false;
    const Words difference { d[1], d[0] };
    const auto less = [](Words u, Words v) { return u.hi != v.hi ? u.hi < v.hi : u.lo < v.lo; };
    if (!less(difference, n))
        return false;
    const Words twice { (difference.hi << 1) | (difference.lo >> 63), difference.lo << 1 };
    if (less(twice, n))
        return true;
    return twice.hi == n.hi && twice.lo == n.lo && (s.lo & 1) == 0;
}

namespace {

Words shiftedLeft(Words w, int by) // by from 1 to 63
{
    return { (w.hi << by) | (w.lo >> (64 - by)), w.lo << by };
}

// w shifted right, the bits shifted out kept as one sticky bit at the bottom.
Words shiftedRightSticky(Words w, int by) // by from 1 to 127
{
    Words r;
    bool sticky = false;
    if (by < 64) {
        sticky = (w.lo & ((uint64_t(1) << by) - 1)) != 0;
        r = { w.hi >> by, (w.lo >> by) | (w.hi << (64 - by)) };
    } else {
        sticky = w.lo != 0 || (by > 64 && (w.hi & ((uint64_t(1) << (by - 64)) - 1)) != 0);
        r = { 0, by == 64 ? w.hi : w.hi >> (by - 64) };
    }
    r.lo |= sticky ? 1 : 0;
    return r;
}

int topBit(Words w) // w not 0
{
    return w.hi != 0 ? 127 - __builtin_clzll(w.hi) : 63 - __builtin_clzll(w.lo);
}

} // namespace

bool sum(Bits a, Bits b, Bits &result)
{
    Words x = wordsOf(a), y = wordsOf(b);
    unsigned ex = exponentOf(x), ey = exponentOf(y);
    if (!isNormal(ex) || !isNormal(ey))
        return false;
    constexpr uint64_t magnitudeMask = ~(uint64_t(1) << 63);
    if ((x.hi & magnitudeMask) < (y.hi & magnitudeMask)
        || ((x.hi & magnitudeMask) == (y.hi & magnitudeMask) && x.lo < y.lo)) {
        std::swap(x, y);
        std::swap(ex, ey);
    }
    const bool subtract = ((x.hi ^ y.hi) >> 63) != 0;
    // Three more bits below the significands (guard, round and sticky): the hidden bit at 115.
    const Words m = shiftedLeft(significandOf(x), 3);
    Words n = shiftedLeft(significandOf(y), 3);
    const int apart = int(ex - ey);
    if (apart >= 120)
        n = { 0, 1 };
    else if (apart > 0)
        n = shiftedRightSticky(n, apart);
    int exponent = int(ex);
    Words r;
    if (!subtract) {
        r = { m.hi + n.hi, m.lo + n.lo };
        r.hi += r.lo < m.lo ? 1 : 0;
        if (r.hi >> 52) { // a carry to bit 116
            r = shiftedRightSticky(r, 1);
            ++exponent;
        }
    } else {
        r = { m.hi - n.hi - (m.lo < n.lo ? 1 : 0), m.lo - n.lo };
        if (r.hi == 0 && r.lo == 0) {
            result = 0; // x + (-x) is +0
            return true;
        }
        const int shift = 115 - topBit(r);
        if (shift > 0) {
            if (shift >= 64)
                r = { r.lo << (shift - 64), 0 };
            else
                r = shiftedLeft(r, shift);
            exponent -= shift;
        }
    }
    if (exponent <= 0)
        return false; // a denormal result
    const unsigned low = unsigned(r.lo & 7);
    Words q { r.hi >> 3, (r.lo >> 3) | (r.hi << 61) };
    if (low > 4 || (low == 4 && (q.lo & 1))) {
        q.hi += ++q.lo == 0 ? 1 : 0;
        if (q.hi >> 49) { // rounded up to 2^113
            q = { q.hi >> 1, (q.lo >> 1) | (q.hi << 63) };
            ++exponent;
        }
    }
    if (exponent >= exponentAll)
        return false;
    const uint64_t sign = x.hi & (uint64_t(1) << 63);
    result = (Bits(sign | (uint64_t(exponent) << 48) | (q.hi & fractionHighMask)) << 64) | q.lo;
    return true;
}

} // namespace binary128
