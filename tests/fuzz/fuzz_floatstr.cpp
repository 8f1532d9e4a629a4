// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for FloatStr and the value-file number format: any 80-bit value, in the widths
// and decimals the program uses and a few more, reads back within the format's precision.
#include "floatstr.h"
#include "fuzzcheck.h"
#include "textconvert.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

struct Format
{
    int32_t width;
    int32_t decimals;
};

// The program's own formats first, then others up to 20 decimals and wide scientific fields.
// clang-format off
constexpr Format formats[] = {
    {1, 0}, {15, 9}, {15, 4}, {8, 4}, {15, 10}, {10, 4}, {5, 2}, {7, 4},
    {1, 1}, {1, 2}, {1, 4}, {8, 3}, {1, 15}, {1, 16}, {1, 17}, {1, 20},
    {23, -1}, {20, 12}, {26, 18}, {30, 20},
};
// clang-format on
constexpr size_t formatCount = sizeof formats / sizeof formats[0];

// The 80-bit encodings the x87 unit refuses (integer bit not matching the exponent:
// pseudo-denormals, unnormals, pseudo-infinities and pseudo-NaNs).
bool validEncoding(const uint8_t bytes[10])
{
    const bool integerBit = bytes[7] & 0x80;
    const bool zeroExponent = bytes[8] == 0 && (bytes[9] & 0x7f) == 0;
    return integerBit != zeroExponent;
}

std::string describe(long double value, Format format, const std::string &text)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "value %La (%.21Lg), width %d, decimals %d: \"", value,
                  value, format.width, format.decimals);
    return buffer + text + "\"";
}

// The text is blanks up to the width (none when the number alone fills it) and the number.
std::string_view number(const std::string &text, int32_t width, const std::string &detail)
{
    const size_t blanks = text.find_first_not_of(' ');
    fuzzCheck(blanks != std::string::npos, "a text of blanks only", detail);
    fuzzCheck(text.size() >= static_cast<size_t>(std::max(width, 1)), "shorter than the width",
              detail);
    return std::string_view(text).substr(blanks);
}

// 10^exponent as an 80-bit value (0 below the smallest denormal).
long double powerOfTen(int exponent)
{
    return std::pow(10.0L, static_cast<long double>(exponent));
}

// Read back with textToExtended, a text must lie within this distance of its value:
//   fixed point, d decimals:  0.5e-d (the cut) plus half a unit of the expansion's last digit,
//       0.5e-17 below 10, 0.5 * 10^(k - 18) from 10 on with k integer digits in the text;
//   scientific, n digits, exponent E in the text (FloatStr from 2^120 on or with negative
//       decimals, n = max(2, min(18, width - 8)); the value-file number, n = 15):
//       0.5 * 10^(E - n + 1) (the n-th digit) + 0.5 * 10^(E - 17) (the 18-digit expansion);
// each plus one unit in the last place of the reading, which rounds the text's decimal value
// to the nearest 80-bit value (|value| * 2^-63, and 2^-16445 for denormals), and 2^-50 relative
// for forming the bound in 80 bits. A text above the largest 80-bit value may overflow when
// read, only for a value within the bound of that largest value.
void checkReadsBack(long double value, long double tolerance, const std::string &text,
                    const std::string &detail)
{
    long double read = 0;
    try {
        read = textToExtended(text).value();
    } catch (const FloatFault &) {
        // Rounded up beyond the largest 80-bit value, the text no longer fits the format.
        fuzzCheck(std::fabs(value) + tolerance >= std::numeric_limits<long double>::max(),
                  "the text does not read back", detail);
        return;
    }
    fuzzCheck(std::signbit(read) == std::signbit(value), "the sign does not read back", detail);
    const long double allowed = tolerance * (1 + 0x1p-50L)
        + std::max(std::fabs(value), std::fabs(read)) * 0x1p-63L + 0x1p-16445L;
    fuzzCheck(std::fabs(read - value) <= allowed, "the text reads back too far off", detail);
}

// Scientific form with n digits: [blank or "-"] d "." (n-1 digits) "E" sign 4 digits.
// Returns its decimal exponent.
int checkScientific(std::string_view text, int n, long double value, const std::string &detail)
{
    fuzzCheck(text.size() == static_cast<size_t>(n) + 8, "a scientific length other than n + 8",
              detail);
    fuzzCheck(text[0] == (std::signbit(value) ? '-' : ' '), "a wrong scientific sign", detail);
    fuzzCheck(text[2] == '.' && text[n + 2] == 'E' && (text[n + 3] == '+' || text[n + 3] == '-'),
              "a malformed scientific text", detail);
    for (int i = 1; i < n + 8; ++i)
        if (i != 2 && i != n + 2 && i != n + 3)
            fuzzCheck(text[i] >= '0' && text[i] <= '9', "a non-digit in the scientific text",
                      detail);
    fuzzCheck((text[1] == '0') == (value == 0), "a leading zero digit", detail);
    const int exponent = std::atoi(std::string(text.substr(n + 4)).c_str());
    return text[n + 3] == '-' ? -exponent : exponent;
}

