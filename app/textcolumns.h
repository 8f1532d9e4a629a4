// SPDX-License-Identifier: GPL-3.0-or-later
// Columns of UTF-8 text for the terminal: widths in characters, not bytes.
#pragma once

#include <cstddef>
#include <string>

// The characters of a UTF-8 text: the micro sign takes two bytes and one column.
inline size_t shownWidth(const std::string &utf8)
{
    size_t width = 0;
    for (const char c : utf8)
        width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return width;
}

// `text` with blanks before it (or after it, `left`) to `width` characters.
inline std::string padded(const std::string &text, size_t width, bool left = false)
{
    const size_t shown = shownWidth(text);
    const std::string blanks(shown < width ? width - shown : 0, ' ');
    return left ? text + blanks : blanks + text;
}
