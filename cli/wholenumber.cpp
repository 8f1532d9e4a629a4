// SPDX-License-Identifier: GPL-3.0-or-later
#include "wholenumber.h"

#include <cstdint>

std::optional<size_t> readWholeNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    size_t value = 0;
    for (const char c : text) {
        // Up to SIZE_MAX itself: the next digit fits when value * 10 + digit <= SIZE_MAX.
        if (c < '0' || c > '9' || value > (SIZE_MAX - size_t(c - '0')) / 10)
            return std::nullopt;
        value = value * 10 + size_t(c - '0');
    }
    return value;
}
