// SPDX-License-Identifier: GPL-3.0-or-later
#include "coilspec.h"

#include "designoptions.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Turns coil texts into Solenoid, Primary and TopLoad values, from a typed KIND:KEY=VALUE,... text
// or from the named texts of a design file. A typed text is first split into a kind and a map of
// still unread values, with unknown and repeated keys refused; the caller then checks the kind and
// reads the numbers it needs. Design file texts skip the split and are looked up by their longer
// key names. Both ways read numbers through readDecimalOption, and a missing key or a wrong kind
// throws CoilSpecError with the option or file in the message.
struct ParsedSpec
{
    std::string kind;
    std::map<std::string, std::string> values;
};

// Checks the form and the key names but neither the kind nor the numbers. For
// "sphere:diameter=0.2" the colon is at 6, reading starts at 7, and the result is kind "sphere"
// with diameter mapped to "0.2".
ParsedSpec parseSpec(const std::string &option, const std::string &spec,
                     const std::vector<std::string> &keys)
{
    ParsedSpec parsed;
    const size_t colon = spec.find(':');
    if (colon == std::string::npos)
        throw CoilSpecError(option + " \"" + spec + "\": KIND:KEY=VALUE,... is expected");
    parsed.kind = spec.substr(0, colon);
    size_t start = colon + 1;
    // The test is <= so that an empty item at the end is still looked at: "sphere:" and a trailing
    // comma both give an item without "=", which is refused. After the last item start is size +
    // 1, which ends the loop.
    while (start <= spec.size()) {
        const size_t comma = std::min(spec.find(',', start), spec.size());
        const std::string item = spec.substr(start, comma - start);
        const size_t equals = item.find('=');
        // Without an "=" the key is the whole item; the next test refuses it before the value is
        // cut out.
        const std::string key = item.substr(0, equals);
        if (equals == std::string::npos || std::find(keys.begin(), keys.end(), key) == keys.end())
            throw CoilSpecError(option + " \"" + spec + "\": \"" + item
                                + "\" is not KEY=VALUE with a known key");
        // emplace leaves an existing entry alone and reports false, which is how a repeated key is
        // noticed.
        if (!parsed.values.emplace(key, item.substr(equals + 1)).second)
            throw CoilSpecError(option + " \"" + spec + "\": " + key + " is given twice");
        start = comma + 1;
    }
    return parsed;
}

// For keys that must be present; optional ones go through specText instead.
long double specNumber(const std::string &option, const ParsedSpec &spec, const std::string &key)
{
    const auto found = spec.values.find(key);
    if (found == spec.values.end())
        throw CoilSpecError(option + ": " + key + "= is missing");
    return readDecimalOption(option + " " + key, found->second).value();
}

// Null means the key was not given. The pointer leads into spec.values, so it must not be used
// after the ParsedSpec is gone.
const std::string *specText(const ParsedSpec &spec, const std::string &key)
{
    const auto found = spec.values.find(key);
    return found == spec.values.end() ? nullptr : &found->second;
}

} // namespace

long double solenoidPitch(const std::string &input, long double turns, const std::string *pitchText,
                          const std::string *lengthText)
{
    // Equal truth values mean that both or neither were given, and both cases are refused.
    if (bool(pitchText) == bool(lengthText))
        throw CoilSpecError(input + ": give the pitch or the length, one of them");
    if (pitchText)
        return readDecimalOption(input + " pitch", *pitchText).value();
    const long double length = readDecimalOption(input + " length", *lengthText).value();
    // A length of 0.5 with 1000 turns gives a pitch of 0.0005. For zero or negative turns the
    // pitch becomes 0 instead of the result of a division.
    return turns > 0 ? length / turns : 0;
}

Solenoid solenoidFromSpec(const std::string &option, const std::string &spec)
{
    const ParsedSpec parsed
        = parseSpec(option, spec, { "diameter", "turns", "pitch", "length", "wire" });
    if (parsed.kind != "solenoid")
        throw CoilSpecError(option + " \"" + spec + "\": the secondary is a solenoid:...");
    Solenoid coil;
    coil.diameter = specNumber(option, parsed, "diameter");
    coil.turns = specNumber(option, parsed, "turns");
    coil.wireDiameter = specNumber(option, parsed, "wire");
    // Comes after the turns are read, because a length is divided by them.
    coil.pitch
        = solenoidPitch(option, coil.turns, specText(parsed, "pitch"), specText(parsed, "length"));
    return coil;
}

