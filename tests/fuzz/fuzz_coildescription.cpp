// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the coil descriptions of the command line and the Python module ("solenoid:
// diameter=0.16,turns=1000,pitch=0.6mm,wire=0.5mm", a primary, a top load): a description is
// read or refused with the reader's own errors, and one that is read describes the same coil
// when its figures are written back, every digit kept. The first byte picks the reader.
#include "coiltexts.h"
#include "fuzzcheck.h"
#include "quantitytext.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// A figure as a text that reads back as the same 80-bit value, in SI units.
std::string exact(long double value)
{
    char text[64];
    // Twenty decimals after the leading digit make 21 significant digits, the number a 64-bit
    // significand needs to survive the trip through decimal text. The longest result, such as
    // "-1.00000000000000000000e+4000", has 29 characters and fits the buffer.
    std::snprintf(text, sizeof text, "%.20Le", value);
    return text;
}

// Has to pass before a figure is written back: an infinity would print as "inf", and a NaN would
// fail each later == even against itself.
void checkFinite(long double value, std::string_view description)
{
    fuzzCheck(std::isfinite(value), "a figure that is not finite", description);
}

// The items after the kind, as the target reads them.
std::map<std::string, std::string> itemsOf(const std::string &description)
{
    // For "solenoid:turns=1000" the colon is at 8 and the items start at 9. Without a colon, find
    // gives npos, and npos + 1 wraps to 0, so the whole text is taken as items.
    return keyValueItems(std::string_view(description).substr(description.find(':') + 1));
}

// A field holds what its item says, read as its quantity by the number reader itself.
void checkItem(const std::map<std::string, std::string> &items, const char *key, Quantity quantity,
               long double field, const std::string &description)
{
    const auto item = items.find(key);
    // Must come before the iterator is used: end() has no second to read.
    fuzzCheck(item != items.end(), "a figure read from no item", description);
    // Compared without a tolerance, since the field and this value should come from the same
    // digits by the same conversion.
    fuzzCheck(readQuantityInput(key, item->second, quantity).value() == field,
              "a figure other than its item's", description);
}

// Reads the text, compares each field with its own item, then writes the fields out and reads them
// again. The later steps rely on the first reading having accepted the text; a refusal leaves by
// exception to check().
void checkSolenoid(const std::string &description)
{
    const Solenoid coil = solenoidFromDescription("--secondary", description);
    for (const long double x : { coil.diameter, coil.turns, coil.pitch, coil.wireDiameter })
        checkFinite(x, description);
    const auto items = itemsOf(description);
    checkItem(items, "diameter", Quantity::Length, coil.diameter, description);
    checkItem(items, "turns", Quantity::Number, coil.turns, description);
    checkItem(items, "wire", Quantity::Length, coil.wireDiameter, description);
    // The winding may be given by pitch or by length. With neither item, items.at would throw
    // std::out_of_range, which check() does not catch, so an accepted text without both ends the
    // run.
    if (items.count("pitch"))
        checkItem(items, "pitch", Quantity::Length, coil.pitch, description);
    else
        fuzzCheck(coil.pitch
                      == pitchOfLength(
                          readQuantityInput("length", items.at("length"), Quantity::Length).value(),
                          coil.turns),
                  "a pitch other than the length over the turns", description);
    // Written with the pitch even if the input gave a length, so the second reading takes the
    // figure as it is and no division can round it anew.
    const Solenoid again = solenoidFromDescription(
        "--secondary",
        "solenoid:diameter=" + exact(coil.diameter) + ",turns=" + exact(coil.turns)
            + ",pitch=" + exact(coil.pitch) + ",wire=" + exact(coil.wireDiameter));
    fuzzCheck(again.diameter == coil.diameter && again.turns == coil.turns
                  && again.pitch == coil.pitch && again.wireDiameter == coil.wireDiameter,
              "a solenoid written back reads otherwise", description);
}

