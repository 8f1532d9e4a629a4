// SPDX-License-Identifier: GPL-3.0-or-later
#include "designfile.h"

#include "atomicfile.h"
#include "floatstr.h"
#include "inputfields.h"
#include "inputnames.h"
#include "latin1text.h"
#include "numbertext.h"
#include "quantitytext.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Turns designs into JSON text and back. Reading runs from readDesignFile, which loads a bounded
// number of bytes, to parseDesignFile, which settles the format and then the network before any
// input, because these two decide the layout and the known keys. Writing takes its keys from the
// same inputKeys and lossKeys, and the whole text is built before the target file is touched.
// Refusals are thrown as DesignFileError, so a caller gets a complete design or none.
// coilTextQuantity goes by the end of a key: "primary-turns" is a number, and a key with no listed
// ending, such as "primary-wire", is a length.
std::optional<Quantity> coilTextQuantity(std::string_view key)
{
    if (key.ends_with("kind"))
        return std::nullopt;
    if (key.ends_with("turns"))
        return Quantity::Number;
    if (key.ends_with("angle"))
        return Quantity::Angle;
    return Quantity::Length;
}

namespace {

// Thrown by the parse at the first object or array nested too deep, or at the first field
// of an object beyond designFileMaxFields.
struct TooDeep
{
};
// Both types stand outside the library's exception classes, so the catch clauses in parseJson can
// tell these limits from errors of the parser itself.
struct TooManyFields
{
};

// Keys in the order they are written; the order is kept on writing only. Reading never
// inserts more than designFileMaxFields keys into one object.
using Json = nlohmann::ordered_json;

// A refusal of the file `name`; `problem` continues the sentence after the quoted name.
[[noreturn]] void refuse(const std::string &name, const std::string &problem)
{
    // Callers go on to dereference what they have just checked, as field() does with its iterator,
    // so this must not return.
    throw DesignFileError("Design file \"" + name + "\" " + problem);
}

// A refusal for the field at `path` ("inputs.L2"); `problem` continues "the field ... ".
[[noreturn]] void refuseField(const std::string &name, const std::string &path,
                              const std::string &problem)
{
    throw DesignFileError("Design file \"" + name + "\": the \"" + path + "\" field " + problem);
}

// A text of the file quoted in a message: JSON-escaped, at most 40 characters.
std::string quote(const std::string &utf8)
{
    constexpr size_t shown = 40;
    size_t end = 0;
    size_t characters = 0;
    while (end < utf8.size() && characters < shown) {
        // Takes one lead byte, then the loop below takes its continuation bytes (10xxxxxx), so the
        // cut never splits a character. For 41 two-byte characters it stops at byte 80 of 82, and
        // the ellipsis is added.
        ++end;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            ++end;
        ++characters;
    }
    // dump adds the surrounding quotes and escapes control characters. The replace handler
    // substitutes ill-formed UTF-8, where the default one would throw while a message is being
    // built.
    const std::string text
        = Json(utf8.substr(0, end)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return end < utf8.size() ? text + "\xE2\x80\xA6" : text; // an ellipsis when cut
}

std::string codePoint(char32_t point)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(point));
    return text;
}

// Line and column (from 1) of the byte at `position` (from 1, as the parser counts).
std::string placeOf(std::string_view bytes, size_t position)
{
    const size_t before = std::min(position > 0 ? position - 1 : 0, bytes.size());
    const std::string_view read = bytes.substr(0, before);
    const size_t lines = static_cast<size_t>(std::count(read.begin(), read.end(), '\n'));
    const size_t lineStart = read.rfind('\n');
    const size_t column = lineStart == std::string_view::npos ? before + 1 : before - lineStart;
    return "line " + std::to_string(lines + 1) + ", column " + std::to_string(column);
}

