// SPDX-License-Identifier: GPL-3.0-or-later
// Latin-1, the 8-bit character set of the log and the inputs, to and from UTF-8.
#pragma once

#include <string>
#include <string_view>

// Every byte is the character of the same code: "\xB5" becomes U+00B5 (C2 B5).
std::string latin1ToUtf8(std::string_view latin1);

// As the main window turns a typed text into Latin-1: a character above U+00FF becomes '?',
// one beyond U+FFFF (two UTF-16 units) "??", and each byte that starts no valid UTF-8
// character '?'.
std::string utf8ToLatin1(std::string_view utf8);
