// SPDX-License-Identifier: GPL-3.0-or-later
#include "coiltexts.h"

#include "quantitytext.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Turns typed coil geometry into Solenoid, TopLoad, Primary and CoilSet values. Input comes in two
// forms: a one-line description, which parseCoilDescription splits into a kind and texts by key,
// and CoilTexts, separate texts by key whose names in messages come from a CoilTextName function.
// Both forms end in readQuantityInput for their numbers and share pitchOfLength. Missing keys and
// unknown kinds throw CoilDescriptionError, but whether the coil can be built is left to other
// checks, such as checkCoilSet.
struct CoilDescription
{
    std::string kind;
    // The texts as typed, not yet read as numbers. They hold only keys that the caller of
    // parseCoilDescription allows.
    std::map<std::string, std::string> values;
};

// Examples of the descriptions, for the messages.
constexpr const char *secondaryExample
    = "solenoid:diameter=100mm,turns=800,length=400mm,wire=0.4mm";
constexpr const char *primaryExample = "spiral:inner-diameter=150mm,turns=8,pitch=12mm,wire=6mm";
// Stands in messages where the turns are not accepted, so that the example does not show a key
// that would be refused.
constexpr const char *primaryShapeExample = "spiral:inner-diameter=150mm,pitch=12mm,wire=6mm";
constexpr const char *topLoadExample = "toroid:outer=600mm,tube=150mm";

// Joins names for a message: three give "a, b or c", two give "a or b" and one stands alone.
std::string keyList(const std::vector<std::string> &keys)
{
    std::string list;
    for (size_t i = 0; i < keys.size(); ++i)
        list += (i == 0 ? "" : i + 1 == keys.size() ? " or " : ", ") + keys[i];
    return list;
}

// Splits the text without judging the kind or the values, which is up to the callers. `keys` lists
// what the caller accepts; any other key throws, with the item quoted.
CoilDescription parseCoilDescription(const std::string &option, const std::string &description,
                                     const std::vector<std::string> &keys, const char *example)
{
    CoilDescription parsed;
    const size_t colon = description.find(':');
    if (colon == std::string::npos)
        throw CoilDescriptionError(option + " \"" + description
                                   + "\": KIND:KEY=VALUE,... is expected, such as " + example);
    parsed.kind = description.substr(0, colon);
    size_t start = colon + 1;
    // The test is <= and not <, so that a text ending in a colon or a comma yields one more, empty
    // item and is refused. After a last item that is complete, start is size + 1 and the loop
    // ends.
    while (start <= description.size()) {
        // find gives npos, the largest size_t, when no comma is left; the minimum turns that into
        // the end of the text.
        const size_t comma = std::min(description.find(',', start), description.size());
        const std::string item = description.substr(start, comma - start);
        const size_t equals = item.find('=');
        // Without an equals sign this is the whole item, and the next test refuses it before the
        // key is looked up.
        const std::string key = item.substr(0, equals);
        if (equals == std::string::npos || std::find(keys.begin(), keys.end(), key) == keys.end())
            throw CoilDescriptionError(option + " \"" + description + "\": \"" + item
                                       + "\" is not KEY=VALUE with KEY " + keyList(keys));
        // emplace keeps the first value and reports false for a repeated key, so
        // "pitch=1mm,pitch=2mm" throws instead of one value silently winning.
        if (!parsed.values.emplace(key, item.substr(equals + 1)).second)
            throw CoilDescriptionError(option + " \"" + description + "\": " + key
                                       + " is given twice");
        start = comma + 1;
    }
    return parsed;
}

// Reads a key that must be present. What the number measures follows from the key through
// coilTextQuantity, whose result is used without a test, so a new key needs a quantity there too.
long double descriptionNumber(const std::string &option, const CoilDescription &description,
                              const std::string &key)
{
    const auto found = description.values.find(key);
    if (found == description.values.end())
        throw CoilDescriptionError(option + ": " + key + "= is missing");
    return readQuantityInput(option + " " + key, found->second, *coilTextQuantity(key)).value();
}

