// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer efficiency of a RealNetwork: the best share of the initial energy that reaches
// the output capacitance near the design's energy transfer time.
#pragma once

#include "efficiencygrid.h"
#include "realnetwork.h"

// The largest output share within 0.5 to 1.5 times the network's transferTime, and its time,
// both to a relative 1e-9 or better; with the network's losses when it has any. Throws
// PartsError for values that are not physical.
TransferEfficiency transferEfficiency(const RealNetwork &network);
