// SPDX-License-Identifier: GPL-3.0-or-later
// The grid search: the exponentials stepped by their growth over one step (renewed every 64
// steps), sign changes and near-zero extrema bracketed as the losses' root scan does, each
// bracket refined by safeguarded Newton steps on the closed form.
#include "wavesearch.h"

#include "extended.h"
#include "rootscan.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using Complex = std::complex<long double>;

constexpr int pointsPerPeriod = 32;
// A value this share of the waveform's bound is more than its rounding (a sum of a few
// terms, each good to the last bits).
constexpr long double clearShare = 1e-12L;

// The value and slope of f (order 0) or of f' (order 1) for refineRoot.
auto valueAndSlope(const ModalWave &f, int order)
{
    return [&f, order](long double tau) {
        const std::array<long double, 3> x = f.at(tau);
        return std::array<long double, 2> { x[size_t(order)], x[size_t(order) + 1] };
    };
}

} // namespace

ModalWave::ModalWave(const ExponentialSum &sum)
{
    long double fastest = 0;
    for (const ExponentialTerm &term : sum.terms()) {
        if (term.rate == Complex(0)) {
            m_constant += term.amplitude.real();
            continue;
        }
        m_terms.push_back(term);
        fastest = std::max(fastest, std::abs(term.rate));
    }
    m_step = fastest > 0 ? constants::twoPi / fastest / pointsPerPeriod : 0;
}

std::array<long double, 3> ModalWave::at(long double tau) const
{
    std::array<long double, 3> x { m_constant, 0, 0 };
    for (const ExponentialTerm &term : m_terms) {
        const long double decay = term.rate.real() == 0 ? 1 : std::exp(term.rate.real() * tau);
        const long double turn = term.rate.imag() * tau;
        Complex z = term.amplitude * Complex(decay * std::cos(turn), decay * std::sin(turn));
        for (long double &value : x) {
            value += z.real();
            z *= term.rate;
        }
    }
    return x;
}

ModalWave::Samples ModalWave::sample(long double from, long double to) const
{
    Samples s;
    const size_t intervals
        = m_step > 0 ? std::max<size_t>(1, size_t(std::ceil((to - from) / m_step))) : 1;
    s.tau.resize(intervals + 1);
    for (size_t k = 0; k <= intervals; ++k)
        s.tau[k] = from + (to - from) * (long double)k / (long double)intervals;
    s.tau.back() = to;
    s.f.assign(intervals + 1, { m_constant, 0, 0 });
    const long double h = intervals > 0 ? (to - from) / (long double)intervals : 0;
    for (const ExponentialTerm &term : m_terms) {
        const Complex growth = std::exp(term.rate * h);
        Complex z;
        for (size_t k = 0; k <= intervals; ++k) {
            if (k % 64 == 0)
                z = term.amplitude * std::exp(term.rate * s.tau[k]);
            Complex w = z;
            for (long double &value : s.f[k]) {
                value += w.real();
                w *= term.rate;
            }
            z *= growth;
        }
    }
    return s;
}

long double ModalWave::bound(long double from, long double to) const
{
    long double sum = std::abs(m_constant);
    for (const ExponentialTerm &term : m_terms) {
        const long double decay = term.rate.real();
        sum += std::abs(term.amplitude) * std::exp(decay * (decay > 0 ? to : from));
    }
    return sum;
}

std::optional<SignCrossing> firstCrossing(const ModalWave &f, int sign, long double span,
                                          long double after)
{
    if (!(span > after))
        return std::nullopt;
    // A window of 64 steps at a time: the crossing is usually in the first.
    const long double window = f.step() > 0 ? 64 * f.step() : span;
    long double from = after;
    long double held = 0; // the largest sign * f since `from`, on the grid
    const auto exact = valueAndSlope(f, 0);
    const auto slope = valueAndSlope(f, 1);
    for (long double a = after; a < span;) {
        const long double b = std::min(span, a + window);
        const ModalWave::Samples s = f.sample(a, b);
        const long double threshold = clearShare * f.bound(a, b);
        std::vector<std::array<long double, 2>> values(s.tau.size());
        for (size_t k = 0; k < s.tau.size(); ++k)
            values[k] = { s.f[k][0], s.f[k][1] };
        for (const Root<long double> &root : scanRoots<long double>(exact, slope, s.tau, values)) {
            // The grid's largest sign * f between the last root and this one says which sign
            // f held there.
            for (size_t k = 0; k < s.tau.size() && s.tau[k] < root.t; ++k)
                if (s.tau[k] > from)
                    held = std::max(held, sign * s.f[k][0]);
            const long double middle = sign * f.at(from + (root.t - from) / 2)[0];
            held = std::max(held, middle);
            const bool leaving = root.rising == (sign < 0);
            if (leaving && held > threshold)
                return SignCrossing { from, root.t };
            from = root.t;
            held = 0;
        }
        for (size_t k = 0; k < s.tau.size(); ++k)
            if (s.tau[k] > from)
                held = std::max(held, sign * s.f[k][0]);
        if (b <= a)
            break;
        a = b;
    }
    return std::nullopt;
}

