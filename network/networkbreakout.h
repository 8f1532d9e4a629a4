// SPDX-License-Identifier: GPL-3.0-or-later
// The breakout in the bang of a designed network of any kind, and the energy its bang delivers.
#pragma once

#include "breakout.h"
#include "lossanalysis.h"
#include "networklosses.h"

// The first instant the output voltage (v2, or the last node's of a higher-order network)
// reaches `voltage` in the bang from the design's start, `initial` volts on C1 or amperes in
// L1. Throws LossError for a network that is not physical, LossInputError (--breakout) for a
// voltage that is not positive.
Breakout networkBreakout(const NetworkLosses &losses, long double initial, long double voltage);

// Joules of the bang from that start.
long double networkBangEnergy(const NetworkLosses &losses, long double initial);

// The energy one bang delivers to the output (J): at the breakout when it comes, else at the
// best peak of the output share (0 without one).
long double deliveredEnergy(const LossAnalysis &analysis, const std::optional<Breakout> &breakout,
                            long double bangEnergy);
