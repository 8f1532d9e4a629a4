// SPDX-License-Identifier: GPL-3.0-or-later
#include "latin1text.h"

#include <cstdint>

// Converts between Latin-1, where each byte is its own code point, and UTF-8. Both functions that
// read UTF-8 step through it with decodeAt and differ in what they do with text Latin-1 cannot
// hold: utf8ToLatin1 puts question marks and goes on, exactUtf8ToLatin1 gives up at the first such
// place.
std::string latin1ToUtf8(std::string_view latin1)
{
    std::string utf8;
    utf8.reserve(latin1.size() + 8);
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            // Two bytes are enough up to 0xFF: 0xE9 becomes C3 A9.
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

namespace {

// The code point of the well-formed UTF-8 sequence at `at` and its length; length 0 when the
// bytes there form none (overlong forms, surrogates and values beyond U+10FFFF included).
struct Decoded
{
    uint32_t code = 0;
    size_t length = 0;
};

// `at` must lie inside the text, as the lead byte is read unchecked.
Decoded decodeAt(std::string_view text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    uint32_t code = 0;
    uint32_t smallest = 0;
    if (lead < 0x80)
        return { lead, 1 };
    // C0 and C1 are left out because they could only start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {};
    }
    // Checked before the loop, so a sequence cut off by the end of the text is never read past it.
    if (at + length > text.size())
        return {};
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if ((byte & 0xC0) != 0x80)
            return {};
        code = (code << 6) | (byte & 0x3F);
    }
    // E0 80 AF, for example, decodes to 0x2F, below the 0x800 that needs three bytes, and is
    // rejected as overlong.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return { code, length };
}

} // namespace

std::string utf8ToLatin1(std::string_view utf8)
{
    std::string latin1;
    latin1.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const Decoded decoded = decodeAt(utf8, i);
        if (decoded.length == 0) {
            latin1 += '?';
            ++i;
            continue;
        }
        // Characters beyond U+FFFF become two marks, matching their two UTF-16 units.
        if (decoded.code <= 0xFF)
            latin1 += static_cast<char>(decoded.code);
        else
            latin1 += decoded.code > 0xFFFF ? "??" : "?";
        i += decoded.length;
    }
    return latin1;
}

std::optional<std::string> exactUtf8ToLatin1(std::string_view utf8, char32_t *outside)
{
    std::string latin1;
    latin1.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const Decoded decoded = decodeAt(utf8, i);
        if (decoded.length == 0 || decoded.code > 0xFF) {
            // Written only on failure; malformed bytes are reported as U+FFFD, just as a genuine
            // U+FFFD in the text is.
            if (outside)
                *outside = decoded.length == 0 ? 0xFFFD : decoded.code;
            return std::nullopt;
        }
        latin1 += static_cast<char>(decoded.code);
        i += decoded.length;
    }
    return latin1;
}