// Null when the key was not given. The pointer leads into `description` and is valid only as long
// as that lives.
const std::string *descriptionText(const CoilDescription &description, const std::string &key)
{
    const auto found = description.values.find(key);
    return found == description.values.end() ? nullptr : &found->second;
}

} // namespace

long double coilLength(const std::string &input, std::string_view text)
{
    return readQuantityInput(input, text, Quantity::Length).value();
}

long double coilTurns(const std::string &input, std::string_view text)
{
    return readQuantityInput(input, text, Quantity::Number).value();
}

long double coilAngle(const std::string &input, std::string_view text)
{
    return readQuantityInput(input, text, Quantity::Angle).value();
}

// 400 mm over 800 turns gives a pitch of 0.5 mm. Turns of 0 or below give 0 instead of a division
// by zero or a negative pitch.
long double pitchOfLength(long double length, long double turns)
{
    return turns > 0 ? length / turns : 0;
}

long double solenoidPitch(const std::string &input, long double turns, const std::string *pitchText,
                          const std::string *lengthText)
{
    // Equal as bools means that both were given or neither; past this test exactly one pointer is
    // set, so the other may be dereferenced when pitchText is null.
    if (bool(pitchText) == bool(lengthText))
        throw CoilDescriptionError(input + ": give the pitch or the length, one of them");
    if (pitchText)
        return coilLength(input + " pitch", *pitchText);
    return pitchOfLength(coilLength(input + " length", *lengthText), turns);
}

Solenoid solenoidFromDescription(const std::string &option, const std::string &description)
{
    const CoilDescription parsed = parseCoilDescription(
        option, description, { "diameter", "turns", "pitch", "length", "wire" }, secondaryExample);
    // Tested after the parse, so an unknown key is reported before a wrong kind.
    if (parsed.kind != "solenoid")
        throw CoilDescriptionError(option + " \"" + description
                                   + "\": the secondary is a solenoid, such as "
                                   + secondaryExample);
    Solenoid coil;
    coil.diameter = descriptionNumber(option, parsed, "diameter");
    coil.turns = descriptionNumber(option, parsed, "turns");
    coil.wireDiameter = descriptionNumber(option, parsed, "wire");
    // Must come after the turns are read, since a length is divided by them to get the pitch.
    coil.pitch = solenoidPitch(option, coil.turns, descriptionText(parsed, "pitch"),
                               descriptionText(parsed, "length"));
    return coil;
}

TopLoad topLoadFromDescription(const std::string &option, const std::string &description,
                               bool withHeight)
{
    std::vector<std::string> keys { "diameter", "outer", "tube" };
    if (withHeight)
        keys.push_back("height");
    const CoilDescription parsed = parseCoilDescription(option, description, keys, topLoadExample);
    TopLoad load;
    // The parser lets the size keys of both kinds through, so the kind decides here which may
    // stand. "sphere:tube=1cm" falls to the last branch and its general message, while
    // "toroid:outer=600mm" enters the second and is told that tube= is missing.
    if (parsed.kind == "sphere" && !descriptionText(parsed, "outer")
        && !descriptionText(parsed, "tube")) {
        // The kind is not set here: a sphere relies on the one a new TopLoad starts with.
        load.diameter = descriptionNumber(option, parsed, "diameter");
    } else if (parsed.kind == "toroid" && !descriptionText(parsed, "diameter")) {
        load.kind = TopLoadKind::Toroid;
        load.diameter = descriptionNumber(option, parsed, "outer");
        load.tube = descriptionNumber(option, parsed, "tube");
    } else {
        throw CoilDescriptionError(option + " \"" + description
                                   + "\": sphere:diameter=D or toroid:outer=D,tube=d is expected, "
                                     "such as "
                                   + topLoadExample);
    }
    // The key can be present only when withHeight put it in the list; otherwise the parser has
    // already refused it.
    if (descriptionText(parsed, "height"))
        load.height = descriptionNumber(option, parsed, "height");
    return load;
}

