// SPDX-License-Identifier: GPL-3.0-or-later
#include "quantitytext.h"

#include "digits.h"
#include "textconvert.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace {

// One way of writing a quantity's unit after the number.
struct UnitSpelling
{
    std::string_view text;
    // The power is added to the prefix's and to the typed exponent, never multiplied into the
    // value, so the result stays one decimal text that is rounded once.
    int exponent = 0; // the unit's power of ten: -2 for %, -4 for in (with its multiplier)
    bool prefixable = true; // an SI prefix may stand before it
    unsigned multiplier = 1; // 254 for inches: 25.4 mm is 254e-4 m
};

constexpr UnitSpelling shareUnits[] = { { "%", -2, false } };
constexpr UnitSpelling capacitanceUnits[] = { { "F" } };
constexpr UnitSpelling inductanceUnits[] = { { "H" } };
// The two symbols are distinct code points that look alike. Units are compared byte by byte, so
// each encoding needs its own entry.
constexpr UnitSpelling resistanceUnits[] = { { "\xCE\xA9" }, { "\xE2\x84\xA6" }, { "ohm" } };
constexpr UnitSpelling voltageUnits[] = { { "V" } };
constexpr UnitSpelling currentUnits[] = { { "A" } };
constexpr UnitSpelling frequencyUnits[] = { { "Hz" } };
constexpr UnitSpelling timeUnits[] = { { "s" } };
// The microsecond forms carry the factor in their exponent: 2000V/us becomes 2000e6, which is 2e9
// V/s. Their "u" belongs to the spelling, hence no prefix before them.
constexpr UnitSpelling slewRateUnits[]
    = { { "V/s" }, { "V/us", 6, false }, { "V/\xC2\xB5s", 6, false }, { "V/\xCE\xBCs", 6, false } };
// "cm" also ends with "m", but "c" is no SI prefix, so readSuffix rejects the first entry for it
// and goes on to the second. The first entry must stay the SI unit, because
// describeQuantityTextFault looks at element 0.
constexpr UnitSpelling lengthUnits[] = { { "m" }, { "cm", -2, false }, { "in", -4, false, 254 } };
constexpr UnitSpelling angleUnits[] = { { "\xC2\xB0", 0, false }, { "deg", 0, false } };

// The span points into the constant arrays above, so it stays valid for the whole run. It is empty
// for a plain number, which makes the loops over it do nothing.
std::span<const UnitSpelling> unitsOf(Quantity quantity)
{
    switch (quantity) {
    case Quantity::Number:
        return {};
    case Quantity::Share:
    case Quantity::Percentage:
        return shareUnits;
    case Quantity::Capacitance:
        return capacitanceUnits;
    case Quantity::Inductance:
        return inductanceUnits;
    case Quantity::Resistance:
        return resistanceUnits;
    case Quantity::Voltage:
        return voltageUnits;
    case Quantity::Current:
        return currentUnits;
    case Quantity::Frequency:
        return frequencyUnits;
    case Quantity::Time:
        return timeUnits;
    case Quantity::SlewRate:
        return slewRateUnits;
    case Quantity::Length:
        return lengthUnits;
    case Quantity::Angle:
        return angleUnits;
    }
    return {};
}

// The power of ten of a bare number: a percentage's is in hundredths.
int bareExponent(Quantity quantity)
{
    // A bare 5 as a percentage thus becomes 5e-2, the same value as 5%, whereas a bare 5 as a
    // share stays 5.
    return quantity == Quantity::Percentage ? -2 : 0;
}

// What the text after the number gives: the power of ten and the multiplier of the unit.
struct Suffix
{
    NumberTextFault fault = NumberTextFault::None;
    size_t position = 0; // in the suffix
    int exponent = 0;
    unsigned multiplier = 1;
};

// The unit of `quantity` that is all of `unit`, if any.
const UnitSpelling *spellingOf(std::string_view unit, Quantity quantity)
{
    // The whole text must match, with no prefix split off: "F" is found for a capacitance, "nF" is
    // not. Callers remove the prefix first.
    for (const UnitSpelling &spelling : unitsOf(quantity))
        if (spelling.text == unit)
            return &spelling;
    return nullptr;
}

