// SPDX-License-Identifier: GPL-3.0-or-later
#include "higherorderfile.h"

#include "atomicfile.h"
#include "quantitytext.h"
#include "textconvert.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

using Json = nlohmann::ordered_json;

// Multiplier i is stored under key i, both when writing and when reading, so these must stay in
// step with the multiplier order. Four keys cover the largest network, the 8th-order one with
// 1:2:3:4.
const char *const multiplierKeys[] = { "k", "l", "m", "n" };

// The shortest text (at most 21 significant digits) that reads back as the same 80-bit value.
std::string exactText(Extended value)
{
    // The longest text is a sign, 21 digits, a point and an exponent such as e-4951, about 29
    // characters, so 48 leaves room.
    char text[48];
    const long double x = value.value();
    // Without this branch 5000 would come out as "5e+03", since one significant digit already
    // reads back equal. Below 1e15 a whole number has at most 15 digits and is exact in long
    // double.
    if (x == std::truncl(x) && std::fabs(x) < 1e15L) { // a whole number as it is typed: 5000
        std::snprintf(text, sizeof text, "%.0Lf", x);
        return text;
    }
    // Tries one digit more each time until strtold gives the same value: 1e-9L stops at once with
    // "1e-09". The 80-bit format has a 64-bit significand, for which 21 significant digits are
    // enough to tell neighbours apart.
    for (int digits = 1; digits <= 21; ++digits) {
        std::snprintf(text, sizeof text, "%.*Lg", digits, value.value());
        if (std::strtold(text, nullptr) == value.value())
            break;
    }
    return text;
}

// Writer and parser both take the key from here, so a file written for a network is read back
// under the same name.
std::string coilKey(HigherOrderNetwork network)
{
    return "L" + std::to_string(outputCoilNumber(network));
}

// Marked noreturn because the callers go straight on after it as if the refused condition could
// not hold.
[[noreturn]] void refuse(const std::string &name, const std::string &problem)
{
    throw DesignFileError("Design file \"" + name + "\" " + problem);
}

// An absent key keeps the value passed in, which is the default. A bare JSON number is refused:
// the library would hold it as a double and lose digits of the 80-bit value. The conversion takes
// the text the check returned, not the raw one.
Extended readValue(const Json &inputs, const char *key, const std::string &name, Extended value,
                   Quantity quantity)
{
    if (!inputs.contains(key))
        return value;
    if (!inputs[key].is_string())
        refuse(name, std::string("has no number text in \"inputs.") + key + "\"");
    const std::string text = inputs[key].get<std::string>();
    const NumberTextCheck check = checkQuantityText(text, quantity);
    if (!check.passed())
        refuse(name,
               std::string("has an unusable \"inputs.") + key
                   + "\": " + describeQuantityTextFault(text, check, quantity));
    return textToExtended(check.text);
}

} // namespace

std::string higherOrderDesignFileText(const HigherOrderInputs &in, const HigherOrderDesign *results)
{
    Json document;
    document["format"] = designFileFormat;
    document["design"] = higherOrderFacts(in.network).designName;
    Json inputs;
    for (size_t i = 0; i < in.multipliers.size(); ++i)
        inputs[multiplierKeys[i]] = in.multipliers[i];
    inputs["C1"] = exactText(in.C1);
    inputs[coilKey(in.network)] = exactText(in.outputCoil);
    if (in.network == HigherOrderNetwork::Magnifier)
        inputs["C3"] = exactText(in.topLoad);
    inputs["v1"] = exactText(in.v1);
    inputs["i1"] = exactText(in.i1);
    inputs["mode"] = in.mode == TransferMode::EnergyInL1 ? "l1" : "c1";
    document["inputs"] = inputs;
    // These are rounded to double, unlike the texts above, which is harmless because the parser
    // does not look at "values".
    if (results) {
        Json values;
        for (const HigherOrderElement &e : results->elements)
            values[e.name] = double(e.value.value());
        document["values"] = values;
    }
    return document.dump(2) + "\n";
}

std::optional<HigherOrderNetwork> higherOrderNetworkOfFile(std::string_view bytes)
{
    // With exceptions turned off, malformed bytes give a discarded value, which is not an object,
    // so they end as nullopt below.
    const Json document = Json::parse(bytes, nullptr, false);
    if (!document.is_object() || !document.contains("design") || !document["design"].is_string())
        return std::nullopt;
    const std::string design = document["design"].get<std::string>();
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks) {
        if (design == facts.designName)
            return facts.network;
    }
    return std::nullopt;
}

