// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for textToExtended: every text gives the value of the conversion rules or the
// overflow fault, in linear time.
#include "fuzzcheck.h"
#include "textconvert.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

long double cParse(const std::string &text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtold_l(text.c_str(), nullptr, cLocale);
}

// What the text stands for, read independently of the conversion. A proper number (the
// whole text used) is parsed by the C library, which rounds correctly; otherwise the value
// is that of the mantissa digits as one whole number.
struct Expected
{
    long double value = 0;
    bool overflows = false;
    bool checkSign = true; // a sign alone gives 0 of either sign
};

Expected expectedValue(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const size_t numberStart = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const size_t mantissaStart = i;
    std::string digits;
    for (; i < text.size() && isDigit(text[i]); ++i)
        digits += text[i];
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && isDigit(text[i]); ++i)
            digits += text[i];
    bool whole = true;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        whole = i < text.size() && isDigit(text[i]);
        while (i < text.size() && isDigit(text[i]))
            ++i;
    }
    whole = whole && i == text.size();

    Expected expected;
    if (!whole) {
        expected.value = digits.empty() ? 0.0L : cParse(digits);
    } else if (digits.empty()) {
        // "", "-", ".", "-.e5": 0, negative when a "-" stands before a mantissa.
        expected.value = text.substr(numberStart, 1) == "-" ? -0.0L : 0.0L;
        expected.checkSign = mantissaStart != text.size();
    } else {
        expected.value = cParse(std::string(text.substr(numberStart)));
    }
    expected.overflows = std::isinf(expected.value);
    return expected;
}

void check(std::string_view text)
{
    const Expected expected = expectedValue(text);
    try {
        const long double value = textToExtended(text).value();
        fuzzCheck(!expected.overflows, "a value where the overflow fault was due", text);
        fuzzCheck(value == expected.value, "a wrong value", text);
        fuzzCheck(!expected.checkSign || std::signbit(value) == std::signbit(expected.value),
                  "a wrong sign", text);
    } catch (const FloatFault &fault) {
        fuzzCheck(fault.kind() == FloatFaultKind::Overflow, "a fault other than overflow", text);
        fuzzCheck(expected.overflows, "an overflow fault for a value in range", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    check(text);
    if (const auto repeated = longText(text))
        check(*repeated);
    return 0;
}
