// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the real-parts figures.
#include "partstext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string printed(const char *format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

std::string siText(double value, const char *unit)
{
    static const char *const prefixes[] = { "p", "n", "\xC2\xB5", "m", "", "k", "M", "G" };
    int index = 4;
    if (value != 0 && std::isfinite(value)) {
        const int exponent = int(std::floor(std::log10(std::abs(value)) / 3));
        index = std::clamp(exponent + 4, 0, 7);
    }
    const double scaled = value / std::pow(1000.0, index - 4);
    std::string text = printed("%.6g", scaled);
    // 999.9996e-9 rounds to "1000": the next prefix reads better.
    if (text == "1000" || text == "-1000") {
        if (index < 7) {
            ++index;
            text = printed("%.6g", value / std::pow(1000.0, index - 4));
        }
    }
    const std::string symbol = std::string(prefixes[index]) + unit;
    return symbol.empty() ? text : text + " " + symbol;
}

std::string elementValueText(Element element, double value)
{
    if (element == Element::k12)
        return printed("%.6g", value);
    return siText(value, isCapacitor(element) ? "F" : "H");
}

std::string percentText(double share)
{
    return printed("%.4f", 100 * share) + " %";
}

std::string changeText(double change)
{
    return printed("%+.3g", 100 * change) + " %";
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
