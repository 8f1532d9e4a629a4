// SPDX-License-Identifier: GPL-3.0-or-later
#include "floatstr.h"

#include "decimalexpansion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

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
        count = decimalexpansion::fixedDigits(magnitude, digits);
        integerDigits = count - 17;
    } else {
        integerDigits = decimalexpansion::leadingDigits(magnitude, digits) + 1;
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
