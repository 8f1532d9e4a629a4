// SPDX-License-Identifier: GPL-3.0-or-later
#include "wholeoption.h"

#include "usageerror.h"

// Reads option values written as plain decimal digits and turns any other text, such as an empty
// one or a number past 2^64 - 1, into a UsageError that quotes the option and the text.
uint64_t wholeOption(const std::string &option, const std::string &text)
{
    uint64_t value = 0;
    // Empty text never enters the loop, so it is refused from the start.
    bool digits = !text.empty();
    for (const char c : text) {
        // Up to UINT64_MAX itself: the next digit fits when value * 10 + digit <= UINT64_MAX.
        if (c < '0' || c > '9' || value > (UINT64_MAX - uint64_t(c - '0')) / 10) {
            digits = false;
            break;
        }
        value = value * 10 + uint64_t(c - '0');
    }
    if (!digits)
        throw UsageError(option + " \"" + text
                         + "\": a whole number from 0 is expected, such as 3");
    return value;
}

size_t halfcyclesOption(const std::string &text)
{
    return size_t(wholeOption("--halfcycles", text));
}
