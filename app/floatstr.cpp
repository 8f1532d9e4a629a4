// SPDX-License-Identifier: GPL-3.0-or-later
#include "floatstr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr uint64_t powersOfTen[] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};

std::string padLeft(std::string text, int32_t width)
{
    if (static_cast<int64_t>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

// Raises the digits [begin, end) by one in the last place; true when a carry leaves the first.
bool roundUp(char *begin, char *end)
{
    for (char *p = end; p != begin;) {
        --p;
        if (*p != '9') {
            ++*p;
            return false;
        }
        *p = '0';
    }
    return true;
}

// The 18 significant digits of a positive finite value, rounded to nearest (ties to even),
// and its decimal exponent.
int significantDigits(long double magnitude, char digits[18])
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.17Le", magnitude);
    digits[0] = buffer[0];
    std::memcpy(digits + 1, buffer + 2, 17);
    return std::atoi(buffer + 20);
}

// A finite magnitude as significand * 2^exponent, exactly: the 64-bit significand of the
// 80-bit value (read from its bits, as converting it would cost more than all the rest).
struct Binary
{
    uint64_t significand;
    int exponent;
};

static_assert(std::numeric_limits<long double>::digits == 64, "80-bit extended long double");

Binary binary(long double magnitude)
{
    uint64_t significand = 0;
    uint16_t signAndExponent = 0;
    std::memcpy(&significand, &magnitude, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char *>(&magnitude) + sizeof significand,
                sizeof signAndExponent);
    const int biased = signAndExponent & 0x7fff; // 0 for zero and the denormals
    return { significand, std::max(biased, 1) - 16383 - 63 };
}

// value / 2^shift rounded to nearest, ties to even; value below 2^127.
Wide shiftRounded(Wide value, int shift)
{
    if (shift <= 0)
        return value;
    if (shift > 127)
        return 0;
    const Wide quotient = value >> shift;
    const Wide remainder = value - (quotient << shift);
    const Wide half = Wide(1) << (shift - 1);
    return remainder > half || (remainder == half && (quotient & 1)) ? quotient + 1 : quotient;
}

// value / divisor rounded to nearest, ties to even; divisor below 2^127.
Wide divideRounded(Wide value, Wide divisor, Wide &truncated)
{
    truncated = value / divisor;
    const Wide twice = (value - truncated * divisor) * 2;
    return twice > divisor || (twice == divisor && (truncated & 1)) ? truncated + 1 : truncated;
}

// Writes the decimal digits of value, at least minimum of them with leading zeros; returns
// how many.
int decimalDigits(uint64_t value, int minimum, char *digits)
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

// The decimal expansion of a magnitude below 10 to 17 decimals, rounded to nearest (ties to
// even): 18 digits, or 19 when it rounds up to 10. Returns how many.
int fixedDigits(long double magnitude, char *digits)
{
    const Binary b = binary(magnitude); // exponent -60 or less below 10
    const Wide scaled = shiftRounded(Wide(b.significand) * powersOfTen[17], -b.exponent);
    return decimalDigits(static_cast<uint64_t>(scaled), 18, digits);
}

// The 18 significant digits of a magnitude from 10 to below 2^120, rounded to nearest (ties to
// even), and its decimal exponent.
int leadingDigits(long double magnitude, char digits[18])
{
    const Binary b = binary(magnitude);
    constexpr uint64_t lowest = powersOfTen[17], highest = powersOfTen[18];
    // floor(log10(2^(binary exponent - 1))): the decimal exponent or one below it.
    int exponent = ((b.exponent + 63) * 78913) >> 18;
    Wide rounded = 0, truncated = 0;
    for (;;) {
        if (exponent <= 17) {
            const Wide scaled = Wide(b.significand) * powersOfTen[17 - exponent];
            if (b.exponent >= 0) {
                rounded = truncated = scaled << b.exponent;
            } else {
                truncated = scaled >> -b.exponent;
                rounded = shiftRounded(scaled, -b.exponent);
            }
        } else {
            const Wide divisor = powersOfTen[exponent - 17];
            rounded = b.exponent >= 0
                ? divideRounded(Wide(b.significand) << b.exponent, divisor, truncated)
                : divideRounded(b.significand, divisor << -b.exponent, truncated);
        }
        if (truncated >= highest)
            ++exponent;
        else if (truncated < lowest)
            --exponent;
        else
            break;
    }
    if (rounded == highest) { // 9.99...95 and up: 1.00... of the next power
        rounded = lowest;
        ++exponent;
    }
    decimalDigits(static_cast<uint64_t>(rounded), 18, digits);
    return exponent;
}

} // namespace