bool isUnitOfAnyQuantity(std::string_view unit)
{
    return std::any_of(allQuantities.begin(), allQuantities.end(),
                       [&](Quantity quantity) { return spellingOf(unit, quantity) != nullptr; });
}

// Bytes of the unit character at `at` (ASCII letters, '/', '%', µ, μ, Ω, Ω, °); 0 for any other.
size_t unitCharacterLength(std::string_view text, size_t at)
{
    // `at` must lie inside the text, since the byte is read without a check.
    const char c = text[at];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/' || c == '%')
        return 1;
    for (const std::string_view symbol :
         { "\xC2\xB5", "\xCE\xBC", "\xCE\xA9", "\xE2\x84\xA6", "\xC2\xB0" })
        if (text.substr(at).starts_with(symbol))
            return symbol.size();
    return 0;
}

bool allUnitCharacters(std::string_view text)
{
    // Steps by whole characters, so a multi-byte symbol is never tested from its middle. An empty
    // text counts as all unit characters.
    for (size_t at = 0; at < text.size();) {
        const size_t length = unitCharacterLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

// These must be the prefixes that siPrefixAt accepts. They serve only to place the fault position;
// the value of a prefix comes from siPrefixAt.
constexpr std::string_view prefixes[]
    = { "p", "n", "u", "\xC2\xB5", "\xCE\xBC", "m", "k", "M", "G" };

// Bytes of `suffix` that begin some accepted suffix of the quantity.
size_t usableBytes(std::string_view suffix, Quantity quantity)
{
    // Compares the suffix with every prefix, prefixed unit and plain unit, and keeps the longest
    // common beginning. For a capacitance "nFx" gives 2, through "nF". The count is in bytes and
    // may end inside a multi-byte character, which readSuffix corrects.
    size_t longest = 0;
    const auto compare = [&](std::string_view candidate) {
        const auto mismatch
            = std::mismatch(suffix.begin(), suffix.end(), candidate.begin(), candidate.end());
        longest = std::max(longest, size_t(mismatch.first - suffix.begin()));
    };
    for (const std::string_view prefix : prefixes) {
        compare(prefix);
        for (const UnitSpelling &spelling : unitsOf(quantity))
            if (spelling.prefixable)
                compare(std::string(prefix) + std::string(spelling.text));
    }
    for (const UnitSpelling &spelling : unitsOf(quantity))
        compare(spelling.text);
    return longest;
}

// The order of the tests matters: nothing, the lone "m", the quantity's own unit, a bare prefix,
// and only then the choice of a fault. Positions are relative to the suffix; checkQuantityText
// shifts them to the whole text.
Suffix readSuffix(std::string_view suffix, Quantity quantity, bool afterExponent)
{
    Suffix read;
    if (suffix.empty()) {
        read.exponent = bareExponent(quantity);
        return read;
    }
    const auto refuse = [&](NumberTextFault fault, size_t position) {
        read.fault = fault;
        read.position = position;
        return read;
    };
    // This has to precede the unit loop, which would take the "m" as metres, and the bare prefix
    // test, which would take it as milli.
    if (quantity == Quantity::Length && suffix == "m")
        return refuse(NumberTextFault::AmbiguousMetre, 0);
    for (const UnitSpelling &spelling : unitsOf(quantity)) {
        if (!suffix.ends_with(spelling.text))
            continue;
        const std::string_view before = suffix.substr(0, suffix.size() - spelling.text.size());
        const SiPrefix prefix = siPrefixAt(before, 0);
        // Whatever stands before the unit must be nothing or exactly one prefix. In "mm" the first
        // "m" is the prefix, giving -3; in "k%" the unit takes no prefix, so the loop goes on and
        // the text is refused further down.
        if (before.empty() || (spelling.prefixable && prefix.length == before.size())) {
            // "1.5e-7F" passes because only the unit follows the exponent; "1e3nF" would have two
            // powers of ten and is refused at the prefix.
            if (afterExponent && !before.empty())
                return refuse(NumberTextFault::PrefixAfterExponent, 0);
            read.exponent = prefix.exponent + spelling.exponent;
            read.multiplier = spelling.multiplier;
            return read;
        }
    }
    const SiPrefix prefix = siPrefixAt(suffix, 0);
    if (prefix.length == suffix.size()) {
        if (afterExponent)
            return refuse(NumberTextFault::PrefixAfterExponent, 0);
        // The suffix is not empty here, so equal lengths mean a real prefix. For a percentage
        // "500m" gives -3 - 2 = -5, and 500e-5 is half a percent.
        read.exponent = prefix.exponent + bareExponent(quantity);
        return read;
    }
    // A known unit after a prefix is named alone ("20nH": H), letters without a prefix all
    // together ("4ft"), a unit cut short after a prefix too ("2kV/"); after a prefix, other
    // letters stop at the first character that no unit continues with ("1meg": e).
    const std::string_view unit = suffix.substr(prefix.length);
    if (isUnitOfAnyQuantity(unit) && !spellingOf(unit, quantity))
        return refuse(NumberTextFault::WrongUnit, prefix.length);
    size_t usable = usableBytes(suffix, quantity);
    // The quantity's own unit is left out here: in "5m%" the "%" is right for a share but cannot
    // follow a prefix, so it is reported below as an unusable character at the "%".
    if (allUnitCharacters(suffix) && !spellingOf(unit, quantity)
        && (prefix.length == 0 || usable == suffix.size()))
        return refuse(NumberTextFault::WrongUnit, prefix.length);
    // Back to the start of a character cut short, which is where the text stops being usable.
    while (
        usable > 0
        && (usable == suffix.size() || (static_cast<unsigned char>(suffix[usable]) & 0xC0) == 0x80))
        --usable;
    return refuse(NumberTextFault::UnusableCharacter, usable);
}

// The exponent digits of a scanned number, saturating far beyond the extended range as the
// window's conversion does.
int64_t exponentOf(std::string_view text, const DecimalScan &scan)
{
    if (scan.end == scan.mantissaEnd)
        return 0;
    // Skips the "e". A scan that passed guarantees a digit after it and after any sign, so the
    // reads below stay within the text.
    size_t i = scan.mantissaEnd + 1;
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-')
        ++i;
    int64_t exponent = 0;
    // Capping at every step keeps the next product below 2^44, so no number of digits can
    // overflow, and there is ample room for the small unit and prefix powers added later.
    for (; i < scan.end; ++i)
        exponent = std::min<int64_t>(exponent * 10 + (text[i] - '0'), int64_t(1) << 40);
    return negative ? -exponent : exponent;
}

// The mantissa's digits times `multiplier` and its digits after the point.
std::pair<std::string, int64_t> multipliedDigits(std::string_view mantissa, unsigned multiplier)
{
    // The sign and the point are dropped here; the caller puts the sign back and subtracts the
    // fraction digits from the exponent.
    std::string digits;
    int64_t fractionDigits = 0;
    bool afterPoint = false;
    for (const char c : mantissa) {
        if (c == '.')
            afterPoint = true;
        else if (isDigit(c)) {
            digits += c;
            fractionDigits += afterPoint ? 1 : 0;
        }
    }
    std::string product(digits.size(), '0');
    unsigned carry = 0;
    // Long multiplication on the text, from the last digit, so that a mantissa of any length stays
    // exact. "2.5" times 254: 5 gives 1270, write 0 and carry 127; 2 gives 508 + 127 = 635, write
    // 5 and carry 63; the carry then adds 3 and 6 in front, "6350" with one fraction digit.
    for (size_t i = digits.size(); i-- > 0;) {
        const unsigned value = unsigned(digits[i] - '0') * multiplier + carry;
        product[i] = char('0' + value % 10);
        carry = value / 10;
    }
    while (carry > 0) {
        product.insert(product.begin(), char('0' + carry % 10));
        carry /= 10;
    }
    return { product, fractionDigits };
}

// A plain decimal text (sign, digits and a point) divided by a thousand, without needless
// zeros: "160" gives "0.16", "-2.5" gives "-0.0025".
std::string thousandthText(std::string_view number)
{
    std::string sign;
    if (!number.empty() && (number[0] == '+' || number[0] == '-')) {
        if (number[0] == '-')
            sign = "-";
        number.remove_prefix(1);
    }
    // Without a point, the number's end counts as the point's place.
    const size_t point = std::min(number.find('.'), number.size());
    std::string digits(number.substr(0, point));
    if (point < number.size())
        digits += number.substr(point + 1);
    const long integerDigits = long(point) - 3;
    // With three or fewer integer digits, zeros fill the gap after "0."; with more, the point goes
    // inside the digits: "2500" gives "2.500", trimmed to "2.5" below.
    std::string shifted = integerDigits <= 0
        ? "0." + std::string(size_t(-integerDigits), '0') + digits
        : digits.substr(0, size_t(integerDigits)) + "." + digits.substr(size_t(integerDigits));
    // Removes leading zeros but never the point, so the trimming of trailing zeros below always
    // stops there. Even "0" works: "0.0000" shrinks to "0." and then to "0".
    shifted.erase(0, std::min(shifted.find_first_not_of('0'), shifted.find('.')));
    if (shifted.front() == '.')
        shifted.insert(shifted.begin(), '0');
    while (shifted.back() == '0')
        shifted.pop_back();
    if (shifted.back() == '.')
        shifted.pop_back();
    return sign + shifted;
}

std::string examplesOf(Quantity quantity)
{
    const QuantityFacts &facts = quantityFacts(quantity);
    return std::string("write ") + facts.noun + " as " + facts.examples;
}

} // namespace

const QuantityFacts &quantityFacts(Quantity quantity)
{
    // Indexed by the enumerator's value, so the lines must keep the order of Quantity. The
    // assertion below checks their number, not their order.
    static const QuantityFacts facts[] = {
        { "a number", "", "100, 1.5k or 2e3" },
        { "a share", "", "0.9, 90% or 900m" },
        { "a percentage", "%", "5 or 5%" },
        { "a capacitance", "F", "20nF, 20n or 2e-8" },
        { "an inductance", "H", "28.2mH, 28.2m or 0.0282" },
        { "a resistance", "\xCE\xA9", "10m\xCE\xA9, 10mohm or 0.01" },
        { "a voltage", "V", "2kV, 2k or 2000" },
        { "a current", "A", "2.5A, 300mA or 0.3" },
        { "a frequency", "Hz", "300kHz, 300k or 3e5" },
        { "a time", "s", "12us, 12u or 1.2e-5" },
        { "a slew rate", "V/s", "2GV/s, 2G, 2e9 or 2000V/us" },
        { "a length", "m", "100.3mm, 10cm, 4in or 0.1 (metres)" },
        { "an angle", "\xC2\xB0", "30 (degrees), 30\xC2\xB0 or 30deg" },
    };
    static_assert(std::size(facts) == allQuantities.size(), "one line per quantity");
    return facts[size_t(quantity)];
}

// Scans the number, reads the rest as a suffix, then joins both into one decimal text. No
// arithmetic is done on a converted value, so rounding happens only when the text is read.
NumberTextCheck checkQuantityText(std::string_view text, Quantity quantity)
{
    const DecimalScan scan = scanDecimalNumber(text);
    if (scan.fault != NumberTextFault::None)
        return { scan.fault, {}, scan.position };
    const bool afterExponent = scan.end != scan.mantissaEnd;
    const Suffix suffix = readSuffix(text.substr(scan.end), quantity, afterExponent);
    // Turns the suffix position into one in the whole text: for "20nH" as a capacitance, 2 + 1 =
    // 3, the "H".
    if (suffix.fault != NumberTextFault::None)
        return { suffix.fault, {}, scan.end + suffix.position };

    NumberTextCheck check;
    // Inches need new digits, not just a new exponent: "2.5in" gives digits 6350 and exponent 0 -
    // 1 - 4, so "6350e-5", which is 0.0635 m. A leading "+" is dropped here, while the other
    // branches keep it.
    if (suffix.multiplier != 1) {
        const std::string_view mantissa = text.substr(0, scan.mantissaEnd);
        const auto [digits, fractionDigits] = multipliedDigits(mantissa, suffix.multiplier);
        check.text = (mantissa[0] == '-' ? "-" : "") + digits + "e"
            + std::to_string(exponentOf(text, scan) - fractionDigits + suffix.exponent);
    } else if (suffix.exponent == 0) {
        // The number is kept as typed, with its own exponent if it has one: "1.5e-7F" gives
        // "1.5e-7".
        check.text = text.substr(0, scan.end);
    } else {
        // A typed exponent is replaced by the sum, since a text can hold only one: "2e3cm" gives
        // "2e1".
        check.text = std::string(text.substr(0, scan.mantissaEnd)) + "e"
            + std::to_string(exponentOf(text, scan) + suffix.exponent);
    }
    return check;
}

std::string describeQuantityTextFault(std::string_view text, const NumberTextCheck &check,
                                      Quantity quantity)
{
    const QuantityFacts &facts = quantityFacts(quantity);
    // For a wrong unit this keeps the prefix, because the position is at the unit: "20nH" leaves
    // "20n", to which the right unit is appended.
    const std::string number(text.substr(0, std::min(check.position, text.size())));
    switch (check.fault) {
    case NumberTextFault::WrongUnit: {
        const std::string unit(text.substr(check.position));
        const bool known = isUnitOfAnyQuantity(unit);
        if (quantity == Quantity::Number)
            return unit + " is no unit of this number, which takes none; write " + number;
        const std::string mainUnit = facts.unit;
        // Length is excluded because appending its main unit to a plain number would suggest the
        // lone "m" that readSuffix refuses.
        const bool prefixable = !unitsOf(quantity).empty() && unitsOf(quantity)[0].prefixable
            && quantity != Quantity::Length;
        if (known && prefixable)
            return unit + " is not a unit of " + facts.noun + "; write " + number + mainUnit
                + " or " + number;
        return unit + " is not a unit of " + facts.noun + "; " + examplesOf(quantity);
    }
    case NumberTextFault::AmbiguousMetre: {
        const DecimalScan scan = scanDecimalNumber(number);
        std::string mantissa = number.substr(0, scan.mantissaEnd);
        // A typed exponent rules out "mm", as no prefix may follow it, so the millimetre reading
        // is shown with the exponent lowered by three: "1e3m" suggests "1e0".
        if (scan.end == scan.mantissaEnd)
            return "a lone m on a length is metres or milli: write " + number + "mm or "
                + thousandthText(number) + " for millimetres, " + number + " for metres";
        return "a lone m on a length is metres or milli: write " + mantissa + "e"
            + std::to_string(exponentOf(number, scan) - 3) + " for " + number + " millimetres, "
            + number + " for metres";
    }
    case NumberTextFault::None:
        return {};
    default:
        return describeNumberTextFault(text, check) + "; " + examplesOf(quantity);
    }
}

// The base and m_message are built from the parameters before these are moved from. Members are
// initialised in the order of their declaration, so m_message must stay declared ahead of m_input
// and m_text.
InputTextError::InputTextError(std::string input, std::string text, std::string problem,
                               std::optional<NumberTextCheck> check)
    : std::runtime_error(input + " \"" + text + "\": " + problem)
    , m_message(input + " \"" + text + "\": " + problem)
    , m_input(std::move(input))
    , m_text(std::move(text))
    , m_check(std::move(check))
{
}

Extended readQuantityInput(const std::string &input, std::string_view text, Quantity quantity)
{
    const NumberTextCheck check = checkQuantityText(text, quantity);
    if (!check.passed())
        throw InputTextError(input, std::string(text),
                             describeQuantityTextFault(text, check, quantity), check);
    return textToExtended(check.text);
}

std::string lengthTextOfEarlierFormat(std::string_view text)
{
    // checkDecimalText knows prefixes but no units, so it passes "160m" and fails "160mm" and
    // "10cm", which return unchanged. Converting a text twice therefore does no harm.
    if (text.ends_with('m') && checkDecimalText(text).passed())
        return std::string(text) + "m";
    return std::string(text);
}