// With withTurns false the description is a shape alone: turns must stay 0, is not looked up among
// the items and is left out of the text written back.
void checkPrimary(const std::string &description, bool withTurns)
{
    const Primary coil = primaryFromDescription("--primary", description, withTurns);
    for (const long double x :
         { coil.innerDiameter, coil.turns, coil.pitch, coil.wireDiameter, coil.angleDegrees })
        checkFinite(x, description);
    fuzzCheck(withTurns || coil.turns == 0, "a shape with turns", description);
    fuzzCheck(coil.kind == PrimaryKind::Cone || coil.angleDegrees == 0,
              "an angle of a primary that is no cone", description);
    // The colon is part of the prefix, so a kind whose name merely begins the written word does
    // not pass.
    fuzzCheck(description.starts_with(std::string(primaryKindName(coil.kind)) + ":"),
              "a primary of another kind", description);
    const auto items = itemsOf(description);
    checkItem(items, "inner-diameter", Quantity::Length, coil.innerDiameter, description);
    checkItem(items, "pitch", Quantity::Length, coil.pitch, description);
    checkItem(items, "wire", Quantity::Length, coil.wireDiameter, description);
    if (withTurns)
        checkItem(items, "turns", Quantity::Number, coil.turns, description);
    if (coil.kind == PrimaryKind::Cone)
        checkItem(items, "angle", Quantity::Angle, coil.angleDegrees, description);
    std::string text = std::string(primaryKindName(coil.kind))
        + ":inner-diameter=" + exact(coil.innerDiameter) + ",pitch=" + exact(coil.pitch)
        + ",wire=" + exact(coil.wireDiameter);
    if (withTurns)
        text += ",turns=" + exact(coil.turns);
    // Other kinds were checked above to have angle 0, so leaving the item out loses nothing and
    // the comparison of angles below holds for them too.
    if (coil.kind == PrimaryKind::Cone)
        text += ",angle=" + exact(coil.angleDegrees);
    // Needs the same withTurns as the first reading, because the text has a turns item just in
    // that case.
    const Primary again = primaryFromDescription("--primary", text, withTurns);
    fuzzCheck(again.kind == coil.kind && again.innerDiameter == coil.innerDiameter
                  && again.turns == coil.turns && again.pitch == coil.pitch
                  && again.wireDiameter == coil.wireDiameter
                  && again.angleDegrees == coil.angleDegrees,
              "a primary written back reads otherwise", description);
}

void checkTopLoad(const std::string &description)
{
    const TopLoad load = topLoadFromDescription("--topload", description);
    checkFinite(load.diameter, description);
    checkFinite(load.tube, description);
    // The text written back has no item for a height, so one set here would be lost unnoticed.
    fuzzCheck(!load.height, "a top load with a height", description);
    const auto items = itemsOf(description);
    // The field diameter comes from the item "diameter" for a sphere but from "outer" for a
    // toroid; tube has an item for the toroid alone.
    if (load.kind == TopLoadKind::Sphere) {
        fuzzCheck(description.starts_with("sphere:"), "a sphere of another kind", description);
        checkItem(items, "diameter", Quantity::Length, load.diameter, description);
    } else {
        fuzzCheck(description.starts_with("toroid:"), "a toroid of another kind", description);
        checkItem(items, "outer", Quantity::Length, load.diameter, description);
        checkItem(items, "tube", Quantity::Length, load.tube, description);
    }
    const std::string text = load.kind == TopLoadKind::Sphere
        ? "sphere:diameter=" + exact(load.diameter)
        : "toroid:outer=" + exact(load.diameter) + ",tube=" + exact(load.tube);
    const TopLoad again = topLoadFromDescription("--topload", text);
    // The tube is compared for a sphere as well, though its text does not carry it: both readings
    // must leave the same value there.
    fuzzCheck(again.kind == load.kind && again.diameter == load.diameter && again.tube == load.tube,
              "a top load written back reads otherwise", description);
}

void check(uint8_t reader, const std::string &description)
{
    try {
        // The remainder spreads all 256 byte values evenly over four cases: byte 6 gives 2, a
        // primary without turns, and byte 7 gives 3, a top load.
        switch (reader % 4) {
        case 0:
            checkSolenoid(description);
            break;
        case 1:
        case 2:
            checkPrimary(description, reader % 4 == 1);
            break;
        default:
            checkTopLoad(description);
        }
    } catch (const CoilDescriptionError &error) {
        // The readers are handed "--secondary", "--primary" or "--topload", and a refusal has to
        // begin with such an option so that the user can tell which argument was wrong.
        fuzzCheck(std::string(error.what()).starts_with("--"), "a refusal that names no option",
                  description);
    } catch (const InputTextError &error) {
        fuzzCheck(error.message().starts_with("--"), "a refusal that names no option", description);
    } catch (const FloatFault &) {
        // A number beyond the 80-bit range, as every number text.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // An empty input has no byte to pick a reader, and size - 1 below would wrap to a huge length.
    if (size == 0)
        return 0;
    // Built from pointer and length because the input has no terminating zero and may hold zero
    // bytes, which stay in the text.
    const std::string description(reinterpret_cast<const char *>(data) + 1, size - 1);
    check(data[0], description);
    // The longer text goes to the reader picked by the same first byte, so both runs test the same
    // kind of description.
    if (const auto repeated = longText(description))
        check(data[0], *repeated);
    return 0;
}
