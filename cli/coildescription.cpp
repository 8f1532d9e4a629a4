// SPDX-License-Identifier: GPL-3.0-or-later
#include "coildescription.h"

#include "designoptions.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Turns coil texts into geometry structs, from two sources: one-line descriptions of the command
// line and the key-value texts of a design file. A description is first split into its kind and a
// map of raw values, and only then are the numbers read, key by key, so that a message can name
// the option and the key. Design file texts are already a map and skip the splitting. In both,
// problems of form throw CoilDescriptionError. Whether a geometry makes sense is not judged here;
// that is left to the callers.
struct CoilDescription
{
    std::string kind;
    std::map<std::string, std::string> values;
};

// Accepts only the keys passed in, so each caller decides through that list what its kind of coil
// may contain. Values are kept as text, and missing keys are noticed later, when they are asked
// for.
CoilDescription parseCoilDescription(const std::string &option, const std::string &description,
                                     const std::vector<std::string> &keys)
{
    CoilDescription parsed;
    const size_t colon = description.find(':');
    if (colon == std::string::npos)
        throw CoilDescriptionError(option + " \"" + description
                                   + "\": KIND:KEY=VALUE,... is expected");
    parsed.kind = description.substr(0, colon);
    size_t start = colon + 1;
    // The <= lets an empty last item through to the check below, so "sphere:" and a trailing comma
    // are refused. For "sphere:diameter=5", of 17 characters, start is 7, the item runs to 17, and
    // start becomes 18, which ends the loop.
    while (start <= description.size()) {
        // find returns npos, the largest size_t, when no comma is left; min turns that into the
        // end of the text.
        const size_t comma = std::min(description.find(',', start), description.size());
        const std::string item = description.substr(start, comma - start);
        const size_t equals = item.find('=');
        const std::string key = item.substr(0, equals);
        // Without an equals sign key is the whole item, so a bare "turns" would match a known key;
        // the first test catches that.
        if (equals == std::string::npos || std::find(keys.begin(), keys.end(), key) == keys.end())
            throw CoilDescriptionError(option + " \"" + description + "\": \"" + item
                                       + "\" is not KEY=VALUE with a known key");
        // emplace does not replace an existing entry, so a repeated key is reported and neither
        // value wins silently.
        if (!parsed.values.emplace(key, item.substr(equals + 1)).second)
            throw CoilDescriptionError(option + " \"" + description + "\": " + key
                                       + " is given twice");
        start = comma + 1;
    }
    return parsed;
}

// For keys that must be present: a missing one throws. Optional keys go through descriptionText.
long double descriptionNumber(const std::string &option, const CoilDescription &description,
                              const std::string &key)
{
    const auto found = description.values.find(key);
    if (found == description.values.end())
        throw CoilDescriptionError(option + ": " + key + "= is missing");
    return readDecimalOption(option + " " + key, found->second).value();
}

// Null means the key was not given. The pointer reaches into the description's map and is valid
// only while that description lives.
const std::string *descriptionText(const CoilDescription &description, const std::string &key)
{
    const auto found = description.values.find(key);
    return found == description.values.end() ? nullptr : &found->second;
}

} // namespace

long double solenoidPitch(const std::string &input, long double turns, const std::string *pitchText,
                          const std::string *lengthText)
{
    // Equal truth values mean both or neither were given, and both cases are refused.
    if (bool(pitchText) == bool(lengthText))
        throw CoilDescriptionError(input + ": give the pitch or the length, one of them");
    if (pitchText)
        return readDecimalOption(input + " pitch", *pitchText).value();
    const long double length = readDecimalOption(input + " length", *lengthText).value();
    // Turns of zero or less give a pitch of 0, which avoids a division by zero but raises no error
    // here.
    return turns > 0 ? length / turns : 0;
}

Solenoid solenoidFromDescription(const std::string &option, const std::string &description)
{
    const CoilDescription parsed = parseCoilDescription(
        option, description, { "diameter", "turns", "pitch", "length", "wire" });
    if (parsed.kind != "solenoid")
        throw CoilDescriptionError(option + " \"" + description
                                   + "\": the secondary is a solenoid:...");
    Solenoid coil;
    coil.diameter = descriptionNumber(option, parsed, "diameter");
    coil.turns = descriptionNumber(option, parsed, "turns");
    coil.wireDiameter = descriptionNumber(option, parsed, "wire");
    // Needs coil.turns, read above, to turn a length into a pitch.
    coil.pitch = solenoidPitch(option, coil.turns, descriptionText(parsed, "pitch"),
                               descriptionText(parsed, "length"));
    return coil;
}

