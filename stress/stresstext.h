// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the element stress and of the capacitor banks for people, for every analysis
// that reports them (a spark-gap bang, a driven burst).
#pragma once

#include "capacitorbank.h"
#include "elementstress.h"

#include <string>
#include <vector>

// `text` after blanks up to `width` characters (the micro sign counts as one).
std::string rightAligned(const std::string &text, int width);

// A header line and one line per element: value, |v| and |i| peaks, |dv/dt|, |di/dt|, charge,
// energy and, with `rms`, the rms current; four significant digits with SI prefixes, UTF-8.
std::string elementStressTable(const std::vector<ElementStress> &elements, bool rms);

// Three lines per bank: its size and capacitance against the designed one, the stress of one
// capacitor, and the limits that set the numbers in series and in parallel.
std::string bankText(const CapacitorBank &bank);