// Scientific form: half a unit of its n-th digit, plus half a unit of the 18th digit of the
// expansion it is rounded from (the rounding to n digits looks only at that expansion).
void checkScientificReadsBack(long double value, int n, const std::string &text,
                              std::string_view numberText, const std::string &detail)
{
    const int exponent = checkScientific(numberText, n, value, detail);
    const long double tolerance
        = 0.5L * powerOfTen(exponent - n + 1) + 0.5L * powerOfTen(exponent - 17);
    checkReadsBack(value, tolerance, text, detail);
}

void checkFloatStr(long double value, Format format)
{
    const std::string text = FloatStr(value, format.width, format.decimals);
    const std::string detail = describe(value, format, text);
    const long double magnitude = std::fabs(value);

    if (magnitude >= 0x1p120L || format.decimals < 0) {
        // n + 8 characters (the first a blank for a positive value) after the padding.
        const int n = std::max(2, std::min(18, format.width - 8));
        const size_t length = static_cast<size_t>(n) + 8;
        fuzzCheck(text.size() == std::max(length, static_cast<size_t>(format.width)),
                  "a scientific field of the wrong width", detail);
        fuzzCheck(text.find_first_not_of(' ') >= text.size() - length, "a non-blank in the padding",
                  detail);
        checkScientificReadsBack(value, n, text,
                                 std::string_view(text).substr(text.size() - length), detail);
        return;
    }
    const std::string_view numberText = number(text, format.width, detail);

    // Fixed point: sign, integer digits without leading zeros, "." and exactly `decimals`
    // digits (no "." for 0 decimals).
    size_t i = 0;
    if (std::signbit(value)) {
        fuzzCheck(numberText[0] == '-', "a missing \"-\"", detail);
        ++i;
    }
    const size_t integerStart = i;
    while (i < numberText.size() && numberText[i] >= '0' && numberText[i] <= '9')
        ++i;
    const size_t integerDigits = i - integerStart;
    fuzzCheck(integerDigits >= 1, "no integer digit", detail);
    fuzzCheck(integerDigits == 1 || numberText[integerStart] != '0', "a leading zero", detail);
    if (format.decimals > 0) {
        fuzzCheck(i < numberText.size() && numberText[i] == '.', "a missing \".\"", detail);
        const std::string_view fraction = numberText.substr(i + 1);
        fuzzCheck(fraction.size() == static_cast<size_t>(format.decimals)
                      && fraction.find_first_not_of("0123456789") == std::string_view::npos,
                  "not exactly the decimals asked for", detail);
    } else {
        fuzzCheck(i == numberText.size(), "a fraction with 0 decimals", detail);
    }
    if (text.size() > static_cast<size_t>(format.width))
        fuzzCheck(text[0] != ' ', "blanks beyond the width", detail);

    // Half a unit of the last decimal, from the cut; plus half a unit of the expansion's last
    // digit: the 17th decimal below 10, the 18th significant digit from 10 on (counted from
    // the integer digits shown, which a carry may have raised by one: the larger bound).
    const long double expansionUnit
        = magnitude < 10 ? powerOfTen(-17) : powerOfTen(static_cast<int>(integerDigits) - 18);
    const long double tolerance = 0.5L * powerOfTen(-format.decimals) + 0.5L * expansionUnit;
    checkReadsBack(value, tolerance, text, detail);
}

// Value-file number: the scientific form with 15 digits, 23 characters.
void checkValueFileNumber(long double value)
{
    const std::string text = ScientificStr(value, 15);
    const std::string detail = describe(value, Format { 23, 15 }, text);
    checkScientificReadsBack(value, 15, text, text, detail);
}

void checkSpecial(long double value, Format format)
{
    const std::string text = FloatStr(value, format.width, format.decimals);
    const std::string word = std::isnan(value) ? "Nan" : value > 0 ? "+Inf" : "-Inf";
    std::string padded = word;
    if (static_cast<int32_t>(padded.size()) < format.width)
        padded.insert(0, static_cast<size_t>(format.width) - padded.size(), ' ');
    fuzzCheck(text == padded, "a wrong text for a NaN or infinity", describe(value, format, text));
}

} // namespace

// Input: the 10 bytes of an 80-bit value (little-endian, as in memory), then one byte that
// picks the width and decimals.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 10 || !validEncoding(data))
        return 0;
    long double value = 0;
    static_assert(sizeof value >= 10);
    std::memcpy(&value, data, 10);
    const Format format = formats[size > 10 ? data[10] % formatCount : 0];
    if (!std::isfinite(value)) {
        checkSpecial(value, format);
        return 0;
    }
    checkFloatStr(value, format);
    checkValueFileNumber(value);
    return 0;
}