HigherOrderInputs parseHigherOrderDesignFile(std::string_view bytes, const std::string &name,
                                             HigherOrderNetwork network)
{
    const Json document = Json::parse(bytes, nullptr, false);
    if (!document.is_object())
        refuse(name, "is not a JSON object");
    if (!document.contains("format") || document["format"] != designFileFormat)
        refuse(name, "is not of format " + std::to_string(designFileFormat));
    const std::optional<HigherOrderNetwork> named = higherOrderNetworkOfFile(bytes);
    // An empty optional differs from every network, so a missing or unknown design name is refused
    // here together with the name of another network.
    if (named != network) {
        // The title goes into the middle of a sentence, hence the small first letter. The cast
        // matters because tolower is undefined for negative char values.
        std::string title = higherOrderFacts(network).title;
        title[0] = char(std::tolower(static_cast<unsigned char>(title[0])));
        refuse(name, "is not a design file of the " + title);
    }
    // Starting from the defaults lets a file leave out any input: each step below replaces a field
    // only when its key is present.
    HigherOrderInputs in = defaultHigherOrderInputs(network);
    if (!document.contains("inputs") || !document["inputs"].is_object())
        return in;
    const Json &inputs = document["inputs"];
    for (size_t i = 0; i < in.multipliers.size(); ++i) {
        const char *key = multiplierKeys[i];
        if (!inputs.contains(key))
            continue;
        // Only JSON integers pass; 2.0 and "2" are refused.
        if (!inputs[key].is_number_integer())
            refuse(name, std::string("has no whole number in \"inputs.") + key + "\"");
        const int64_t m = inputs[key].get<int64_t>();
        // Clamping keeps an oversized number oversized. A plain narrowing would turn 4294967297
        // into 1, which could pass as a valid multiplier.
        in.multipliers[i] = int32_t(std::clamp<int64_t>(m, INT32_MIN, INT32_MAX));
    }
    in.C1 = readValue(inputs, "C1", name, in.C1, Quantity::Capacitance);
    in.outputCoil
        = readValue(inputs, coilKey(network).c_str(), name, in.outputCoil, Quantity::Inductance);
    if (network == HigherOrderNetwork::Magnifier)
        in.topLoad = readValue(inputs, "C3", name, in.topLoad, Quantity::Capacitance);
    in.v1 = readValue(inputs, "v1", name, in.v1, Quantity::Voltage);
    in.i1 = readValue(inputs, "i1", name, in.i1, Quantity::Current);
    // A mode that is not a string equals neither text and is refused as well.
    if (inputs.contains("mode")) {
        if (inputs["mode"] == "l1")
            in.mode = TransferMode::EnergyInL1;
        else if (inputs["mode"] != "c1")
            refuse(name, "has a \"inputs.mode\" that is neither \"c1\" nor \"l1\"");
    }
    return in;
}

HigherOrderInputs readHigherOrderDesignFile(const std::string &path, HigherOrderNetwork network)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        refuse(path, "cannot be read");
    std::string bytes;
    char buffer[4096];
    // The last block is usually short, which makes read fail while gcount is still above 0. A file
    // of 5000 bytes gives 4096 and then 904; the next read yields 0 and ends the loop.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        bytes.append(buffer, size_t(file.gcount()));
        // Checked after each block, so at most one block beyond the limit is ever held in memory.
        if (bytes.size() > designFileMaxBytes)
            refuse(path, "is larger than a design file");
    }
    return parseHigherOrderDesignFile(bytes, path, network);
}

void writeHigherOrderDesignFile(const std::string &path, const HigherOrderInputs &inputs,
                                const HigherOrderDesign *results)
{
    // The whole text is built before the write starts, so an exception while formatting leaves an
    // existing file as it was.
    writeFileAtomically(path, higherOrderDesignFileText(inputs, results));
}

std::optional<HigherOrderNetwork> higherOrderNetworkOfPath(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    // One byte more than the limit is asked for, which tells a file that is too large from one of
    // exactly the limit. A file that cannot be opened reads 0 bytes, and the empty text then names
    // no network.
    std::string bytes(designFileMaxBytes + 1, '\0');
    file.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(size_t(std::max<std::streamsize>(file.gcount(), 0)));
    if (bytes.size() > designFileMaxBytes)
        return std::nullopt;
    return higherOrderNetworkOfFile(bytes);
}