// Parses JSON, refusing an object that holds a key twice (the parser would keep one
// silently), nesting deeper than designFileMaxDepth and objects of more than
// designFileMaxFields fields, each at the first bracket or field too many.
Json parseJson(std::string_view bytes, const std::string &name)
{
    struct OpenObject
    {
        std::set<std::string> keys;
        std::string path; // "inputs." for the members of "inputs"
        std::string lastKey;
    };
    std::vector<OpenObject> openObjects;
    size_t depth = 0; // objects and arrays open
    std::string repeatedKey;
    // Runs during the parse, while repeated keys are still visible; the finished Json would hold
    // each key once. It keeps one OpenObject for each object still open, so the last one is the
    // object whose keys are being read.
    const Json::parser_callback_t noteKeys = [&](int, Json::parse_event_t event, Json &parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            // Counted and tested at the opening bracket, before anything inside is read. Exactly
            // designFileMaxDepth levels pass, and the next one stops the parse.
            if (++depth > designFileMaxDepth)
                throw TooDeep {};
            // The enclosing object's lastKey is the key whose value opens here, which gives
            // "inputs." for the object under "inputs". Arrays add no entry, so an object within an
            // array takes the path of the array's key.
            if (event == Json::parse_event_t::object_start)
                openObjects.push_back({ {},
                                        openObjects.empty() ? ""
                                                            : openObjects.back().path
                                                + openObjects.back().lastKey + ".",
                                        {} });
            break;
        case Json::parse_event_t::object_end:
            --depth;
            openObjects.pop_back();
            break;
        case Json::parse_event_t::array_end:
            --depth;
            break;
        case Json::parse_event_t::key: {
            OpenObject &object = openObjects.back();
            object.lastKey = parsed.get<std::string>();
            // Only the first repeat is kept, and the parse goes on, so a syntax error later in the
            // text is reported in preference to it. A second "L2" within "inputs" is recorded as
            // "inputs.L2".
            if (!object.keys.insert(object.lastKey).second && repeatedKey.empty())
                repeatedKey = object.path + object.lastKey;
            if (object.keys.size() > designFileMaxFields)
                throw TooManyFields {};
            break;
        }
        default:
            break;
        }
        // The callback only watches; returning false would make the parser discard the value.
        return true;
    };
    // The parser takes a NUL byte for the end of the text and would not see what follows.
    if (const size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        refuse(name, "is not JSON: a NUL byte at " + placeOf(bytes, nul + 1));
    Json json;
    try {
        // parse_error derives from Json::exception, so its clause has to come first. The more
        // general clause then receives the range error for a number such as 1e999.
        json = Json::parse(bytes.begin(), bytes.end(), noteKeys);
    } catch (const Json::parse_error &error) {
        // A file in another encoding (a micro sign in Latin-1, say) fails here too.
        const bool notUtf8
            = std::string_view(error.what()).find("ill-formed UTF-8") != std::string_view::npos;
        refuse(name,
               (notUtf8 ? "is not UTF-8 text: an ill-formed byte at "
                        : "is not JSON: a syntax error at ")
                   + placeOf(bytes, error.byte));
    } catch (const Json::exception &) {
        refuse(name, "is not JSON: it holds a number beyond the range of numbers");
    } catch (const TooDeep &) {
        refuse(name,
               "nests objects and arrays more than " + std::to_string(designFileMaxDepth)
                   + " deep, deeper than a design file does");
    } catch (const TooManyFields &) {
        refuse(name,
               "holds more than " + std::to_string(designFileMaxFields)
                   + " fields in one object, more than a design file has");
    }
    if (!repeatedKey.empty())
        refuse(name, "holds the field " + quote(repeatedKey) + " twice");
    return json;
}

// The member `key` of `object`, which must be there; `path` names it in messages.
const Json &field(const Json &object, const std::string &key, const std::string &path,
                  const std::string &name)
{
    const auto member = object.find(key);
    if (member == object.end())
        refuse(name, "has no \"" + path + "\" field");
    return *member;
}

const std::string &textOf(const Json &value, const std::string &path, const std::string &name)
{
    if (!value.is_string())
        refuseField(name, path, "is not a text");
    // This is a reference into the parsed document, valid only while that document lives, so
    // callers copy the text into the design.
    return value.get_ref<const std::string &>();
}

// Every key of `object` must be one of `known`.
template<typename Keys>
void refuseUnknownKeys(const Json &object, const Keys &known, const std::string &prefix,
                       const std::string &name)
{
    for (const auto &[key, value] : object.items()) {
        // Since key is a std::string, the comparison goes by characters even where the known keys
        // are const char pointers, as in coilTextKeys.
        if (std::find(known.begin(), known.end(), key) == known.end())
            refuse(name,
                   "has the field " + quote(prefix + key) + ", which this tav4 does not know");
    }
}

