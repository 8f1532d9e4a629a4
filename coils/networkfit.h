// SPDX-License-Identifier: GPL-3.0-or-later
// The primary fitted to a designed network with its secondary: the figures tav4 coil fit and
// the Coils dialog report, found or not.
#pragma once

#include "designdescription.h"
#include "fitreport.h"

#include <optional>

// The design of `description` made and its L1 and k12 fitted with `shape`'s turns and height.
// The transformer design takes L2 and C2 from `whole` (its own are replaced); the magnifier
// couples to its own L2, taken as a uniform secondary. Not found, the figures carry the
// nearest mode the primary reaches. The figures point at `secondary`, which must outlive them.
// Throws the design's refusal.
FitFigures fitPrimaryToNetwork(DesignDescription description, const WholeSecondary &secondary,
                               const std::optional<SecondaryForDesign> &whole,
                               const Primary &shape);
