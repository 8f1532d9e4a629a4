// SPDX-License-Identifier: GPL-3.0-or-later
// The nearest mode of a transformer-coupled design that a primary can realise, when the
// design's own k12 is out of its reach.
#pragma once

#include "modetable.h"
#include "primaryfit.h"

#include <optional>

// A pair of the design's transfer mode that the primary reaches, with its fit.
struct ReachableMode
{
    MultiplierPair pair;
    long double k12 = 0; // its magnitude
    PrimaryFit fit;
};

// The pairs of the transfer mode of `texts` (l up to 21) whose |k12| lies below the design's
// `k12`, from the largest down, each designed with the other inputs of `texts` and fitted
// with its own L1; the first that a primary of `shape` realises. With energy in C1 every pair
// has the design's L1, so pairs above `largest` (the strongest coupling at those turns) are
// passed over; at most 12 fits are tried.
std::optional<ReachableMode> nearestReachableMode(const InputTexts &texts,
                                                  const FitSecondary &secondary,
                                                  const Primary &shape, long double k12,
                                                  long double largest);
