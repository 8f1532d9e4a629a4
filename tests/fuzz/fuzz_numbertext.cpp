// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the strict reading of number texts: a text that passes is made only of the
// notation's characters, its plain form passes again unchanged and reads as the C library
// reads it; a text that fails points inside it or at its end. The same with each quantity's
// unit: its plain form is a text of the notation without a prefix, and a text of the notation
// without a unit means what it meant (but a length's lone m).
#include "fuzzcheck.h"
#include "numbertext.h"
#include "quantitytext.h"
#include "textconvert.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

bool isNotation(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

long double cParse(const std::string &text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtold_l(text.c_str(), nullptr, cLocale);
}

void checkDecimal(std::string_view text)
{
    const NumberTextCheck check = checkDecimalText(text);
    (void)describeNumberTextFault(text, check);
    if (!check.passed()) {
        fuzzCheck(check.position <= text.size(), "a position beyond the text", text);
        fuzzCheck(check.fault != NumberTextFault::UnusableCharacter || check.position < text.size(),
                  "an unusable character past the end", text);
        return;
    }
    for (const char c : check.text)
        fuzzCheck(isNotation(c), "a plain form with a character outside the notation", text);
    if (check.text != text) // a prefix became an exponent: the text ends in it
        fuzzCheck(check.text.starts_with(text.substr(0, check.text.find('e'))),
                  "a plain form that changes the mantissa", text);
    const NumberTextCheck again = checkDecimalText(check.text);
    fuzzCheck(again.passed() && again.text == check.text, "a plain form that changes again", text);
    const long double expected = cParse(check.text);
    try {
        const long double value = textToExtended(check.text).value();
        fuzzCheck(value == expected && std::signbit(value) == std::signbit(expected),
                  "a value other than the C library's", text);
    } catch (const FloatFault &) {
        fuzzCheck(std::isinf(expected), "an overflow fault for a value in range", text);
    }
}

void checkQuantity(std::string_view text, Quantity quantity)
{
    const NumberTextCheck check = checkQuantityText(text, quantity);
    (void)describeQuantityTextFault(text, check, quantity);
    const NumberTextCheck strict = checkDecimalText(text);
    if (!check.passed()) {
        fuzzCheck(check.position <= text.size(), "a position beyond the text", text);
        fuzzCheck(check.fault == NumberTextFault::Empty
                      || check.fault == NumberTextFault::Incomplete || check.position < text.size(),
                  "a refused character past the end", text);
        fuzzCheck(!strict.passed() || (quantity == Quantity::Length && text.ends_with('m')),
                  "a strict text refused with a quantity", text);
        return;
    }
    for (const char c : check.text)
        fuzzCheck(isNotation(c), "a plain form with a character outside the notation", text);
    fuzzCheck(checkDecimalText(check.text).passed(), "a plain form the notation refuses", text);
    if (strict.passed() && quantity != Quantity::Percentage)
        fuzzCheck(check.text == strict.text, "a strict text read otherwise with a quantity", text);
    const long double expected = cParse(check.text);
    try {
        const long double value = textToExtended(check.text).value();
        fuzzCheck(value == expected && std::signbit(value) == std::signbit(expected),
                  "a quantity's value other than the C library's", text);
    } catch (const FloatFault &) {
        fuzzCheck(std::isinf(expected), "an overflow fault for a quantity in range", text);
    }
}

void checkQuantities(std::string_view text)
{
    for (const Quantity quantity : allQuantities)
        checkQuantity(text, quantity);
}

void checkWhole(std::string_view text)
{
    const NumberTextCheck check = checkWholeText(text);
    (void)describeNumberTextFault(text, check);
    if (!check.passed()) {
        fuzzCheck(check.position <= text.size(), "a position beyond the text", text);
        return;
    }
    fuzzCheck(check.text == text, "a whole number's plain form differs", text);
    if (text.front() == '$')
        return;
    const long long expected = std::strtoll(std::string(text).c_str(), nullptr, 10);
    try {
        fuzzCheck(textToInteger(text) == expected, "a whole number read otherwise", text);
    } catch (const FloatFault &) {
        fuzzCheck(expected > INT32_MAX || expected < INT32_MIN,
                  "an overflow fault for a value in range", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    checkDecimal(text);
    checkWhole(text);
    checkQuantities(text);
    if (const auto repeated = longText(text)) {
        checkDecimal(*repeated);
        checkWhole(*repeated);
        checkQuantities(*repeated);
    }
    return 0;
}