// The format of the file, 1 or designFileFormat.
int checkFormat(const Json &file, const std::string &name)
{
    const Json &format = field(file, "format", "format", name);
    // A number written as 1.0 is stored as floating point and refused here, and so is a whole
    // number too large for 64 bits.
    if (!format.is_number_integer())
        refuseField(name, "format", "is not a whole number");
    // The sign is settled before any unsigned read. Otherwise -1 would convert to a huge value and
    // be reported as the format of a newer program.
    const bool negative = !format.is_number_unsigned() && format.get<int64_t>() < 0;
    const std::string version
        = negative ? std::to_string(format.get<int64_t>()) : std::to_string(format.get<uint64_t>());
    const std::string readable
        = "; this tav4 reads formats 1 to " + std::to_string(designFileFormat);
    if (!negative && format.get<uint64_t>() > uint64_t(designFileFormat))
        refuse(name, "is format " + version + ", written by a newer tav4" + readable);
    // Zero and negative numbers end here, since formats count from 1. What passes lies between 1
    // and designFileFormat, so the conversion to int loses nothing.
    if (negative || format.get<uint64_t>() == 0)
        refuse(name, "has the unknown format " + version + readable);
    return int(format.get<uint64_t>());
}

std::string knownNetworks()
{
    std::string names;
    // The separator goes before each name: nothing before the first, "and" before the last, a
    // comma otherwise. Three names give "A, B and C".
    for (size_t i = 0; i < networkKinds.size(); ++i)
        names += std::string(i == 0                             ? ""
                                 : i + 1 == networkKinds.size() ? " and "
                                                                : ", ")
            + networkName(networkKinds[i]);
    return names;
}

// The text of the field `key`, looked up by `named`; `known` lists the names for the message.
template<typename Named>
auto chosen(const Json &file, const char *key, Named named, const char *what,
            const std::string &known, const std::string &name)
{
    const std::string &text = textOf(field(file, key, key, name), key, name);
    // The result of named is tested like an optional, and the type it holds becomes the return
    // type. That lets one function serve modes, units and networks.
    if (const auto item = named(text))
        return *item;
    // An "s" is appended to what for the plural, so it must be a word that takes one, such as
    // "mode" or "unit".
    refuse(name,
           "names the unknown " + std::string(what) + " " + quote(text) + "; the " + what + "s are "
               + known);
}

// An input text as the inputs hold it: Latin-1, at most designTextMaxLength characters.
std::string inputText(const std::string &utf8, const std::string &path, const std::string &name)
{
    char32_t outside = 0;
    // The conversion is exact or fails, so no character is silently replaced. On failure, outside
    // supplies the code point for the message.
    std::optional<std::string> latin1 = exactUtf8ToLatin1(utf8, &outside);
    if (!latin1)
        refuseField(name, path,
                    "holds the character " + codePoint(outside)
                        + ", which the inputs cannot hold; they take Latin-1 only");
    // The length is measured after the conversion, where each character is one byte. A micro sign
    // therefore counts once, although it takes two bytes in the file.
    if (latin1->size() > designTextMaxLength)
        refuseField(name, path,
                    "is longer than " + std::to_string(designTextMaxLength) + " characters");
    return std::move(*latin1);
}

// The keys of the losses of a network of `coils` coils: R1 Q1 ... Rn Qn rload streamer.
std::vector<std::string> lossKeys(size_t coils)
{
    std::vector<std::string> keys;
    for (size_t j = 1; j <= coils; ++j) {
        keys.push_back("R" + std::to_string(j));
        keys.push_back("Q" + std::to_string(j));
    }
    keys.emplace_back("rload");
    keys.emplace_back("streamer");
    return keys;
}

// A loss key's quantity: a resistance, a quality factor, a load or the streamers' capacitance.
Quantity lossQuantity(const std::string &key)
{
    if (key == "streamer")
        return Quantity::Capacitance;
    // The case of the first letter matters: "Q2" is a plain number, while "R2" and "rload" are
    // both resistances.
    return key[0] == 'Q' ? Quantity::Number : Quantity::Resistance;
}

