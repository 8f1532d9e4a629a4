// SPDX-License-Identifier: GPL-3.0-or-later
// Latin-1, the 8-bit character set of the log and the inputs, to and from UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Every byte is the character of the same code: "\xB5" becomes U+00B5 (C2 B5).
std::string latin1ToUtf8(std::string_view latin1);

// As the main window turns a typed text into Latin-1: a character above U+00FF becomes '?',
// one beyond U+FFFF (two UTF-16 units) "??", and each byte that starts no valid UTF-8
// character '?'.
std::string utf8ToLatin1(std::string_view utf8);

// The exact Latin-1 text of a UTF-8 text, or nothing when it holds a character above U+00FF
// or a byte that starts no valid UTF-8 character; `outside` then receives that character
// (U+FFFD for such a byte).
std::optional<std::string> exactUtf8ToLatin1(std::string_view utf8, char32_t *outside = nullptr);
