// SPDX-License-Identifier: GPL-3.0-or-later
// DesignState: the one record of every design variable, shared by both windows.
#pragma once

#include "extended.h"

#include <cstdint>
#include <string>

// The unit of the plotted currents, in the order of the main window's RGr0 items. A value
// outside the three keeps the unit chosen before.
enum class CurrentUnit : int { Amperes = 0, Milliamperes = 1, Microamperes = 2 };
inline constexpr CurrentUnit defaultCurrentUnit = CurrentUnit::Milliamperes;

// Units: farads, henries, rad/s, volts and amperes; the n-suffixed values are normalized
// (w0 = 1). Every field starts at zero; only the designs and the paints write it.
struct DesignState
{
    int32_t k = 0; // lower multiplier: first natural frequency k*w0
    int32_t l = 0; // upper multiplier: second natural frequency l*w0
    Extended C1;
    Extended L2;
    Extended L1;
    Extended C2;
    Extended L1n;
    Extended C1n;
    Extended C2n;
    Extended L2n;
    Extended w0;
    Extended C3n;
    Extended C3;
    Extended a; // fraction of the output capacitance in C3
    Extended k12; // coupling coefficient of the transformer
    // Waveform coefficients normalized to a v2 peak of 1: V per V (A..) and A per V (B..).
    Extended A21;
    Extended A22;
    Extended B21;
    Extended B22;
    Extended A11;
    Extended A12;
    Extended B11;
    Extended B12;
    Extended v1Initial;
    Extended i1Initial;
    Extended plotAmplitude; // V
    Extended voltageGain; // V per V
    Extended transresistanceGain; // V per A
    Extended currentScale;
    Extended v2RmsToPeak;
    bool energyInL1 = false;
    std::string currentUnit; // "A", "mA" or "\xB5A" (Latin-1 micro sign)
};
