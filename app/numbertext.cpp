// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbertext.h"

#include "digits.h"
#include "textconvert.h"

#include <algorithm>

namespace {

bool isHexDigit(char c)
{
    return hexDigit(c) >= 0;
}

NumberTextCheck failed(NumberTextFault fault, size_t position)
{
    NumberTextCheck check;
    check.fault = fault;
    check.position = position;
    return check;
}

// Returns the index of the first non-digit from `i` on, or `i` itself when no digit stands there;
// callers compare the two to find a missing digit.
size_t digitsFrom(std::string_view text, size_t i)
{
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

// Bytes of the UTF-8 character starting at `at` (1 for a stray byte).
size_t characterLength(std::string_view text, size_t at)
{
    size_t end = at + 1;
    // Only a lead byte takes the continuation bytes after it. A stray continuation byte (0x80 to
    // 0xBF) and an ASCII byte stay one byte long.
    if (static_cast<unsigned char>(text[at]) >= 0xC0) {
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
    }
    return end - at;
}

// Turns a byte offset into a position counted in characters from 1, by skipping continuation
// bytes. In "5µx" the x has byte offset 3 and position 3, as the two bytes of µ count once.
size_t characterPosition(std::string_view text, size_t offset)
{
    size_t position = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++position;
    }
    return position;
}

} // namespace

SiPrefix siPrefixAt(std::string_view text, size_t at)
{
    // substr throws for a start beyond the end, so `at` is clamped and such a start gives an empty
    // rest.
    const std::string_view rest = text.substr(std::min(at, text.size()));
    if (rest.starts_with("\xC2\xB5") || rest.starts_with("\xCE\xBC")) // micro sign, Greek mu
        return { -6, 2 };
    if (rest.empty())
        return {};
    switch (rest.front()) {
    case 'p':
        return { -12, 1 };
    case 'n':
        return { -9, 1 };
    case 'u':
        return { -6, 1 };
    case 'm':
        return { -3, 1 };
    case 'k':
        return { 3, 1 };
    case 'M':
        return { 6, 1 };
    case 'G':
        return { 9, 1 };
    default:
        return {};
    }
}

// Reads the number at the start of the text and leaves what follows to the caller. `end` differs
// from `mantissaEnd` only when an exponent was read: "4.7e3k" gives 3 and 5.
DecimalScan scanDecimalNumber(std::string_view text)
{
    DecimalScan scan;
    // The same missing digit is reported in two ways: "1e" is Incomplete at 2, the end of the
    // text, while "1ex" has an UnusableCharacter at 2.
    const auto stop = [&](size_t at) {
        scan.fault
            = at < text.size() ? NumberTextFault::UnusableCharacter : NumberTextFault::Incomplete;
        scan.position = at;
        return scan;
    };
    if (text.empty()) {
        scan.fault = NumberTextFault::Empty;
        return scan;
    }
    size_t i = 0;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    const size_t integerEnd = digitsFrom(text, i);
    bool mantissaDigits = integerEnd > i;
    i = integerEnd;
    if (i < text.size() && text[i] == '.') {
        const size_t fractionEnd = digitsFrom(text, i + 1);
        // Digits on one side of the point are enough: "5." and ".5" pass, "." does not.
        mantissaDigits = mantissaDigits || fractionEnd > i + 1;
        i = fractionEnd;
    }
    if (!mantissaDigits)
        return stop(i);
    scan.mantissaEnd = scan.end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const size_t exponentEnd = digitsFrom(text, i);
        if (exponentEnd == i)
            return stop(i);
        scan.end = exponentEnd;
    }
    return scan;
}

// On success the returned text has its prefix rewritten as an exponent, which is what
// readDecimalText converts: "4.7k" becomes "4.7e3".
NumberTextCheck checkDecimalText(std::string_view text)
{
    const DecimalScan scan = scanDecimalNumber(text);
    if (scan.fault != NumberTextFault::None)
        return failed(scan.fault, scan.position);
    const size_t i = scan.end;
    if (i == text.size())
        return { NumberTextFault::None, std::string(text), 0 };
    const SiPrefix prefix = siPrefixAt(text, i);
    // A prefix is turned into an exponent, so a number that already has one cannot take it: "1e3k"
    // fails at offset 3.
    if (scan.end != scan.mantissaEnd)
        return failed(prefix.length > 0 ? NumberTextFault::PrefixAfterExponent
                                        : NumberTextFault::UnusableCharacter,
                      i);
    if (prefix.length == 0)
        return failed(NumberTextFault::UnusableCharacter, i);
    // The prefix must be the last thing in the text: "5kHz" fails at the H, offset 2.
    if (i + prefix.length != text.size())
        return failed(NumberTextFault::UnusableCharacter, i + prefix.length);
    std::string plain(text.substr(0, i));
    plain += 'e';
    plain += std::to_string(prefix.exponent);
    return { NumberTextFault::None, plain, 0 };
}