namespace {

// The samples of f over [0, length] a window of at most windowSteps steps at a time, so that a
// long piece (the open primary of a long ring-down) needs no more memory than a short one.
constexpr long double windowSteps = 4096;

template<class Window> void forWindows(const ModalWave &f, long double length, Window window)
{
    const long double span = f.step() > 0 ? windowSteps * f.step() : length;
    for (long double a = 0; a < length;) {
        const long double b = std::min(length, a + span);
        window(f.sample(a, b));
        if (!(b > a))
            break;
        a = b;
    }
}

} // namespace

std::vector<long double> signChanges(const ModalWave &f, long double length)
{
    std::vector<long double> roots;
    if (!(length > 0))
        return roots;
    const auto exact = valueAndSlope(f, 0);
    const auto slope = valueAndSlope(f, 1);
    forWindows(f, length, [&](const ModalWave::Samples &s) {
        std::vector<std::array<long double, 2>> values(s.tau.size());
        for (size_t k = 0; k < s.tau.size(); ++k)
            values[k] = { s.f[k][0], s.f[k][1] };
        for (const Root<long double> &root : scanRoots<long double>(exact, slope, s.tau, values))
            roots.push_back(root.t);
    });
    return roots;
}

ModalPeak largestMagnitude(const ModalWave &f, long double length)
{
    ModalPeak peak { std::abs(f.at(0)[0]), 0, 0 };
    const auto take = [&](long double tau) {
        const long double value = std::abs(f.at(tau)[0]);
        if (value > peak.value) {
            peak.value = value;
            peak.tau = tau;
        }
    };
    take(length);
    if (!(length > 0))
        return peak;
    // Between two samples of opposite slope lies one extremum of f (a sample of slope 0
    // between them is the extremum itself); those whose samples come within a tenth of the
    // largest sample are refined (between two grid points a sinusoid's peak exceeds them by
    // well under a tenth).
    struct Candidate
    {
        long double a, b, slopeAtA, grid;
        std::optional<long double> stationary;
    };
    std::vector<Candidate> candidates;
    size_t kept = 16;
    long double gridLargest = 0;
    std::optional<std::array<long double, 3>> last; // tau, f and f' of the last nonzero slope
    std::optional<long double> zeroSlope; // the first sample of slope 0 after it
    forWindows(f, length, [&](const ModalWave::Samples &s) {
        for (size_t k = 0; k < s.tau.size(); ++k) {
            if (last && !(s.tau[k] > (*last)[0]))
                continue; // a window's first sample is the last one's end
            gridLargest = std::max(gridLargest, std::abs(s.f[k][0]));
            const long double sb = s.f[k][1];
            if (sb == 0) {
                if (!zeroSlope)
                    zeroSlope = s.tau[k];
                continue;
            }
            if (last && ((*last)[2] < 0) != (sb < 0)) {
                ++peak.turns;
                const long double grid = std::max(std::abs((*last)[1]), std::abs(s.f[k][0]));
                if (grid >= 0.9L * gridLargest)
                    candidates.push_back({ (*last)[0], s.tau[k], (*last)[2], grid, zeroSlope });
                // Those the largest sample has left behind go as it grows (once per doubling
                // of their count, so that a steady wave's many candidates cost no more).
                if (candidates.size() >= 2 * kept) {
                    std::erase_if(candidates,
                                  [&](const Candidate &c) { return c.grid < 0.9L * gridLargest; });
                    kept = std::max<size_t>(16, candidates.size());
                }
            }
            last = { s.tau[k], s.f[k][0], sb };
            zeroSlope.reset();
        }
    });
    const auto slope = valueAndSlope(f, 1);
    for (const Candidate &c : candidates)
        if (c.grid >= 0.9L * gridLargest)
            take(c.stationary ? *c.stationary
                              : refineRoot<long double>(slope, c.a, c.b, c.slopeAtA));
    return peak;
}
