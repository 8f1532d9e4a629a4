// SPDX-License-Identifier: GPL-3.0-or-later
#include "engineering.h"

#include "floatchars.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// The prefixes by the exponent of their power of a thousand, from pico (-4) to giga (3).
constexpr std::array<const char *, 8> prefixes { "p", "n", "\u00b5", "m", "", "k", "M", "G" };
// Power of a thousand of the table's first entry: a power's index is power - smallestPrefixPower,
// so a prefix added in front must lower this by one.
constexpr int smallestPrefixPower = -4;

std::string withUnit(std::string number, std::string_view prefix, std::string_view unit)
{
    number += ' ';
    number += prefix;
    number += unit;
    return number;
}

} // namespace

std::string EngineeringStr(double value, std::string_view unit, int digits)
{
    digits = std::clamp(digits, 1, 17);
    if (std::isnan(value))
        return withUnit("nan", "", unit);
    if (std::isinf(value))
        return withUnit(value < 0 ? "-inf" : "inf", "", unit);
    // Negative zero compares equal too, so it loses its sign here.
    if (value == 0)
        return withUnit("0", "", unit);

    // The rounded digits and their decimal exponent, as "d.ddde±x".
    std::array<char, 64> buffer {};
    // The only rounding, done before the prefix is chosen, so a carry into the next decade already
    // shows in the exponent. The longest text, 17 digits with point and "e-308", takes 23
    // characters.
    const auto written = floatToChars(buffer.data(), buffer.data() + buffer.size(),
                                      std::fabs(value), std::chars_format::scientific, digits - 1);
    const std::string scientific(buffer.data(), written.ptr);
    const size_t e = scientific.find('e');
    std::string significant = scientific.substr(0, e);
    significant.erase(std::remove(significant.begin(), significant.end(), '.'), significant.end());
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const std::string sign = value < 0 ? "-" : "";

    // Floor division by 3, as plain division would round negative exponents towards zero: -10
    // gives -(12 / 3) = -4, so 3.6e-10 becomes 360 p.
    const int power = exponent >= 0 ? exponent / 3 : -((-exponent + 2) / 3);
    // Also keeps the index into prefixes within the table.
    if (power < smallestPrefixPower || power >= smallestPrefixPower + int(prefixes.size())) {
        std::string mantissa = significant.substr(0, 1);
        if (significant.size() > 1)
            mantissa += "." + significant.substr(1);
        return withUnit(sign + mantissa + "e" + std::to_string(exponent), "", unit);
    }
    // One to three digits before the point; zeros fill a whole part longer than the digits.
    const size_t whole = size_t(exponent - 3 * power + 1);
    // 360 at one digit is "4e+02": whole is 3, so "4" becomes "400".
    if (significant.size() < whole)
        significant.append(whole - significant.size(), '0');
    std::string number = significant.substr(0, whole);
    // No point is written when no digits are left after it.
    if (significant.size() > whole)
        number += "." + significant.substr(whole);
    return withUnit(sign + number, prefixes[size_t(power - smallestPrefixPower)], unit);
}