std::optional<std::string> &lossText(LossTexts &texts, const std::string &key)
{
    if (key == "rload")
        return texts.rload;
    if (key == "streamer")
        return texts.streamer;
    // "R3" gives '3' - '1' = 2, the index of the third coil. One digit is read, so the key must
    // come from lossKeys with at most nine coils, and the two named losses have to be handled
    // before this line.
    const size_t coil = size_t(key[1] - '1');
    return key[0] == 'R' ? texts.R[coil] : texts.Q[coil];
}

// The "losses" object: strict number texts under the keys of the network's losses.
LossTexts lossTexts(const Json &losses, size_t coils, const std::string &name)
{
    if (!losses.is_object())
        refuseField(name, "losses", "is not an object");
    const std::vector<std::string> keys = lossKeys(coils);
    // The known keys depend on the number of coils, so with two coils "R3" is refused as unknown.
    refuseUnknownKeys(losses, keys, "losses.", name);
    LossTexts texts;
    for (const std::string &key : keys) {
        const auto member = losses.find(key);
        // A missing key leaves its optional empty, which any() and the writer take as not given.
        if (member == losses.end())
            continue;
        const std::string path = "losses." + key;
        const std::string &text = textOf(*member, path, name);
        if (text.size() > designTextMaxLength)
            refuseField(name, path,
                        "is longer than " + std::to_string(designTextMaxLength) + " characters");
        const Quantity quantity = lossQuantity(key);
        const NumberTextCheck check = checkQuantityText(text, quantity);
        if (!check.passed())
            refuseField(name, path,
                        "holds " + quote(text) + ", which is no number text: "
                            + describeQuantityTextFault(text, check, quantity));
        // The text is stored as the file has it, not in the form the check returns, so it is
        // written back unchanged.
        lossText(texts, key) = text;
    }
    return texts;
}

// The optional "coils" field: texts by the known keys, each at most designTextMaxLength bytes;
// the lengths of a file of a format that read a lone "m" as milli in today's notation.
void readCoilTexts(const Json &file, CoilTexts &coils, const std::string &name, int format)
{
    const auto member = file.find("coils");
    if (member == file.end())
        return;
    if (!member->is_object())
        refuseField(name, "coils", "is not an object");
    // Only the keys and lengths of the coil texts are checked in this function. Their contents are
    // not tested as numbers and stay as typed, apart from the conversion of old lengths.
    refuseUnknownKeys(*member, coilTextKeys, "coils.", name);
    for (const auto &[key, value] : member->items()) {
        const std::string path = "coils." + key;
        const std::string &text = textOf(value, path, name);
        if (text.size() > designTextMaxLength)
            refuseField(name, path,
                        "is longer than " + std::to_string(designTextMaxLength) + " bytes");
        // Both conditions are needed: in an old file "primary-pitch" is converted, but
        // "primary-turns" and "topload-kind" are not, because they are no lengths. Converting a
        // file of a later format would change the meaning of its "m".
        coils[key]
            = format <= designFileFormatOfMilliLengths && coilTextQuantity(key) == Quantity::Length
            ? lengthTextOfEarlierFormat(text)
            : text;
    }
}

// The input texts of a network by key, in the order they are written.
struct InputKey
{
    std::string key;
    std::string *text;
};

// The pointers lead into the design passed in, so it must outlive the list and stay in place. The
// network must be set first, because it selects which texts are listed.
std::vector<InputKey> inputKeys(DesignDescription &design)
{
    std::vector<InputKey> keys;
    if (fourthOrderDesign(design.network)) {
        for (const InputField *field : inputFieldsOnScreen)
            keys.push_back({ field->name, &(design.texts.*field->text) });
    } else {
        for (const HigherOrderTextField &field :
             higherOrderTextFields(*higherOrderNetwork(design.network)))
            keys.push_back({ field.name, &(design.higherOrder.*field.text) });
    }
    return keys;
}

