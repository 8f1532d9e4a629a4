// SPDX-License-Identifier: GPL-3.0-or-later
// ExponentialSum: a waveform in closed form, Re sum_j c_j exp(z_j t), with its derivatives,
// its extremes and its integrals found exactly.
#pragma once

#include "exponentialcache.h"

#include <complex>
#include <vector>

// One term c exp(z t): a sinusoid (z = i w), a damped one (Re z < 0) or an exponential.
struct ExponentialTerm
{
    std::complex<long double> amplitude; // in the waveform's unit
    std::complex<long double> rate; // 1/s
};

// The value at one instant and where the largest magnitude on an interval lies.
struct Extremum
{
    long double magnitude = 0; // |f|, in the waveform's unit
    long double time = 0; // s
};

class ExponentialSum
{
public:
    // Terms of equal rate are merged into one.
    void add(std::complex<long double> amplitude, std::complex<long double> rate);

    long double at(long double t) const;
    long double at(long double t, ExponentialCache &cache) const;
    ExponentialSum derivative() const;
    ExponentialSum scaled(long double factor) const;
    ExponentialSum operator-(const ExponentialSum &other) const;
    ExponentialSum operator+(const ExponentialSum &other) const;

    // A bound of |f| on [a, b] from the magnitudes of the terms.
    long double bound(long double a, long double b) const;
    bool isZero() const;

    // The largest |f| on [a, b]: the ends and every root of f' where it changes sign,
    // bracketed with the bounds of f'' and f''' and refined to the last bit. The searches
    // given one cache share its exponentials: sums of the same rates (the waveforms of one
    // bang) evaluate many of the same.
    Extremum largestMagnitude(long double a, long double b) const;
    Extremum largestMagnitude(long double a, long double b, ExponentialCache &cache) const;
    // The instants in (a, b] where f changes sign, in order.
    std::vector<long double> signChanges(long double a, long double b) const;
    std::vector<long double> signChanges(long double a, long double b,
                                         ExponentialCache &cache) const;

    // Integrals over [a, b] in closed form: of f, of f^2 and of |f| (split at the sign
    // changes).
    long double integral(long double a, long double b) const;
    long double integralOfSquare(long double a, long double b) const;
    long double integralOfMagnitude(long double a, long double b) const;
    long double integralOfMagnitude(long double a, long double b, ExponentialCache &cache) const;

    const std::vector<ExponentialTerm> &terms() const { return m_terms; }

private:
    // The sign changes, and with `withUnresolved` the middles of the shortest brackets whose
    // roots the search could not tell apart.
    std::vector<long double> roots(long double a, long double b, bool withUnresolved,
                                   ExponentialCache &cache) const;

    std::vector<ExponentialTerm> m_terms;
};