// Accepts '$' with hexadecimal digits, or decimal digits with an optional sign. The two don't mix:
// "-$1F" fails at the '$'. The size of a decimal number is not checked here.
NumberTextCheck checkWholeText(std::string_view text)
{
    if (text.empty())
        return failed(NumberTextFault::Empty, 0);
    size_t i = 0;
    if (text[0] == '$') {
        size_t significant = 0;
        for (i = 1; i < text.size() && isHexDigit(text[i]); ++i) {
            // Leading zeros don't count towards the eight digits that fill 32 bits: "$000000001"
            // passes, "$123456789" fails at its 9.
            if (significant > 0 || text[i] != '0')
                ++significant;
            if (significant > 8)
                return failed(NumberTextFault::TooManyHexDigits, i);
        }
        if (i == 1)
            return failed(i < text.size() ? NumberTextFault::UnusableCharacter
                                          : NumberTextFault::Incomplete,
                          i);
    } else {
        if (text[0] == '+' || text[0] == '-')
            ++i;
        const size_t end = digitsFrom(text, i);
        if (end == i)
            return failed(i < text.size() ? NumberTextFault::UnusableCharacter
                                          : NumberTextFault::Incomplete,
                          i);
        i = end;
        // Texts that would pass as decimal numbers, such as "1.5", "3e2" or "3k", get a fault of
        // their own instead of UnusableCharacter.
        if (i < text.size()
            && (text[i] == '.' || text[i] == 'e' || text[i] == 'E'
                || siPrefixAt(text, i).length > 0))
            return failed(NumberTextFault::NotWhole, i);
    }
    // Both branches leave `i` just after the last digit read, so anything left over is refused
    // here, as the k of "$1Fk" is.
    if (i < text.size())
        return failed(NumberTextFault::UnusableCharacter, i);
    return { NumberTextFault::None, std::string(text), 0 };
}

// `text` must be the one that was checked, since `check.position` is a byte offset into it; the
// message shows character positions instead.
std::string describeNumberTextFault(std::string_view text, const NumberTextCheck &check)
{
    const std::string position = std::to_string(characterPosition(text, check.position));
    std::string character;
    if (check.position < text.size()) {
        character = std::string(text.substr(check.position, characterLength(text, check.position)));
        const auto lead = static_cast<unsigned char>(character[0]);
        // Control characters and bytes that start no UTF-8 character show as '?'.
        if (lead < 0x20 || lead == 0x7F || (lead >= 0x80 && lead < 0xC0))
            character = "?";
    }
    switch (check.fault) {
    case NumberTextFault::None:
        return {};
    case NumberTextFault::Empty:
        return "no number";
    case NumberTextFault::Incomplete:
        return "a digit is missing at position " + position + " (the end of the text)";
    case NumberTextFault::PrefixAfterExponent:
        return "prefix '" + character + "' after an exponent at position " + position;
    case NumberTextFault::NotWhole:
        return "'" + character + "' at position " + position + ": a whole number is expected";
    case NumberTextFault::TooManyHexDigits:
        return "more than eight hexadecimal digits, the ninth at position " + position;
    // Quotes everything from the fault to the end of the text, where the other messages quote a
    // single character.
    case NumberTextFault::WrongUnit:
        return "'" + std::string(text.substr(check.position)) + "' at position " + position
            + " is no unit here";
    case NumberTextFault::AmbiguousMetre:
        return "'m' at position " + position + " is metres or milli";
    case NumberTextFault::UnusableCharacter:
        break;
    }
    return "unusable character '" + character + "' at position " + position;
}

std::string describeWholeTextFault(std::string_view text, const NumberTextCheck &check)
{
    return describeNumberTextFault(text, check) + "; write a whole number as 3, -2 or $1F";
}

NumberTextError::NumberTextError(std::string_view text, const NumberTextCheck &check)
    : std::invalid_argument(describeNumberTextFault(text, check))
    , m_check(check)
{
}

// Converts the checked text, not the typed one, so textToExtended gets an exponent in place of a
// prefix. A text that fails the check throws NumberTextError before any conversion.
Extended readDecimalText(std::string_view text)
{
    const NumberTextCheck check = checkDecimalText(text);
    if (!check.passed())
        throw NumberTextError(text, check);
    return textToExtended(check.text);
}

int32_t readWholeText(std::string_view text)
{
    const NumberTextCheck check = checkWholeText(text);
    if (!check.passed())
        throw NumberTextError(text, check);
    return textToInteger(check.text);
}