// The file of today's layout: every network's inputs as texts, the mode and unit beside them.
void readDesign(const Json &file, DesignFile &design, const std::string &name)
{
    // "results" has to be known so that a file with results can be opened again, but it is not
    // read: the design is rebuilt from its inputs alone.
    constexpr std::array<std::string_view, 8> topKeys { "format", "design",  "mode",   "currents",
                                                        "inputs", "results", "losses", "coils" };
    refuseUnknownKeys(file, topKeys, "", name);
    const TransferMode mode = chosen(file, "mode", transferModeNamed, "mode", "c1 and l1", name);
    // The mode goes into both sets of texts, so mode() returns it whichever set the network uses.
    design.texts.transferMode = mode;
    design.higherOrder.mode = mode;
    design.currentUnit = chosen(file, "currents", currentUnitNamed, "unit", "A, mA and uA", name);

    const Json &inputs = field(file, "inputs", "inputs", name);
    if (!inputs.is_object())
        refuseField(name, "inputs", "is not an object");
    const std::vector<InputKey> keys = inputKeys(design);
    std::vector<std::string> known;
    for (const InputKey &key : keys)
        known.push_back(key.key);
    refuseUnknownKeys(inputs, known, "inputs.", name);
    // Each input of the network is required here, and an absent one is refused by field(). Losses
    // and coils, in contrast, may be left out.
    for (const InputKey &key : keys) {
        const std::string path = "inputs." + key.key;
        *key.text = inputText(textOf(field(inputs, key.key, path, name), path, name), path, name);
    }
    // coilCount relies on the network that parseDesignFile has already set.
    if (const auto losses = file.find("losses"); losses != file.end())
        design.losses = lossTexts(*losses, coilCount(design.network), name);
    readCoilTexts(file, design.coils, name, design.format);
}

// A higher-order network's file of format 1: multipliers as whole numbers and the mode in
// "inputs", the other inputs strict number texts, each optional (the network's default),
// "values" for readers.
void readFirstHigherOrderDesign(const Json &file, DesignFile &design, const std::string &name)
{
    constexpr std::array<std::string_view, 4> topKeys { "format", "design", "inputs", "values" };
    refuseUnknownKeys(file, topKeys, "", name);
    // The dereference holds because parseDesignFile calls this for higher-order networks only.
    const HigherOrderNetwork network = *higherOrderNetwork(design.network);
    const auto member = file.find("inputs");
    if (member == file.end() || !member->is_object())
        return;
    const Json &inputs = *member;
    const std::vector<HigherOrderTextField> fields = higherOrderTextFields(network);
    std::vector<std::string> known { "mode" };
    for (const HigherOrderTextField &textField : fields)
        known.push_back(textField.name);
    refuseUnknownKeys(inputs, known, "inputs.", name);
    // The mode is read before the other inputs because its defaults replace the whole set of
    // texts; later, they would wipe out values already read. A file with mode "l1" and no "l" thus
    // gets the multiplier 3, not 2.
    if (const auto mode = inputs.find("mode"); mode != inputs.end()) {
        if (*mode == "l1")
            design.higherOrder = defaultHigherOrderTexts(TransferMode::EnergyInL1);
        else if (*mode != "c1")
            refuse(name, "has a \"inputs.mode\" that is neither \"c1\" nor \"l1\"");
    }
    for (const HigherOrderTextField &textField : fields) {
        const auto value = inputs.find(textField.name);
        if (value == inputs.end())
            continue;
        const std::string path = "inputs." + textField.name;
        if (textField.whole) {
            if (!value->is_number_integer())
                refuse(name, "has no whole number in \"" + path + "\"");
            // An unsigned value above INT64_MAX is capped before the cast, which could otherwise
            // turn it negative. The clamp below then limits it to 32 bits: 5000000000 becomes
            // "2147483647".
            const int64_t m = value->is_number_unsigned()
                ? int64_t(std::min<uint64_t>(value->get<uint64_t>(), INT64_MAX))
                : value->get<int64_t>();
            design.higherOrder.*textField.text
                = std::to_string(std::clamp<int64_t>(m, INT32_MIN, INT32_MAX));
            continue;
        }
        if (!value->is_string())
            refuse(name, "has no number text in \"" + path + "\"");
        const std::string &text = value->get_ref<const std::string &>();
        const NumberTextCheck check = checkQuantityText(text, textField.quantity);
        if (!check.passed())
            refuse(name,
                   "has an unusable \"" + path
                       + "\": " + describeQuantityTextFault(text, check, textField.quantity));
        // This layout keeps the text returned by the check, unlike lossTexts, which keeps the text
        // of the file.
        design.higherOrder.*textField.text = check.text;
    }
}

