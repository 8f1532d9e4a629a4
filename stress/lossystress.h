// SPDX-License-Identifier: GPL-3.0-or-later
// The element stress of a design with lossy coils, a load and streamers, from the modes of the
// lossy response.
#pragma once

#include "elementstress.h"
#include "lossyresponse.h"

// The node waveforms of a lossy response: its modes.
NodeWaveforms lossyNodeWaveforms(const LossyResponse &response);

// The stress of every element with the losses of `inputs` (none: the design's own closed
// forms, as designStress). Each coil carries its series resistance and the energy it
// dissipates per bang, and a load the energy it takes per bang.
// Throws LossInputError for bad losses, LossError for a network that is not physical and
// StressError for bad settings.
StressResult lossyDesignStress(DesignKind kind, const DesignState &state, const LossInputs &inputs,
                               const StressSettings &settings);
