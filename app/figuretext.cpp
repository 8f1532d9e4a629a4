// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of the reports as text.
#include "figuretext.h"

#include "engineering.h"
#include "floatchars.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// `precision` as printf takes it, but never a decimal comma: the windows set the C library's
// locale.
std::string printed(double value, std::chars_format format, int precision)
{
    char buffer[400];
    const auto written = floatToChars(buffer, buffer + sizeof buffer, value, format, precision);
    return std::string(buffer, written.ptr);
}

// A long double beyond the range of a double (a Q from a resistance of 1e-310 ohms) through
// printf, its decimal comma, if any, made a point.
std::string printedWide(long double value, const char *format, int precision)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, format, precision, value);
    std::string text = buffer;
    for (char &c : text)
        c = c == ',' ? '.' : c;
    return text;
}

bool fitsDouble(long double value)
{
    return std::isfinite(double(value)) && (value == 0 || double(value) != 0);
}

} // namespace

std::string shareText(long double share)
{
    return printed(double(100 * share), std::chars_format::fixed, 4) + " %";
}

std::string shareTextAtMost(long double share)
{
    // Ten-thousandths of a percent, as a share read back from the text (its digits, exactly
    // rounded) compares with `share`.
    long double units = std::floor(share * 1000000);
    const auto readBack = [](long double count) {
        char digits[64];
        std::snprintf(digits, sizeof digits, "%.0Lfe-6", count);
        return std::strtold(digits, nullptr);
    };
    // The product may round across a whole number either way.
    if (readBack(units + 1) <= share)
        units += 1;
    else if (readBack(units) > share)
        units -= 1;
    return printed(double(units / 10000), std::chars_format::fixed, 4) + " %";
}

std::string changeText(long double change)
{
    const std::string number = printed(double(100 * change), std::chars_format::general, 3);
    return (number.front() == '-' ? number : "+" + number) + " %";
}

std::string qualityText(long double Q)
{
    if (std::isinf(Q))
        return "\xE2\x88\x9E";
    if (!fitsDouble(Q))
        return printedWide(Q, "%.*Lg", 6);
    return printed(double(Q), std::chars_format::general, 6);
}

std::string timeText(long double seconds)
{
    return EngineeringStr(double(seconds), "s", 6);
}

std::string fixedText(long double value, int decimals)
{
    if (!fitsDouble(value))
        return printedWide(value, "%.*Lf", decimals);
    return printed(double(value), std::chars_format::fixed, decimals);
}

std::string shown6(long double value, const char *unit)
{
    return EngineeringStr(double(value), unit, 6);
}