Json elementValues(const std::vector<ValueFileEntry> &entries)
{
    Json values = Json::object();
    for (const ValueFileEntry &entry : entries) {
        const std::string number = ValueFileNumber(entry.value);
        values[entry.name] = number[0] == ' ' ? number.substr(1) : number; // no sign's blank
    }
    return values;
}

} // namespace

std::string designFileText(const DesignDescription &design,
                           const std::vector<ValueFileEntry> *results)
{
    // inputKeys and lossText hand out access for writing, so they work on a copy and the caller's
    // design stays constant.
    DesignDescription texts = design;
    Json inputs = Json::object();
    for (const InputKey &key : inputKeys(texts)) {
        // Measured in Latin-1 characters before the conversion to UTF-8, the same measure
        // inputText applies on reading, so a text of the greatest length can be read back.
        if (key.text->size() > designTextMaxLength)
            throw DesignFileError("the text of " + key.key + " is longer than "
                                  + std::to_string(designTextMaxLength)
                                  + " characters, more than a design file holds");
        inputs[key.key] = latin1ToUtf8(*key.text);
    }
    Json losses = Json::object();
    // Goes through the keys of the largest network, not just this one's, so that a loss for a coil
    // the network lacks is reported instead of being dropped.
    for (const std::string &key : lossKeys(largestCoilCount)) {
        const std::optional<std::string> &text = lossText(texts.losses, key);
        if (!text)
            continue;
        // The lower-case initials are those of "rload" and "streamer", which belong to every
        // network. For the others the digit is the coil number: "R3" with two coils gives 3 > 2
        // and is refused.
        if (key[0] != 'r' && key[0] != 's' && size_t(key[1] - '0') > coilCount(design.network))
            throw DesignFileError("the loss " + key + " belongs to no coil of the "
                                  + networkName(design.network) + " network");
        if (text->size() > designTextMaxLength
            || !checkQuantityText(*text, lossQuantity(key)).passed())
            throw DesignFileError("the loss " + key
                                  + " is no number text that a design file holds");
        losses[key] = *text;
    }
    Json file = Json::object();
    file["format"] = designFileFormat;
    file["design"] = networkName(design.network);
    file["mode"] = transferModeName(design.mode());
    file["currents"] = currentUnitName(design.currentUnit);
    file["inputs"] = std::move(inputs);
    if (design.losses.any()) {
        // In the order of the network's keys, R1 Q1 R2 Q2 ... rload streamer.
        Json ordered = Json::object();
        // The loop above has refused losses of foreign coils, so this shorter list leaves none
        // behind.
        for (const std::string &key : lossKeys(coilCount(design.network))) {
            if (losses.contains(key))
                ordered[key] = losses[key];
        }
        file["losses"] = std::move(ordered);
    }
    if (results)
        file["results"] = elementValues(*results);
    if (!design.coils.empty()) {
        Json coils = Json::object();
        // Walking the key list gives the file a fixed order by coil part, where the map would give
        // the alphabetical one.
        for (const char *key : coilTextKeys) {
            const auto text = design.coils.find(key);
            if (text == design.coils.end())
                continue;
            if (text->second.size() > designTextMaxLength)
                throw DesignFileError("the text of coils." + std::string(key) + " is longer than "
                                      + std::to_string(designTextMaxLength)
                                      + " bytes, more than a design file holds");
            coils[key] = text->second;
        }
        file["coils"] = std::move(coils);
    }
    // The strict handler throws on ill-formed UTF-8, so a coil text is never written in altered
    // form.
    return file.dump(4, ' ', false, Json::error_handler_t::strict) + "\n";
}

