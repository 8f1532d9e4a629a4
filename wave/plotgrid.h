// SPDX-License-Identifier: GPL-3.0-or-later
// The grid rule of the waveform plot: lines at the multiples of a power of ten in a range.
#pragma once

#include "extended.h"

#include <vector>

// The values of the grid lines for the range lo..hi, in drawing order: the multiples of the
// largest power of ten not above the span (within a tolerance of 1e-6 decades), from the
// first at or above lo to the last strictly below hi. No lines when hi - lo is not above 0.
std::vector<Extended> gridValues(Extended lo, Extended hi);
