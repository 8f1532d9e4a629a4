// SPDX-License-Identifier: GPL-3.0-or-later
// The digits of the number texts, as ASCII, whatever the C locale says.
#pragma once

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A hexadecimal digit's value in either case, or -1 for any other character.
constexpr int hexDigit(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
