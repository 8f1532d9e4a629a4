// SPDX-License-Identifier: GPL-3.0-or-later
// Strict reading of number texts given outside the main window (command line, dialogs): the
// usual notation with an optional SI prefix, checked, then read by the window's conversions.
#pragma once

#include "extended.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Why a text failed the strict check.
enum class NumberTextFault {
    None,
    Empty, // no character at all
    UnusableCharacter, // a character that cannot stand where it stands
    Incomplete, // the text ends where a digit must follow
    PrefixAfterExponent, // an SI prefix after an exponent: "1e3k"
    NotWhole, // a decimal point, an exponent or a prefix in a whole number
    TooManyHexDigits, // more than eight significant hexadecimal digits after "$"
    WrongUnit, // a unit that the quantity does not take: "20nH" for a capacitance
    AmbiguousMetre, // a length ending in a lone "m": metres or milli
};

// The outcome of a strict check. When it passed, `text` is the plain text that the window's
// conversions read (the prefix turned into an exponent); otherwise `position` is the byte
// offset of the first character that cannot be used (the text's size when it ends too early).
struct NumberTextCheck
{
    NumberTextFault fault = NumberTextFault::None;
    std::string text;
    size_t position = 0;

    bool passed() const { return fault == NumberTextFault::None; }
};

// Where the decimal number at the start of a text ends: an optional sign, the mantissa and an
// optional exponent. `fault` and `position` tell a text without a mantissa or whose exponent
// has no digit.
struct DecimalScan
{
    NumberTextFault fault = NumberTextFault::None;
    size_t position = 0;
    size_t mantissaEnd = 0; // the first byte after the mantissa
    size_t end = 0; // the first byte after the exponent, or the mantissa without one
};
DecimalScan scanDecimalNumber(std::string_view text);

// The SI prefix at `at`: its decimal exponent and its bytes (0 bytes: no prefix there).
struct SiPrefix
{
    int exponent = 0;
    size_t length = 0;
};
SiPrefix siPrefixAt(std::string_view text, size_t at);

// A decimal number: an optional sign, digits with an optional "." (digits on at least one
// side), then either an exponent ("e" or "E", an optional sign, digits) or one SI prefix:
// p n u µ m k M G (pico to giga; "M" is mega; µ is U+00B5 or U+03BC in UTF-8). No blanks.
// The prefix becomes a decimal exponent of the same text, "4.7u" gives "4.7e-6", so the value
// is the correctly rounded value of the same decimal number, bit for bit that of "4.7e-6".
NumberTextCheck checkDecimalText(std::string_view text);

// A whole number: an optional sign and decimal digits, or "$" and one to eight significant
// hexadecimal digits (a 32-bit pattern). The plain text is the text itself.
NumberTextCheck checkWholeText(std::string_view text);

// What is wrong, for a message: "unusable character ',' at position 2" (positions count
// characters from 1; control characters show as '?').
std::string describeNumberTextFault(std::string_view text, const NumberTextCheck &check);
// The same for a whole number, with what would be accepted: "...; write a whole number as 3,
// -2 or $1F".
std::string describeWholeTextFault(std::string_view text, const NumberTextCheck &check);

// A text that failed the strict check; what() is its description.
class NumberTextError : public std::invalid_argument
{
public:
    NumberTextError(std::string_view text, const NumberTextCheck &check);
    const NumberTextCheck &check() const { return m_check; }

private:
    NumberTextCheck m_check;
};

// Checked, then read by textToExtended or textToInteger, the conversions of the window's
// inputs: the same bits as the window's reading of the plain text. A failed check throws
// NumberTextError; a value beyond the range throws FloatFault as in the window.
Extended readDecimalText(std::string_view text);
int32_t readWholeText(std::string_view text);
