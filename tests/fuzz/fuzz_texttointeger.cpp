// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for textToInteger: every text gives the value of the conversion rules or the
// overflow fault, in linear time.
#include "fuzzcheck.h"
#include "textconvert.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// The value the text stands for, written independently of the conversion: no value means
// a decimal number outside 32 bits.
std::optional<int32_t> expectedValue(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && text[i] == '$') {
        uint32_t pattern = 0; // the last eight hexadecimal digits count
        for (++i; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
            pattern = (pattern << 4) | static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        }
        return static_cast<int32_t>(pattern);
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    while (i < text.size() && text[i] == '0')
        ++i;
    const size_t first = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i - first > 10)
        return std::nullopt;
    int64_t value = first == i ? 0 : std::stoll(std::string(text.substr(first, i - first)));
    if (negative && i == text.size()) // the sign counts only when the whole text was used
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

void check(std::string_view text)
{
    const std::optional<int32_t> expected = expectedValue(text);
    try {
        const int32_t value = textToInteger(text);
        fuzzCheck(expected.has_value(), "a value where the overflow fault was due", text);
        fuzzCheck(value == *expected, "a wrong value", text);
    } catch (const FloatFault &fault) {
        fuzzCheck(fault.kind() == FloatFaultKind::Overflow, "a fault other than overflow", text);
        fuzzCheck(!expected.has_value(), "an overflow fault for a 32-bit value", text);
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