Primary primaryFromDescription(const std::string &option, const std::string &description,
                               bool withTurns)
{
    // Without withTurns a text that gives turns= is refused as an unknown key, and the coil keeps
    // the turns a new Primary starts with.
    std::vector<std::string> keys { "inner-diameter", "pitch", "wire", "angle" };
    if (withTurns)
        keys.push_back("turns");
    const char *example = withTurns ? primaryExample : primaryShapeExample;
    const CoilDescription parsed = parseCoilDescription(option, description, keys, example);
    const std::optional<PrimaryKind> kind = primaryKindFromName(parsed.kind);
    if (!kind)
        throw CoilDescriptionError(option + " \"" + description
                                   + "\": the primary is spiral:, helix: or cone:, such as "
                                   + example);
    Primary coil;
    coil.kind = *kind;
    coil.innerDiameter = descriptionNumber(option, parsed, "inner-diameter");
    coil.pitch = descriptionNumber(option, parsed, "pitch");
    coil.wireDiameter = descriptionNumber(option, parsed, "wire");
    if (withTurns)
        coil.turns = descriptionNumber(option, parsed, "turns");
    // A cone must have its angle, and the other kinds refuse one rather than ignore what was
    // typed.
    if (coil.kind == PrimaryKind::Cone)
        coil.angleDegrees = descriptionNumber(option, parsed, "angle");
    else if (descriptionText(parsed, "angle"))
        throw CoilDescriptionError(option + ": angle= belongs to a cone only");
    return coil;
}

// Turns a key into the words that checkCoilSet uses in its messages: "topload-gap" becomes "top
// load gap" and "secondary-base" becomes "secondary base". "primary-height" is the exception,
// called just "height" there. The 8 is the length of "topload-".
std::string coilInputName(const std::string &key)
{
    if (key == "primary-height")
        return "height";
    std::string name = key.starts_with("topload-") ? "top load " + key.substr(8) : key;
    std::replace(name.begin(), name.end(), '-', ' ');
    return name;
}

CoilTextName coilFileFieldName(const std::string &source)
{
    // Captures `source` by value, so the returned function stays usable after the argument is
    // gone.
    return [source](const std::string &key) { return source + " coils." + key; };
}

namespace {

// Returns a reference into `texts`, which must outlive its use. The name is made only for the
// message of a missing key.
const std::string &coilText(const CoilTexts &texts, const std::string &key,
                            const CoilTextName &name)
{
    const auto text = texts.find(key);
    if (text == texts.end())
        throw CoilDescriptionError(name(key) + ": missing");
    return text->second;
}

long double coilTextLength(const CoilTexts &texts, const std::string &key, const CoilTextName &name)
{
    return coilLength(name(key), coilText(texts, key, name));
}

// The kind under `key`: the index of its name in `names`.
size_t coilTextKind(const CoilTexts &texts, const std::string &key,
                    const std::vector<std::string> &names, const CoilTextName &name)
{
    // The match is exact, upper and lower case included. Callers give meaning to the index, so the
    // order of `names` matters as much as its content.
    const std::string &kind = coilText(texts, key, name);
    for (size_t i = 0; i < names.size(); ++i)
        if (kind == names[i])
            return i;
    throw CoilDescriptionError(name(key) + ": " + keyList(names) + " is expected");
}

// Reads everything but the turns, which coilSetFromCoilTexts adds itself and primaryFromCoilTexts
// leaves at their default.
Primary primaryShape(const CoilTexts &texts, const CoilTextName &name)
{
    Primary coil;
    // The index is cast straight to the enum, so the names must stand in the order of
    // PrimaryKind's values.
    coil.kind
        = PrimaryKind(coilTextKind(texts, "primary-kind", { "spiral", "helix", "cone" }, name));
    coil.innerDiameter = coilTextLength(texts, "primary-inner-diameter", name);
    coil.pitch = coilTextLength(texts, "primary-pitch", name);
    coil.wireDiameter = coilTextLength(texts, "primary-wire", name);
    if (coil.kind == PrimaryKind::Cone)
        coil.angleDegrees
            = coilAngle(name("primary-angle"), coilText(texts, "primary-angle", name));
    return coil;
}

} // namespace