std::string designFileText(const DesignDescription &design, const DesignState *results)
{
    if (!results)
        return designFileText(design);
    // The entries are local, and the other overload only reads them through the pointer during the
    // call.
    const std::vector<ValueFileEntry> entries = valueFileEntries(*results);
    return designFileText(design, &entries);
}

DesignFile parseDesignFile(std::string_view bytes, const std::string &name)
{
    // Tested before the parse, so the limit also holds for text that did not come through
    // readDesignFile, and for a file that grew while being read.
    if (bytes.size() > designFileMaxBytes)
        refuse(name, "is larger than 1 MiB, more than a design file can be");
    const Json file = parseJson(bytes, name);
    if (!file.is_object())
        refuse(name, "is not a JSON object");
    DesignFile design;
    // The format comes first, so a newer file is refused as newer and not for a field or network
    // this version lacks.
    design.format = checkFormat(file, name);
    design.network = chosen(file, "design", networkNamed, "design", knownNetworks(), name);
    // Only higher-order networks had a layout of their own in format 1. A 4th-order file of format
    // 1 goes through readDesign like the later ones.
    if (design.format == 1 && higherOrderNetwork(design.network))
        readFirstHigherOrderDesign(file, design, name);
    else
        readDesign(file, design, name);
    return design;
}

DesignFile readDesignFile(const std::string &path)
{
    if (path.empty())
        throw DesignFileError("Design file \"\": an empty name names no file");
    // O_NONBLOCK: a named pipe without a writer is refused at once instead of blocking.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        refuse(path, "cannot be read: " + systemErrorMessage(errno));
    std::string bytes;
    try {
        struct stat info
        {
        };
        // Asks about the open descriptor, not the path, so the checks apply to the very file that
        // is read even if the path is replaced meanwhile.
        if (::fstat(fd, &info) != 0)
            refuse(path, "cannot be read: " + systemErrorMessage(errno));
        if (S_ISDIR(info.st_mode))
            refuse(path, "is a folder, not a design file");
        if (!S_ISREG(info.st_mode))
            refuse(path, "is not a regular file");
        if (static_cast<uint64_t>(info.st_size) > designFileMaxBytes)
            refuse(path, "is larger than 1 MiB, more than a design file can be");
        // One byte more than the limit tells a file that grew since fstat.
        char buffer[65536];
        // Each read adds at most 65536 bytes, so no more than designFileMaxBytes + 65536 are ever
        // held. An oversized result leaves the loop and is refused by parseDesignFile.
        while (bytes.size() <= designFileMaxBytes) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // A signal interrupted the call before it read anything, so it is repeated. This test
            // must come before the general one for n < 0.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                refuse(path, "cannot be read: " + systemErrorMessage(errno));
            if (n == 0)
                break;
            bytes.append(buffer, static_cast<size_t>(n));
        }
    } catch (...) {
        ::close(fd);
        // The refusal built its message from errno before the close, which may change errno.
        // Rethrowing keeps the original exception.
        throw;
    }
    ::close(fd);
    // Runs after the descriptor is closed and outside the try block, so a refusal of the contents
    // cannot close it a second time.
    return parseDesignFile(bytes, path);
}

void writeDesignFile(const std::string &path, const DesignDescription &design,
                     const std::vector<ValueFileEntry> *results)
{
    try {
        // The text is complete before the write begins, so a design that designFileText refuses
        // leaves an existing file as it was.
        writeFileAtomically(path, designFileText(design, results));
    } catch (const Fault &fault) {
        refuse(path, "was not saved: " + fault.message());
    }
}

void writeDesignFile(const std::string &path, const DesignDescription &design,
                     const DesignState *results)
{
    // Without results the file is written with no "results" object. A results object with no
    // entries would come from an empty list instead.
    if (!results)
        return writeDesignFile(path, design);
    const std::vector<ValueFileEntry> entries = valueFileEntries(*results);
    writeDesignFile(path, design, &entries);
}

std::string otherNetworkMessage(const std::string &fileName, NetworkKind network,
                                const std::string &command)
{
    const char *name = networkName(network);
    // The network's name serves twice, as a description and as the word after the command. FILE is
    // printed literally, for the user to fill in.
    return "Design file \"" + fileName + "\" holds a " + name + " design: run " + command + " "
        + name + " --file FILE";
}
