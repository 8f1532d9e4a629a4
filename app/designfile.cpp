// SPDX-License-Identifier: GPL-3.0-or-later
#include "designfile.h"

#include "atomicfile.h"
#include "floatstr.h"
#include "inputfields.h"
#include "inputnames.h"
#include "latin1text.h"
#include "numbertext.h"
#include "quantitytext.h"
#include "valuefile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

const std::array<const char *, 16> coilTextKeys {
    "secondary-diameter", "secondary-turns", "secondary-length",       "secondary-wire",
    "secondary-base",     "topload-kind",    "topload-diameter",       "topload-tube",
    "topload-gap",        "primary-kind",    "primary-inner-diameter", "primary-turns",
    "primary-pitch",      "primary-wire",    "primary-angle",          "primary-height",
};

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

// Thrown by the parse at the first object or array nested too deep.
struct TooDeep
{
};

// Keys in the order they are written; the order is kept on writing only.
using Json = nlohmann::ordered_json;

struct LossField
{
    const char *key;
    std::optional<std::string> LossTexts::*text;
    Quantity quantity;
};

constexpr std::array<LossField, 6> lossFields { {
    { "R1", &LossTexts::R1, Quantity::Resistance },
    { "Q1", &LossTexts::Q1, Quantity::Number },
    { "R2", &LossTexts::R2, Quantity::Resistance },
    { "Q2", &LossTexts::Q2, Quantity::Number },
    { "rload", &LossTexts::rload, Quantity::Resistance },
    { "streamer", &LossTexts::streamer, Quantity::Capacitance },
} };

// A refusal of the file `name`; `problem` continues the sentence after the quoted name.
[[noreturn]] void refuse(const std::string &name, const std::string &problem)
{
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
        ++end;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            ++end;
        ++characters;
    }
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

// Parses JSON, refusing an object that holds a key twice (the parser would keep one silently)
// and nesting deeper than designFileMaxDepth, at the first bracket too deep.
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
    const Json::parser_callback_t noteKeys = [&](int, Json::parse_event_t event, Json &parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            if (++depth > designFileMaxDepth)
                throw TooDeep {};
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
            if (!object.keys.insert(object.lastKey).second && repeatedKey.empty())
                repeatedKey = object.path + object.lastKey;
            break;
        }
        default:
            break;
        }
        return true;
    };
    // The parser takes a NUL byte for the end of the text and would not see what follows.
    if (const size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        refuse(name, "is not JSON: a NUL byte at " + placeOf(bytes, nul + 1));
    Json json;
    try {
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
    }
    if (!repeatedKey.empty())
        refuse(name, "holds the field " + quote(repeatedKey) + " twice");
    return json;
}

// The member `key` of `object`, which must be there; `path` names it in messages.
const Json &field(const Json &object, const char *key, const std::string &path,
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
    return value.get_ref<const std::string &>();
}

