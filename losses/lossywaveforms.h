// SPDX-License-Identifier: GPL-3.0-or-later
// The waveforms of a design with losses, sampled as the plot and its table sample them.
#pragma once

#include "designs.h"
#include "lossynetwork.h"
#include "netlist.h"
#include "synthesis.h"

// The four waveforms at the times of sampleWaveforms(state, intervals), in volts and
// amperes with the signs of the plot (whose closed forms end with v2 > 0). Without losses
// (none given, or all zero) this is sampleWaveforms itself, digit for digit. Throws
// LossInputError for bad losses, LossError for a network that is not physical.
WaveformTable lossyWaveforms(const DesignState &state, DesignKind kind, const LossInputs &inputs,
                             int intervals);

// The resistances, load and streamers of `inputs` for the exported netlist.
NetlistLosses netlistLosses(const DesignState &state, DesignKind kind, const LossInputs &inputs);
