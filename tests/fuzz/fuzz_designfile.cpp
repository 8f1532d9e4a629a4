// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the design-file reader of every network and format: any bytes are refused with
// a message naming the file, or give a design whose file (of today's format) reads back as the
// same design and saves to the same text.
#include "designfile.h"
#include "fuzzcheck.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool validUtf8(const std::string &text)
{
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::exception &) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    DesignFile design;
    try {
        design = parseDesignFile(bytes, "fuzz.tav4");
    } catch (const DesignFileError &error) {
        const std::string message = error.message();
        fuzzCheck(message.starts_with("Design file \"fuzz.tav4\" ")
                      || message.starts_with("Design file \"fuzz.tav4\": "),
                  "a refusal that does not name the file", message);
        fuzzCheck(message.size() < 400, "a refusal message of more than 400 bytes", message);
        fuzzCheck(validUtf8(message), "a refusal message that is not UTF-8", message);
        return 0;
    }
    std::string text;
    try {
        text = designFileText(design);
    } catch (const DesignFileError &error) {
        fuzzFailure("an accepted design that cannot be saved", error.message());
    }
    DesignFile reopened;
    try {
        reopened = parseDesignFile(text, "saved.tav4");
    } catch (const DesignFileError &error) {
        fuzzFailure("a saved design that is refused", error.message());
    }
    // Saved, a file is of today's format: the same design read as that format reads it.
    fuzzCheck(static_cast<const DesignDescription &>(reopened) == design,
              "a saved design that reads back differently", text);
    fuzzCheck(reopened.format == designFileFormat, "a saved design of another format", text);
    fuzzCheck(designFileText(reopened) == text, "a saved design that saves differently", text);
    return 0;
}
