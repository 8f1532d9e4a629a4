// SPDX-License-Identifier: GPL-3.0-or-later
// The instants that end the pieces of a burst and the peaks within them, found on a
// waveform in closed form: bracketed on a grid of the modes' exponentials stepped from point
// to point, refined on the closed form.
#pragma once

#include "exponentialsum.h"

#include <array>
#include <complex>
#include <optional>
#include <vector>

// A constant as a closed-form waveform, to shift one by a level.
inline ExponentialSum constantSum(long double value)
{
    ExponentialSum sum;
    sum.add(value, 0);
    return sum;
}

// f(tau) = c + Re sum_j a_j exp(lambda_j tau).
class ModalWave
{
public:
    explicit ModalWave(const ExponentialSum &sum);

    // f, f' and f'' at tau (s).
    std::array<long double, 3> at(long double tau) const;
    // The grid step that brackets every root and extremum: 1/32 of the fastest mode's
    // period (or time constant).
    long double step() const { return m_step; }

    // f, f' and f'' at from, from + step, ... up to `to` (the last point at `to`).
    struct Samples
    {
        std::vector<long double> tau;
        std::vector<std::array<long double, 3>> f;
    };
    Samples sample(long double from, long double to) const;
    // A bound of |f| from the magnitudes of the terms on [from, to].
    long double bound(long double from, long double to) const;

private:
    long double m_constant = 0;
    std::vector<ExponentialTerm> m_terms;
    long double m_step = 0;
};

struct SignCrossing
{
    long double from = 0; // s: where f took the sign (0 when it held it from the start)
    long double at = 0; // s: where f leaves it
};

// The first root in (after, span] at which f passes from `sign` (+1 or -1) to the other,
// after a stretch in which f clearly held that sign: a root at the start itself, where f is
// zero and only rounding gives it a sign, is passed over. Empty when f keeps its sign (or
// never takes it) within the span.
std::optional<SignCrossing> firstCrossing(const ModalWave &f, int sign, long double span,
                                          long double after = 0);

// Every root of f in (0, length] where it changes sign, in order.
std::vector<long double> signChanges(const ModalWave &f, long double length);

struct ModalPeak
{
    long double value = 0; // |f|
    long double tau = 0; // s
    size_t turns = 0; // the extrema of f inside (0, length)
};

// The largest |f| over [0, length], refined on the closed form.
ModalPeak largestMagnitude(const ModalWave &f, long double length);
