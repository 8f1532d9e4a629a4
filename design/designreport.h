// SPDX-License-Identifier: GPL-3.0-or-later
// Report lines and unit conversions that the four designs share.
#pragma once

#include "designstate.h"
#include "floatstr.h"

#include <string>

// "Mode: k,l", the multipliers as whole numbers without blanks.
inline std::string modeLine(const DesignState &s)
{
    return "Mode: " + FloatStr(Extended(s.k), 1, 0) + "," + FloatStr(Extended(s.l), 1, 0);
}

// "<label>" + value with 9 decimals, for the normalized element values.
inline std::string normalizedLine(const char *label, Extended value)
{
    return std::string(label) + FloatStr(value, 15, 9);
}

// The base frequency in kHz: (w0 * 1/(2*pi)) * 0.001.
inline Extended baseFrequencyKHz(Extended w0)
{
    return (w0 * Extended(constants::invTwoPi)) * Extended(constants::milli);
}

// The resonance of L (H) with C (F) in kHz: (1 / (sqrt(L * C) * 2*pi)) * 0.001.
inline Extended resonanceKHz(Extended L, Extended C)
{
    return (Extended(1) / (sqrt(L * C) * Extended(constants::twoPi))) * Extended(constants::milli);
}

inline std::string kHzLine(const char *label, Extended kHz, int32_t width)
{
    return std::string(label) + FloatStr(kHz, width, 4) + " kHz";
}

// "C2 = ...pF" from farads and "L2 = ...\xb5H" from henries.
inline std::string picofaradLine(const char *label, Extended farads)
{
    return std::string(label) + FloatStr(farads * Extended(constants::pico), 15, 4) + " pF";
}

inline std::string microhenryLine(const char *label, Extended henries)
{
    return std::string(label) + FloatStr(henries * Extended(constants::micro), 15, 4) + " \xb5H";
}

inline std::string voltageGainLine(Extended gain)
{
    return "Voltage gain = " + FloatStr(gain, 15, 4);
}

inline std::string transresistanceGainLine(Extended gain)
{
    return "Transresistance gain = " + FloatStr(gain, 15, 4) + " V/A";
}