std::string ScientificStr(long double value, int32_t digits)
{
    const int n = std::clamp(digits, 2, 18);
    if (!std::isfinite(value)) // has no digits to show; the checked arithmetic never makes one
        return padLeft(std::isnan(value) ? "Nan" : value > 0 ? "+Inf" : "-Inf", n + 8);
    const long double magnitude = std::fabs(value);
    char mantissa[19];
    int exponent = 0;
    if (magnitude == 0) {
        std::memset(mantissa, '0', n);
    } else {
        char all[18];
        exponent = significantDigits(magnitude, all);
        std::memcpy(mantissa, all, n);
        if (n < 18 && all[n] >= '5' && roundUp(mantissa, mantissa + n)) {
            mantissa[0] = '1'; // 9.99... carried into 10.00...
            ++exponent;
        }
    }

    std::string text;
    text.reserve(n + 8);
    text += std::signbit(value) ? '-' : ' ';
    text += mantissa[0];
    text += '.';
    text.append(mantissa + 1, n - 1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
    text += tail;
    return text;
}

std::string FloatStr(long double value, int32_t width, int32_t decimals)
{
    if (std::isnan(value))
        return padLeft("Nan", width);
    if (std::isinf(value))
        return padLeft(value > 0 ? "+Inf" : "-Inf", width);
    const long double magnitude = std::fabs(value);
    if (magnitude >= 0x1p120L || decimals < 0)
        return padLeft(ScientificStr(value, std::max(2, std::min(18, width - 8))), width);

    // Digits of the expansion, the decimal point after the first integerDigits of them.
    char digits[48];
    int count = 0;
    int integerDigits = 0;
    if (magnitude < 10) {
        count = fixedDigits(magnitude, digits);
        integerDigits = count - 17;
    } else {
        integerDigits = leadingDigits(magnitude, digits) + 1;
        count = 18;
    }

    // Keep the integer digits and `decimals` more; later positions of the expansion are 0.
    const size_t kept = static_cast<size_t>(integerDigits) + static_cast<size_t>(decimals);
    char local[64];
    std::string large;
    char *number = local; // one spare place in front for a carry
    if (kept + 1 > sizeof local) {
        large.assign(kept + 1, '0');
        number = large.data();
    } else {
        std::memset(number, '0', kept + 1);
    }
    std::memcpy(number + 1, digits, std::min<size_t>(count, kept));
    const char firstCut = kept < static_cast<size_t>(count) ? digits[kept] : '0';
    if (firstCut >= '5')
        roundUp(number, number + kept + 1);

    // Blanks up to the width, the sign, the integer part without leading zeros (at least one
    // digit), then the decimals.
    const size_t integerEnd = static_cast<size_t>(integerDigits) + 1;
    size_t first = 0;
    while (first + 1 < integerEnd && number[first] == '0')
        ++first;
    const bool negative = std::signbit(value);
    const size_t integerLength = integerEnd - first;
    const size_t length = (negative ? 1 : 0) + integerLength
        + (decimals > 0 ? 1 + static_cast<size_t>(decimals) : 0);
    const size_t padding = static_cast<int64_t>(length) < width ? width - length : 0;
    std::string text(padding + length, ' ');
    char *out = text.data() + padding;
    if (negative)
        *out++ = '-';
    std::memcpy(out, number + first, integerLength);
    out += integerLength;
    if (decimals > 0) {
        *out++ = '.';
        std::memcpy(out, number + integerEnd, static_cast<size_t>(decimals));
    }
    return text;
}

std::string IntStr(int32_t value)
{
    return std::to_string(value);
}
