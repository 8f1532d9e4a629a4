// SPDX-License-Identifier: GPL-3.0-or-later
#include "textconvert.h"

#include "digits.h"

#include <cerrno>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

// Turns input text into a 32-bit integer or an extended number, whatever locale is set. Both
// conversions skip leading spaces and walk one index through the text; for decimal input, stopping
// before the end means an unusable character, which gives a reduced value instead of a fault. Only
// a value out of range throws FloatFault. textToExtended collects digits and a power of ten itself
// and leaves the rounding to decimalValue.
size_t skipBlanks(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return i;
}

// The exact decimal value digits * 10^exponent, rounded to nearest, independent of the
// locale. Digits are the decimal digits without leading zeros.
long double decimalValue(const std::string &digits, int64_t exponent)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    if (digits.empty())
        return 0.0L;
    // The digits carry no point, so the exponent places it: "15" with exponent -1 becomes "15e-1",
    // which is read as 1.5.
    std::string canonical = digits;
    canonical += 'e';
    canonical += std::to_string(exponent);
    errno = 0;
    const long double value = strtold_l(canonical.c_str(), nullptr, cLocale);
    if (std::isinf(value))
        throw FloatFault(FloatFaultKind::Overflow);
    return value; // an underflow (errno ERANGE, finite value) is no fault
}

} // namespace

int32_t textToInteger(std::string_view text)
{
    size_t i = skipBlanks(text);
    if (i < text.size() && text[i] == '$') {
        // "$FFFFFFFF" gives -1, and "$" alone gives 0. The first character that is no hexadecimal
        // digit ends the number without a fault.
        uint32_t pattern = 0; // more than eight digits keep the last 32 bits
        for (++i; i < text.size() && hexDigit(text[i]) >= 0; ++i)
            pattern = pattern * 16u + static_cast<uint32_t>(hexDigit(text[i]));
        return static_cast<int32_t>(pattern);
    }

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    uint64_t magnitude = 0;
    bool tooLarge = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
        // Holding the value at 2^32 keeps the next multiplication by ten within 64 bits, however
        // many digits follow; tooLarge remembers that it happened.
        if (magnitude > (uint64_t(1) << 32)) {
            tooLarge = true;
            magnitude = uint64_t(1) << 32;
        }
    }
    const bool whole = i == text.size();
    const bool signApplied = whole && negative;
    // The negative range reaches one further: "-2147483648" is accepted, but "2147483648" is a
    // fault.
    const uint64_t limit = signApplied ? (uint64_t(1) << 31) : (uint64_t(1) << 31) - 1;
    if (tooLarge || magnitude > limit)
        throw FloatFault(FloatFaultKind::Overflow);
    return signApplied ? static_cast<int32_t>(-static_cast<int64_t>(magnitude))
                       : static_cast<int32_t>(magnitude);
}

Extended textToExtended(std::string_view text)
{
    size_t i = skipBlanks(text);
    bool negative = false;
    const bool hasSign = i < text.size() && (text[i] == '+' || text[i] == '-');
    if (hasSign)
        negative = text[i++] == '-';
    const size_t mantissaStart = i;

    std::string digits; // mantissa digits without leading zeros
    int64_t fractionDigits = 0;
    auto takeDigit = [&](char c, bool afterPoint) {
        // A leading zero is dropped but still counts as a fraction digit: "0.05" leaves "5" with
        // two fraction digits, hence 5e-2.
        if (!(digits.empty() && c == '0'))
            digits += c;
        if (afterPoint)
            ++fractionDigits;
    };
    for (; i < text.size() && isDigit(text[i]); ++i)
        takeDigit(text[i], false);
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && isDigit(text[i]); ++i)
            takeDigit(text[i], true);

    bool usable = true;
    int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        usable = i < text.size() && isDigit(text[i]);
        for (; i < text.size() && isDigit(text[i]); ++i) // saturates far beyond the range
            exponent = std::min<int64_t>(exponent * 10 + (text[i] - '0'), int64_t(1) << 40);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != text.size())
        usable = false;

    if (!usable)
        return Extended(decimalValue(digits, 0));
    if (hasSign && mantissaStart == text.size())
        return Extended(0.0L); // a sign alone
    // For "1.25e3" the digits are 125 and the exponent is 3 - 2 = 1, giving 1250.
    const long double magnitude = decimalValue(digits, exponent - fractionDigits);
    return Extended(negative ? -magnitude : magnitude);
}