TopLoad topLoadFromSpec(const std::string &option, const std::string &spec)
{
    const ParsedSpec parsed = parseSpec(option, spec, { "diameter", "outer", "tube" });
    TopLoad load;
    // The three keys are accepted for both kinds by the parse, so the ones that belong to the
    // other kind are refused here.
    if (parsed.kind == "sphere" && !specText(parsed, "outer") && !specText(parsed, "tube")) {
        load.diameter = specNumber(option, parsed, "diameter");
    } else if (parsed.kind == "toroid" && !specText(parsed, "diameter")) {
        load.kind = TopLoadKind::Toroid;
        load.diameter = specNumber(option, parsed, "outer");
        load.tube = specNumber(option, parsed, "tube");
    } else {
        throw CoilSpecError(option + " \"" + spec
                            + "\": sphere:diameter=D or toroid:outer=D,tube=d is expected");
    }
    return load;
}

Primary primaryFromSpec(const std::string &option, const std::string &spec, bool withTurns)
{
    std::vector<std::string> keys { "inner-diameter", "pitch", "wire", "angle" };
    // Without turns in the list, a typed turns= fails as an unknown key, so a fit cannot be given
    // a count it would ignore.
    if (withTurns)
        keys.push_back("turns");
    const ParsedSpec parsed = parseSpec(option, spec, keys);
    const std::optional<PrimaryKind> kind = primaryKindFromName(parsed.kind);
    if (!kind)
        throw CoilSpecError(option + " \"" + spec + "\": the primary is spiral:, helix: or cone:");
    Primary coil;
    coil.kind = *kind;
    coil.innerDiameter = specNumber(option, parsed, "inner-diameter");
    coil.pitch = specNumber(option, parsed, "pitch");
    coil.wireDiameter = specNumber(option, parsed, "wire");
    if (withTurns)
        coil.turns = specNumber(option, parsed, "turns");
    // A cone must have its angle, and specNumber throws when it is missing. For the other kinds a
    // given angle is an error instead of being dropped silently.
    if (coil.kind == PrimaryKind::Cone)
        coil.angleDegrees = specNumber(option, parsed, "angle");
    else if (specText(parsed, "angle"))
        throw CoilSpecError(option + ": angle= belongs to a cone only");
    return coil;
}

namespace {

// The design file's counterpart of specNumber; the message names the file and the full key.
long double coilNumber(const std::string &source, const CoilTexts &texts, const char *key)
{
    const auto text = texts.find(key);
    if (text == texts.end())
        throw CoilSpecError(source + ": the coils have no " + key);
    return readDecimalOption(source + " coils." + key, text->second).value();
}

} // namespace

Solenoid solenoidFromCoilTexts(const std::string &source, const CoilTexts &texts)
{
    Solenoid coil;
    coil.diameter = coilNumber(source, texts, "secondary-diameter");
    coil.turns = coilNumber(source, texts, "secondary-turns");
    coil.wireDiameter = coilNumber(source, texts, "secondary-wire");
    const long double length = coilNumber(source, texts, "secondary-length");
    // The file holds the winding's length, so the pitch is derived as in solenoidPitch, with 0
    // when the turns are not positive.
    coil.pitch = coil.turns > 0 ? length / coil.turns : 0;
    return coil;
}

Primary primaryFromCoilTexts(const std::string &source, const CoilTexts &texts)
{
    const auto kindText = texts.find("primary-kind");
    // A missing primary-kind and an unknown name both end as an empty optional and share one
    // message.
    const std::optional<PrimaryKind> kind
        = kindText == texts.end() ? std::nullopt : primaryKindFromName(kindText->second);
    if (!kind)
        throw CoilSpecError(source + ": the coils' primary-kind is not spiral, helix or cone");
    Primary coil;
    coil.kind = *kind;
    coil.innerDiameter = coilNumber(source, texts, "primary-inner-diameter");
    coil.pitch = coilNumber(source, texts, "primary-pitch");
    coil.wireDiameter = coilNumber(source, texts, "primary-wire");
    // The angle is looked up for a cone alone, so the other kinds need no primary-angle text.
    if (coil.kind == PrimaryKind::Cone)
        coil.angleDegrees = coilNumber(source, texts, "primary-angle");
    return coil;
}