TopLoad topLoadFromDescription(const std::string &option, const std::string &description)
{
    const CoilDescription parsed
        = parseCoilDescription(option, description, { "diameter", "outer", "tube" });
    TopLoad load;
    // Keys of the other shape send the description to the final error and are not ignored. A shape
    // that merely lacks its own key gets past this test, and descriptionNumber then names the key.
    if (parsed.kind == "sphere" && !descriptionText(parsed, "outer")
        && !descriptionText(parsed, "tube")) {
        load.diameter = descriptionNumber(option, parsed, "diameter");
    } else if (parsed.kind == "toroid" && !descriptionText(parsed, "diameter")) {
        load.kind = TopLoadKind::Toroid;
        load.diameter = descriptionNumber(option, parsed, "outer");
        load.tube = descriptionNumber(option, parsed, "tube");
    } else {
        throw CoilDescriptionError(option + " \"" + description
                                   + "\": sphere:diameter=D or toroid:outer=D,tube=d is expected");
    }
    return load;
}

Primary primaryFromDescription(const std::string &option, const std::string &description,
                               bool withTurns)
{
    // With withTurns false, "turns" is not a known key, so giving it is an error, and coil.turns
    // keeps its default.
    std::vector<std::string> keys { "inner-diameter", "pitch", "wire", "angle" };
    if (withTurns)
        keys.push_back("turns");
    const CoilDescription parsed = parseCoilDescription(option, description, keys);
    const std::optional<PrimaryKind> kind = primaryKindFromName(parsed.kind);
    if (!kind)
        throw CoilDescriptionError(option + " \"" + description
                                   + "\": the primary is spiral:, helix: or cone:");
    Primary coil;
    coil.kind = *kind;
    coil.innerDiameter = descriptionNumber(option, parsed, "inner-diameter");
    coil.pitch = descriptionNumber(option, parsed, "pitch");
    coil.wireDiameter = descriptionNumber(option, parsed, "wire");
    if (withTurns)
        coil.turns = descriptionNumber(option, parsed, "turns");
    // The angle is a known key for every kind, so the parser cannot refuse it for a spiral or
    // helix; that is done here.
    if (coil.kind == PrimaryKind::Cone)
        coil.angleDegrees = descriptionNumber(option, parsed, "angle");
    else if (descriptionText(parsed, "angle"))
        throw CoilDescriptionError(option + ": angle= belongs to a cone only");
    return coil;
}

namespace {

// The design file's counterpart of descriptionNumber; the label passed to the reader has the form
// "source coils.key".
long double coilNumber(const std::string &source, const CoilTexts &texts, const char *key)
{
    const auto text = texts.find(key);
    if (text == texts.end())
        throw CoilDescriptionError(source + ": the coils have no " + key);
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
    // A design file holds the winding length, not the pitch, so it is divided here, with the same
    // result of 0 for turns that are not positive.
    coil.pitch = coil.turns > 0 ? length / coil.turns : 0;
    return coil;
}

Primary primaryFromCoilTexts(const std::string &source, const CoilTexts &texts)
{
    const auto kindText = texts.find("primary-kind");
    // A missing key and an unknown name both come out as an empty kind and share one message.
    const std::optional<PrimaryKind> kind
        = kindText == texts.end() ? std::nullopt : primaryKindFromName(kindText->second);
    if (!kind)
        throw CoilDescriptionError(source
                                   + ": the coils' primary-kind is not spiral, helix or cone");
    Primary coil;
    coil.kind = *kind;
    coil.innerDiameter = coilNumber(source, texts, "primary-inner-diameter");
    coil.pitch = coilNumber(source, texts, "primary-pitch");
    coil.wireDiameter = coilNumber(source, texts, "primary-wire");
    // For the other kinds a primary-angle in the file is not looked at, whereas a command line
    // description refuses it.
    if (coil.kind == PrimaryKind::Cone)
        coil.angleDegrees = coilNumber(source, texts, "primary-angle");
    return coil;
}

CoilSet coilSetFromCoilTexts(const std::string &source, const CoilTexts &texts)
{
    CoilSet set;
    set.secondary = solenoidFromCoilTexts(source, texts);
    set.base = coilNumber(source, texts, "secondary-base");
    const auto load = texts.find("topload-kind");
    // A missing topload-kind counts as "none". The load's sizes and its gap are then not read, so
    // the file need not have them.
    if (load != texts.end() && load->second != "none") {
        if (load->second != "sphere" && load->second != "toroid")
            throw CoilDescriptionError(source
                                       + ": the coils' topload-kind is not none, sphere or toroid");
        TopLoad top;
        top.kind = load->second == "sphere" ? TopLoadKind::Sphere : TopLoadKind::Toroid;
        top.diameter = coilNumber(source, texts, "topload-diameter");
        // Only a toroid has a tube, so a sphere's file may leave out topload-tube.
        if (top.kind == TopLoadKind::Toroid)
            top.tube = coilNumber(source, texts, "topload-tube");
        set.topLoad = top;
        set.gap = coilNumber(source, texts, "topload-gap");
    }
    set.primary = primaryFromCoilTexts(source, texts);
    // Read here because primaryFromCoilTexts leaves the turns out; the full set needs a wound
    // primary.
    set.primary.turns = coilNumber(source, texts, "primary-turns");
    set.height = coilNumber(source, texts, "primary-height");
    return set;
}