Solenoid solenoidFromCoilTexts(const CoilTexts &texts, const CoilTextName &name)
{
    Solenoid coil;
    coil.diameter = coilTextLength(texts, "secondary-diameter", name);
    coil.turns = coilTurns(name("secondary-turns"), coilText(texts, "secondary-turns", name));
    coil.wireDiameter = coilTextLength(texts, "secondary-wire", name);
    // These texts carry the winding length and no pitch, so the turns have to be read first.
    coil.pitch = pitchOfLength(coilTextLength(texts, "secondary-length", name), coil.turns);
    return coil;
}

Primary primaryFromCoilTexts(const CoilTexts &texts, const CoilTextName &name)
{
    return primaryShape(texts, name);
}

// A missing key means no base, but a text that is there and cannot be read still throws.
std::optional<long double> baseFromCoilTexts(const CoilTexts &texts, const CoilTextName &name)
{
    if (texts.find("secondary-base") == texts.end())
        return std::nullopt;
    return coilTextLength(texts, "secondary-base", name);
}

// More lenient than coilSetFromCoilTexts: a missing kind counts as no top load, like "none", and a
// missing gap keeps its default, where the other function throws for both.
std::optional<TopLoadOnCoil> topLoadFromCoilTexts(const CoilTexts &texts, const CoilTextName &name)
{
    if (texts.find("topload-kind") == texts.end())
        return std::nullopt;
    const size_t kind = coilTextKind(texts, "topload-kind", { "none", "sphere", "toroid" }, name);
    if (kind == 0)
        return std::nullopt;
    TopLoadOnCoil on;
    // `kind` is the index in the list above, and 0 has already returned, so 1 is the sphere and 2
    // the toroid.
    on.load.kind = kind == 1 ? TopLoadKind::Sphere : TopLoadKind::Toroid;
    on.load.diameter = coilTextLength(texts, "topload-diameter", name);
    if (on.load.kind == TopLoadKind::Toroid)
        on.load.tube = coilTextLength(texts, "topload-tube", name);
    if (texts.find("topload-gap") != texts.end())
        on.gap = coilTextLength(texts, "topload-gap", name);
    return on;
}

// Requires the texts of the whole resonator, except those that the chosen kinds do not use. The
// result is only read, not checked for fit; coilFigures does that through checkCoilSet.
CoilSet coilSetFromCoilTexts(const CoilTexts &texts, const CoilTextName &name)
{
    CoilSet set;
    set.secondary = solenoidFromCoilTexts(texts, name);
    set.base = coilTextLength(texts, "secondary-base", name);
    const size_t topLoad
        = coilTextKind(texts, "topload-kind", { "none", "sphere", "toroid" }, name);
    // With "none" the load's size and gap texts are not looked at, so leftovers there cannot cause
    // an error.
    if (topLoad > 0) {
        TopLoad load;
        load.kind = topLoad == 1 ? TopLoadKind::Sphere : TopLoadKind::Toroid;
        load.diameter = coilTextLength(texts, "topload-diameter", name);
        if (load.kind == TopLoadKind::Toroid)
            load.tube = coilTextLength(texts, "topload-tube", name);
        set.topLoad = load;
        set.gap = coilTextLength(texts, "topload-gap", name);
    }
    set.primary = primaryShape(texts, name);
    set.primary.turns = coilTurns(name("primary-turns"), coilText(texts, "primary-turns", name));
    set.height = coilTextLength(texts, "primary-height", name);
    return set;
}
