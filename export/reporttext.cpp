// SPDX-License-Identifier: GPL-3.0-or-later
#include "reporttext.h"

std::string reportText(const std::vector<std::string> &lines)
{
    std::string out;
    for (const std::string &line : lines) {
        for (const char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) {
                out += c;
            } else {
                // Latin-1 is the first 256 code points: two UTF-8 bytes each above 0x7f.
                out += static_cast<char>(0xc0 | (byte >> 6));
                out += static_cast<char>(0x80 | (byte & 0x3f));
            }
        }
        out += '\n';
    }
    return out;
}
