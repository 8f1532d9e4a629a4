// SPDX-License-Identifier: GPL-3.0-or-later
#include "floatchars.h"

#include <version>

#if !defined(__cpp_lib_to_chars)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#endif

#if defined(__cpp_lib_to_chars)

// Writes floating values into a caller's character range, without a terminating null. One of two
// sets of the same four overloads is compiled: thin calls to std::to_chars, or a fallback on
// printf. In the fallback, the overloads without a precision search for the fewest digits that
// read back as the value and derive the fixed form from that scientific text. The fallback's
// finished texts pass through one bounded copy into the range.
std::to_chars_result floatToChars(char *first, char *last, double value)
{
    return std::to_chars(first, last, value);
}

std::to_chars_result floatToChars(char *first, char *last, long double value)
{
    return std::to_chars(first, last, value);
}

std::to_chars_result floatToChars(char *first, char *last, double value, std::chars_format format)
{
    return std::to_chars(first, last, value, format);
}

std::to_chars_result floatToChars(char *first, char *last, double value, std::chars_format format,
                                  int precision)
{
    return std::to_chars(first, last, value, format, precision);
}

#else

// The standard library has no floating to_chars (as libc++ before version 17): printf's
// correctly rounded digits, at the first precision that strtod reads back as the value, are
// the shortest digits; laid out as to_chars lays them out.
namespace {

std::to_chars_result copied(char *first, char *last, const std::string &text)
{
    // All or nothing: a text that is too long leaves the range untouched, and one that fills it
    // exactly is accepted.
    if (text.size() > static_cast<size_t>(last - first))
        return { last, std::errc::value_too_large };
    std::memcpy(first, text.data(), text.size());
    return { first + text.size(), std::errc() };
}

bool isFinite(long double value)
{
    // NaN fails the first comparison; an infinity fails the second, since infinity minus itself is
    // NaN.
    return value == value && value - value == 0;
}

// The shortest scientific text of the value, "d.ddde±xx".
template<class T> std::string shortestScientific(T value)
{
    char text[64];
    // Precision counts digits after the point: 1.25 tries "1e+00" and "1.2e+00" and stops at
    // "1.25e+00". The caps only guarantee an end, as for a NaN, which never compares equal;
    // callers sort those out first.
    for (int precision = 0;; ++precision) {
        if constexpr (sizeof(T) == sizeof(double)) {
            std::snprintf(text, sizeof text, "%.*e", precision, double(value));
            if (std::strtod(text, nullptr) == value || precision >= 17)
                return text;
        } else {
            std::snprintf(text, sizeof text, "%.*Le", precision, static_cast<long double>(value));
            if (std::strtold(text, nullptr) == value || precision >= 40)
                return text;
        }
    }
}

// The same digits in the fixed form: "123.45", "0.00012", "12000".
std::string fixedFrom(const std::string &scientific)
{
    const size_t e = scientific.find('e');
    const bool negative = scientific[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (scientific[i] != '.')
            digits += scientific[i];
    // atoi takes the sign too: "e-04" gives -4.
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string text = negative ? "-" : "";
    // "1.2e-04" has digits "12" and exponent -4, so three zeros follow "0.": "0.00012".
    if (exponent < 0) {
        text += "0.";
        text.append(static_cast<size_t>(-exponent - 1), '0');
        text += digits;
    } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
        // No point is needed when the digits end at or before the units: "1.2e+04" gets 5 - 2 = 3
        // zeros, "12000".
        text += digits;
        text.append(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        text += digits.substr(0, static_cast<size_t>(exponent) + 1);
        text += '.';
        text += digits.substr(static_cast<size_t>(exponent) + 1);
    }
    return text;
}

std::string nonFinite(long double value)
{
    // A NaN's sign shows only in its sign bit, because every ordered comparison with it is false.
    return value != value ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
}

template<class T> std::string shortest(T value)
{
    if (!isFinite(value))
        return nonFinite(value);
    const std::string scientific = shortestScientific(value);
    const std::string fixed = fixedFrom(scientific);
    // 10000 ties with "1e+04" at five characters and stays fixed; 100000 is longer than "1e+05"
    // and turns scientific.
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

} // namespace

std::to_chars_result floatToChars(char *first, char *last, double value)
{
    return copied(first, last, shortest(value));
}

std::to_chars_result floatToChars(char *first, char *last, long double value)
{
    return copied(first, last, shortest(value));
}

std::to_chars_result floatToChars(char *first, char *last, double value, std::chars_format format)
{
    // Must come before fixedFrom, which relies on finding an 'e' that "inf" and "nan" lack.
    if (!isFinite(value))
        return copied(first, last, nonFinite(value));
    const std::string scientific = shortestScientific(value);
    return copied(first, last,
                  format == std::chars_format::fixed            ? fixedFrom(scientific)
                      : format == std::chars_format::scientific ? scientific
                                                                : shortest(value));
}

std::to_chars_result floatToChars(char *first, char *last, double value, std::chars_format format,
                                  int precision)
{
    // The largest double has 309 integer digits, so with sign, point and null the fixed form has
    // room for 88 decimals.
    char text[400];
    const char *pattern = format == std::chars_format::fixed ? "%.*f"
        : format == std::chars_format::scientific            ? "%.*e"
                                                             : "%.*g";
    const int length = std::snprintf(text, sizeof text, pattern, precision, value);
    // snprintf returns the length the whole text needs, so a cut text is refused here, even if the
    // caller's range could hold it.
    if (length < 0 || length >= int(sizeof text))
        return { last, std::errc::value_too_large };
    return copied(first, last, std::string(text, static_cast<size_t>(length)));
}

#endif
