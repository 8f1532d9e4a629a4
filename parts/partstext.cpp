// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the real-parts figures.
#include "partstext.h"

#include "engineering.h"
#include "floatchars.h"

#include <charconv>

std::string elementValueText(Element element, double value, int digits)
{
    if (element == Element::k12) {
        // printf's %g, but never a decimal comma: the windows set the C library's locale.
        char buffer[64];
        const auto written = floatToChars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::general, digits);
        return std::string(buffer, written.ptr);
    }
    return EngineeringStr(value, elementUnit(element), digits);
}

const char *elementUnit(Element element)
{
    return element == Element::k12 ? "" : isCapacitor(element) ? "F" : "H";
}

const char *distributionName(Distribution distribution)
{
    return distribution == Distribution::Normal ? "normal" : "uniform";
}
