// SPDX-License-Identifier: GPL-3.0-or-later
// The nearest mode of a transformer-coupled design that a primary can realise, when the
// design's own k12 is out of its reach.
#pragma once

#include "higherorder.h"
#include "modetable.h"
#include "primaryfit.h"

#include <optional>

// A pair of the design's transfer mode that the primary reaches, with its fit.
struct ReachableMode
{
    MultiplierPair pair; // of a transformer-coupled design
    std::vector<int32_t> multipliers; // k, l (and m of the magnifier)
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

// The same for the magnifier: the allowed sets of multipliers of the mode of `given` (each
// up to higherOrderModesDefaultLimit) whose |k12| lies below the design's `k12`, those within
// `largest` (the strongest coupling of the design's own turns) first, each group from the
// largest k12 down; each designed with the other inputs of `given` and, unless its k12 lies
// beyond the strongest coupling of its own turns, fitted with its own L1. The first that a
// primary of `shape` realises, after at most 12 sets.
std::optional<ReachableMode> nearestMagnifierMode(const HigherOrderInputs &given,
                                                  const FitSecondary &secondary,
                                                  const Primary &shape, long double k12,
                                                  long double largest);
