// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts of a quantity, as every input outside the main window takes them: the strict
// notation with an SI prefix and the quantity's unit ("20nF", "100.3mm", "90%"), checked and
// read; and the error that names the input and says what would be accepted.
#pragma once

#include "extended.h"
#include "numbertext.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// What an input holds; the unit its number may end in, after the SI prefix.
enum class Quantity {
    Number, // no unit: a quality factor, turns, a coupling
    Share, // a fraction: 0.9, or in percent 90%
    Percentage, // in percent: 5 and 5% are both five percent
    Capacitance, // F
    Inductance, // H
    Resistance, // Ω (U+03A9 or U+2126) or ohm
    Voltage, // V
    Current, // A
    Frequency, // Hz
    Time, // s
    SlewRate, // V/s, or V/us (V/µs) as data sheets give it
    Length, // metres: a bare number, mm (any prefix with m), cm or in; never a lone m
    Angle, // degrees: a bare number, ° or deg
};

inline constexpr std::array allQuantities {
    Quantity::Number,     Quantity::Share,      Quantity::Percentage, Quantity::Capacitance,
    Quantity::Inductance, Quantity::Resistance, Quantity::Voltage,    Quantity::Current,
    Quantity::Frequency,  Quantity::Time,       Quantity::SlewRate,   Quantity::Length,
    Quantity::Angle,
};

// How messages and help name a quantity.
struct QuantityFacts
{
    const char *noun; // "a capacitance"
    const char *unit; // the SI unit a bare number is in ("F"; "" for none, "%" for percent)
    const char *examples; // "20nF, 20n or 2e-8"
};
const QuantityFacts &quantityFacts(Quantity quantity);

// The strict notation of checkDecimalText, then optionally the quantity's unit: after the
// prefix ("20nF", "10mohm", "2GV/s") or after an exponent ("1.5e-7F"); a unit without a
// prefix part ("%", "cm", "in", "V/us", "°") takes no prefix. A prefix without a unit stays
// accepted for every quantity ("20n", "2G", "900m" of a share) but a length's lone "m",
// metres or milli, is refused (AmbiguousMetre); a unit of another quantity, or letters that
// are no unit, are refused (WrongUnit, its position at the unit). When the check passes,
// `text` is the plain decimal text of the value in SI units (the fraction for a share or a
// percentage): the prefix and the unit's power of ten joined to the exponent, "20nF" gives
// "20e-9", "4in" gives "1016e-4" (inches are exact: 25.4 mm), so the value read from it is
// the correctly rounded value of the decimal number typed.
NumberTextCheck checkQuantityText(std::string_view text, Quantity quantity);

// What is wrong and what would be accepted, with an example: "unusable character ',' at
// position 7; write a capacitance as 20nF, 20n or 2e-8", "H is not a unit of a capacitance;
// write 20nF or 20n", "a lone m on a length is metres or milli: write 160mm or 0.16 for
// millimetres, 160 for metres".
std::string describeQuantityTextFault(std::string_view text, const NumberTextCheck &check,
                                      Quantity quantity);

// A text an input refused, a number or a name: the message names the input, quotes the text
// and says what would be accepted. UTF-8, as the texts are.
class InputTextError : public std::runtime_error
{
public:
    InputTextError(std::string input, std::string text, std::string problem,
                   std::optional<NumberTextCheck> check = {});
    // The whole message, also past a NUL in the text (what() ends there): input "text": problem
    const std::string &message() const { return m_message; }
    const std::string &input() const { return m_input; }
    const std::string &text() const { return m_text; }
    // The number check that failed; empty for a name.
    const std::optional<NumberTextCheck> &check() const { return m_check; }

private:
    std::string m_message;
    std::string m_input;
    std::string m_text;
    std::optional<NumberTextCheck> m_check;
};

// Checked and read in SI units; `input` names it in the refusal ("--C1", "Streamers").
// Throws InputTextError; a value beyond the extended range throws FloatFault.
Extended readQuantityInput(const std::string &input, std::string_view text, Quantity quantity);

// A length text of a design file of the earlier format in today's notation: that format read
// a lone "m" as milli, so "160m" becomes "160mm"; every other text is the same in both.
std::string lengthTextOfEarlierFormat(std::string_view text);
