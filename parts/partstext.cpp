// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the real-parts figures.
#include "partstext.h"

#include "engineering.h"
#include "floatchars.h"

#include <charconv>

namespace {

// `precision` as printf takes it, but never a decimal comma: Qt sets the C library's locale.
std::string printed(double value, std::chars_format format, int precision)
{
    char buffer[64];
    const auto written = floatToChars(buffer, buffer + sizeof buffer, value, format, precision);
    return std::string(buffer, written.ptr);
}

} // namespace

std::string elementValueText(Element element, double value, int digits)
{
    if (element == Element::k12)
        return printed(value, std::chars_format::general, digits);
    return EngineeringStr(value, isCapacitor(element) ? "F" : "H", digits);
}

std::string timeText(double seconds)
{
    return EngineeringStr(seconds, "s", 6);
}

std::string percentText(double share)
{
    return printed(100 * share, std::chars_format::fixed, 4) + " %";
}

std::string changeText(double change)
{
    const std::string number = printed(100 * change, std::chars_format::general, 3);
    return (number.front() == '-' ? number : "+" + number) + " %";
}

const char *distributionName(Distribution distribution)
{
    return distribution == Distribution::Normal ? "normal" : "uniform";
}

const char *networkTitle(DesignKind kind)
{
    switch (kind) {
    case DesignKind::LowPass:
        return "low-pass";
    case DesignKind::Asymmetrical:
        return "capacitive transformer, asymmetrical";
    case DesignKind::Symmetrical:
        return "capacitive transformer, symmetrical";
    case DesignKind::Transformer:
        return "transformer-coupled";
    }
    return "";
}