// Every key of `object` must be one of `known`.
template<typename Keys>
void refuseUnknownKeys(const Json &object, const Keys &known, const std::string &prefix,
                       const std::string &name)
{
    for (const auto &[key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            refuse(name,
                   "has the field " + quote(prefix + key) + ", which this tav4 does not know");
    }
}

// The file's format, which must be one this tav4 reads.
int checkFormat(const Json &file, const std::string &name)
{
    const Json &format = field(file, "format", "format", name);
    if (!format.is_number_integer())
        refuseField(name, "format", "is not a whole number");
    const bool negative
        = format.is_number_integer() && !format.is_number_unsigned() && format.get<int64_t>() < 0;
    const std::string version
        = negative ? std::to_string(format.get<int64_t>()) : std::to_string(format.get<uint64_t>());
    const std::string readable = "; this tav4 reads format " + std::to_string(designFileFormat);
    if (!negative && format.get<uint64_t>() > uint64_t(designFileFormat))
        refuse(name, "is format " + version + ", written by a newer tav4" + readable);
    if (negative || format.get<uint64_t>() != uint64_t(designFileFormat))
        refuse(name, "has the unknown format " + version + readable);
    return int(format.get<uint64_t>());
}

// The text of the field `key`, looked up by `named`; `known` lists the names for the message.
template<typename Named>
auto chosen(const Json &file, const char *key, Named named, const char *what, const char *known,
            const std::string &name)
{
    const std::string &text = textOf(field(file, key, key, name), key, name);
    if (const auto item = named(text))
        return *item;
    refuse(name,
           "names the unknown " + std::string(what) + " " + quote(text) + "; the " + what + "s are "
               + known);
}

// The "losses" object: strict number texts under the keys of lossFields.
LossTexts lossTexts(const Json &losses, const std::string &name)
{
    if (!losses.is_object())
        refuseField(name, "losses", "is not an object");
    std::array<std::string_view, lossFields.size()> keys;
    std::transform(lossFields.begin(), lossFields.end(), keys.begin(),
                   [](const LossField &field) { return std::string_view(field.key); });
    refuseUnknownKeys(losses, keys, "losses.", name);
    LossTexts texts;
    for (const LossField &lossField : lossFields) {
        const auto member = losses.find(lossField.key);
        if (member == losses.end())
            continue;
        const std::string path = "losses." + std::string(lossField.key);
        const std::string &text = textOf(*member, path, name);
        if (text.size() > designTextMaxLength)
            refuseField(name, path,
                        "is longer than " + std::to_string(designTextMaxLength) + " characters");
        const NumberTextCheck check = checkQuantityText(text, lossField.quantity);
        if (!check.passed())
            refuseField(name, path,
                        "holds " + quote(text) + ", which is no number text: "
                            + describeQuantityTextFault(text, check, lossField.quantity));
        texts.*lossField.text = text;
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
    refuseUnknownKeys(*member, coilTextKeys, "coils.", name);
    for (const auto &[key, value] : member->items()) {
        const std::string path = "coils." + key;
        const std::string &text = textOf(value, path, name);
        if (text.size() > designTextMaxLength)
            refuseField(name, path,
                        "is longer than " + std::to_string(designTextMaxLength) + " bytes");
        coils[key]
            = format <= designFileFormatOfMilliLengths && coilTextQuantity(key) == Quantity::Length
            ? lengthTextOfEarlierFormat(text)
            : text;
    }
}

} // namespace

std::string designFileText(const DesignFile &design, const DesignState *results)
{
    Json inputs = Json::object();
    for (const InputField *field : inputFieldsOnScreen) {
        const std::string &text = design.texts.*field->text;
        if (text.size() > designTextMaxLength)
            throw DesignFileError("the text of " + std::string(field->name) + " is longer than "
                                  + std::to_string(designTextMaxLength)
                                  + " characters, more than a design file holds");
        inputs[field->name] = latin1ToUtf8(text);
    }
    Json losses = Json::object();
    for (const LossField &field : lossFields) {
        if (const std::optional<std::string> &text = design.losses.*field.text) {
            if (text->size() > designTextMaxLength
                || !checkQuantityText(*text, field.quantity).passed())
                throw DesignFileError("the loss " + std::string(field.key)
                                      + " is no number text that a design file holds");
            losses[field.key] = *text;
        }
    }
    Json file = Json::object();
    file["format"] = designFileFormat;
    file["design"] = designNames(design.design).name;
    file["mode"] = transferModeName(design.texts.transferMode);
    file["currents"] = currentUnitName(design.currentUnit);
    file["inputs"] = std::move(inputs);
    if (design.losses.any())
        file["losses"] = std::move(losses);
    if (results) {
        Json values = Json::object();
        for (const auto &[element, value] : valueFileEntries(*results)) {
            const std::string number = ValueFileNumber(value);
            values[element] = number[0] == ' ' ? number.substr(1) : number; // no sign's blank
        }
        file["results"] = std::move(values);
    }
    if (!design.coils.empty()) {
        Json coils = Json::object();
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
    return file.dump(4, ' ', false, Json::error_handler_t::strict) + "\n";
}

DesignFile parseDesignFile(std::string_view bytes, const std::string &name)
{
    if (bytes.size() > designFileMaxBytes)
        refuse(name, "is larger than 1 MiB, more than a design file can be");
    const Json file = parseJson(bytes, name);
    if (!file.is_object())
        refuse(name, "is not a JSON object");
    const int format = checkFormat(file, name);
    constexpr std::array<std::string_view, 8> topKeys { "format", "design",  "mode",   "currents",
                                                        "inputs", "results", "losses", "coils" };
    refuseUnknownKeys(file, topKeys, "", name);

    DesignFile design;
    design.design = chosen(file, "design", designNamed, "design",
                           "lowpass, asymmetrical, symmetrical and transformer", name)
                        .kind;
    design.texts.transferMode = chosen(file, "mode", transferModeNamed, "mode", "c1 and l1", name);
    design.currentUnit = chosen(file, "currents", currentUnitNamed, "unit", "A, mA and uA", name);

    const Json &inputs = field(file, "inputs", "inputs", name);
    if (!inputs.is_object())
        refuseField(name, "inputs", "is not an object");
    std::array<std::string_view, inputFieldsOnScreen.size()> inputKeys;
    std::transform(inputFieldsOnScreen.begin(), inputFieldsOnScreen.end(), inputKeys.begin(),
                   [](const InputField *field) { return std::string_view(field->name); });
    refuseUnknownKeys(inputs, inputKeys, "inputs.", name);
    for (const InputField *textField : inputFieldsOnScreen) {
        const std::string path = "inputs." + std::string(textField->name);
        const std::string &utf8 = textOf(field(inputs, textField->name, path, name), path, name);
        char32_t outside = 0;
        std::optional<std::string> latin1 = exactUtf8ToLatin1(utf8, &outside);
        if (!latin1)
            refuseField(name, path,
                        "holds the character " + codePoint(outside)
                            + ", which the inputs cannot hold; they take Latin-1 only");
        if (latin1->size() > designTextMaxLength)
            refuseField(name, path,
                        "is longer than " + std::to_string(designTextMaxLength) + " characters");
        design.texts.*textField->text = std::move(*latin1);
    }
    if (const auto losses = file.find("losses"); losses != file.end())
        design.losses = lossTexts(*losses, name);
    readCoilTexts(file, design.coils, name, format);
    return design;
}

DesignFile readDesignFile(const std::string &path)
{
    // O_NONBLOCK: a named pipe without a writer is refused at once instead of blocking.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        refuse(path, "cannot be read: " + systemErrorMessage(errno));
    std::string bytes;
    try {
        struct stat info
        {
        };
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
        while (bytes.size() <= designFileMaxBytes) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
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
        throw;
    }
    ::close(fd);
    return parseDesignFile(bytes, path);
}

void writeDesignFile(const std::string &path, const DesignFile &design, const DesignState *results)
{
    try {
        writeFileAtomically(path, designFileText(design, results));
    } catch (const Fault &fault) {
        refuse(path, "was not saved: " + fault.message());
    }
}
