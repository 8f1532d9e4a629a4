// SPDX-License-Identifier: GPL-3.0-or-later
// When in the bang the output breaks out: the first instant at which the output voltage of a
// lossy network reaches a top load's breakout voltage, and the energy in the output then.
#pragma once

#include "lossynetwork.h"

#include <cstddef>
#include <optional>

struct BreakoutInstant
{
    long double time = 0; // s from the initial state
    long double v2 = 0; // V, the output voltage then (its sign)
    size_t halfCycle = 0; // of v2: 1 before its first zero
    long double outputEnergy = 0; // J in the output capacitance then
    long double share = 0; // of the initial energy
};

struct Breakout
{
    long double voltage = 0; // V, the breakout voltage
    std::optional<BreakoutInstant> first; // empty: |v2| stays below it in 0 < t <= 1.5 T
    long double largest = 0; // V, the largest |v2| in that window
    long double timeOfLargest = 0; // s
};

// For the network started from `initial` volts on C1 (or amperes in L1, by its mode): the
// roots of v2 - V and v2 + V bracketed on the modal analysis's grid and refined on the closed
// form, the earliest taken; v2's zeros before it count its half cycles, its extremes give the
// largest |v2|. Throws LossError for a network that is not physical; the voltage must be
// positive (LossInputError naming --breakout).
Breakout breakoutOf(const LossyNetwork &network, long double initial, long double voltage);
