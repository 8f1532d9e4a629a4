// SPDX-License-Identifier: GPL-3.0-or-later
// ExponentialSum: closed-form integrals, and roots found by interval bounds: a piece of the
// time axis either holds no root (the value exceeds what the slope can undo), or is
// monotone (the slope exceeds what the curvature can undo) and brackets at most one root,
// or is halved.
#include "exponentialsum.h"

#include "interruption.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

using Complex = std::complex<long double>;

// exp(w) - 1 without the loss of digits near w = 0.
Complex expm1(Complex w)
{
    const long double x = w.real(), y = w.imag();
    const long double half = std::sin(y / 2);
    const long double cosMinusOne = -2 * half * half;
    return { std::expm1(x) * std::cos(y) + cosMinusOne, std::exp(x) * std::sin(y) };
}

// exp(z t); a sinusoid (Re z = 0) takes no real exponential.
Complex exponential(Complex z, long double t)
{
    const long double turn = z.imag() * t;
    const long double size = z.real() == 0 ? 1 : std::exp(z.real() * t);
    return { size * std::cos(turn), size * std::sin(turn) };
}

// The integral of exp(z t) over [a, b].
Complex integralOfExponential(Complex z, long double a, long double b)
{
    const long double h = b - a;
    const Complex start = std::exp(z * a);
    if (z == Complex(0, 0))
        return start * h;
    return start * (expm1(z * h) / z);
}

// A sum is treated as zero where its bound is below this share of its bound over the whole
// interval: its sign there is rounding.
constexpr long double negligible = 1e-30L;
constexpr int maxDepth = 60;
constexpr long double safety = 1.0001L; // the bounds grow by this, for rounding
// The rounding of a sum's value, as a share of the sum of its terms' magnitudes.
constexpr long double noise = 64 * std::numeric_limits<long double>::epsilon();

class RootSearch
{
public:
    RootSearch(const ExponentialSum &f, long double scale)
        : m_f(f)
        , m_scale(scale)
    {
    }

    void search(long double a, long double b, long double fa, long double fb, int depth)
    {
        const long double h = (b - a) / 2;
        const long double m = a + h;
        if (!(h > 0) || m <= a || m >= b) {
            takeSignChange(a, b, fa, fb);
            return;
        }
        const std::array<long double, 5> bounds = boundsOn(a, b);
        if (bounds[0] <= m_scale)
            return;
        const std::array<long double, 4> at = valuesAt(m);
        const long double fm = at[0], d1 = at[1], d2 = at[2], d3 = at[3];
        // |f'| and |f''| on [a, b] from their Taylor expansions about m with a bound of the
        // remainder: tight where the interval is short, so that a double root (f and f' both
        // 0, as a coil current at the end of the transfer) costs a few intervals per halving.
        const long double slopeBound = std::abs(d1) + std::abs(d2) * h + bounds[3] * h * h / 2;
        if (std::abs(fm) > safety * slopeBound * h)
            return;
        if (slopeBound * h <= noise * bounds[0] || depth == maxDepth) {
            // f changes over the bracket by less than the rounding of its value: its roots
            // here cannot be told apart, and the bracket's middle stands for them.
            takeSignChange(a, b, fa, fb);
            unresolved.push_back(m);
            return;
        }
        const long double curvatureBound = std::abs(d2) + std::abs(d3) * h + bounds[4] * h * h / 2;
        if (std::abs(d1) > safety * curvatureBound * h) {
            takeSignChange(a, b, fa, fb);
            return;
        }
        search(a, m, fa, fm, depth + 1);
        search(m, b, fm, fb, depth + 1);
    }

    std::vector<long double> roots;
    std::vector<long double> unresolved;

private:
    // f and its first three derivatives at t, one exponential per term.
    std::array<long double, 4> valuesAt(long double t) const
    {
        std::array<long double, 4> values {};
        for (const ExponentialTerm &term : m_f.terms()) {
            Complex e = term.amplitude * exponential(term.rate, t);
            for (long double &value : values) {
                value += e.real();
                e *= term.rate;
            }
        }
        return values;
    }

    // Bounds of |f| to |f''''| on [a, b] from the magnitudes of the terms.
    std::array<long double, 5> boundsOn(long double a, long double b) const
    {
        std::array<long double, 5> bounds {};
        for (const ExponentialTerm &term : m_f.terms()) {
            const long double decay = term.rate.real();
            long double g = std::abs(term.amplitude)
                * (decay == 0 ? 1 : std::exp(decay * (decay > 0 ? b : a)));
            const long double speed = std::abs(term.rate);
            for (long double &bound : bounds) {
                bound += g;
                g *= speed;
            }
        }
        return bounds;
    }

    void takeSignChange(long double a, long double b, long double fa, long double fb)
    {
        if ((fa < 0 && fb > 0) || (fa > 0 && fb < 0))
            roots.push_back(refine(a, b, fa));
        else if (fb == 0)
            roots.push_back(b);
    }

    // The root in the bracket [a, b] of a monotone piece: Newton steps kept inside the
    // shrinking bracket, bisection where a step leaves it, until the bracket is a few bits.
    long double refine(long double a, long double b, long double fa) const
    {
        long double low = a, high = b, t = a + (b - a) / 2;
        const bool risingFromLow = fa < 0;
        for (int iteration = 0; iteration < 200; ++iteration) {
            const std::array<long double, 4> at = valuesAt(t);
            const long double ft = at[0];
            if (ft == 0)
                return t;
            if ((ft < 0) == risingFromLow)
                low = t;
            else
                high = t;
            const long double slope = at[1];
            long double next = slope != 0 ? t - ft / slope : low;
            if (!(next > low && next < high))
                next = low + (high - low) / 2;
            if (next <= low || next >= high)
                break; // the bracket is two neighbouring numbers
            t = next;
        }
        return std::abs(m_f.at(low)) < std::abs(m_f.at(high)) ? low : high;
    }

    const ExponentialSum &m_f;
    long double m_scale;
};

} // namespace

void ExponentialSum::add(Complex amplitude, Complex rate)
{
    for (ExponentialTerm &term : m_terms) {
        if (term.rate == rate) {
            term.amplitude += amplitude;
            return;
        }
    }
    m_terms.push_back({ amplitude, rate });
}

long double ExponentialSum::at(long double t) const
{
    long double sum = 0;
    for (const ExponentialTerm &term : m_terms)
        sum += (term.amplitude * exponential(term.rate, t)).real();
    return sum;
}

ExponentialSum ExponentialSum::derivative() const
{
    ExponentialSum result;
    for (const ExponentialTerm &term : m_terms)
        result.m_terms.push_back({ term.amplitude * term.rate, term.rate });
    return result;
}

ExponentialSum ExponentialSum::scaled(long double factor) const
{
    ExponentialSum result = *this;
    for (ExponentialTerm &term : result.m_terms)
        term.amplitude *= factor;
    return result;
}

ExponentialSum ExponentialSum::operator+(const ExponentialSum &other) const
{
    ExponentialSum result = *this;
    for (const ExponentialTerm &term : other.m_terms)
        result.add(term.amplitude, term.rate);
    return result;
}

ExponentialSum ExponentialSum::operator-(const ExponentialSum &other) const
{
    return *this + other.scaled(-1);
}

long double ExponentialSum::bound(long double a, long double b) const
{
    long double sum = 0;
    for (const ExponentialTerm &term : m_terms) {
        const long double decay = term.rate.real();
        sum += std::abs(term.amplitude) * std::exp(decay * (decay > 0 ? b : a));
    }
    return sum;
}

bool ExponentialSum::isZero() const
{
    return std::all_of(m_terms.begin(), m_terms.end(),
                       [](const ExponentialTerm &term) { return term.amplitude == Complex(0, 0); });
}

std::vector<long double> ExponentialSum::signChanges(long double a, long double b) const
{
    return roots(a, b, false);
}

std::vector<long double> ExponentialSum::roots(long double a, long double b,
                                               bool withUnresolved) const
{
    checkInterruption();
    if (isZero() || !(b > a))
        return {};
    RootSearch search(*this, negligible * bound(a, b));
    search.search(a, b, at(a), at(b), 0);
    std::vector<long double> roots = std::move(search.roots);
    if (withUnresolved)
        roots.insert(roots.end(), search.unresolved.begin(), search.unresolved.end());
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    return roots;
}

Extremum ExponentialSum::largestMagnitude(long double a, long double b) const
{
    Extremum best { std::abs(at(a)), a };
    const auto take = [&](long double t) {
        const long double magnitude = std::abs(at(t));
        if (magnitude > best.magnitude)
            best = { magnitude, t };
    };
    for (const long double t : derivative().roots(a, b, true))
        take(t);
    take(b);
    return best;
}

long double ExponentialSum::integral(long double a, long double b) const
{
    long double sum = 0;
    for (const ExponentialTerm &term : m_terms)
        sum += (term.amplitude * integralOfExponential(term.rate, a, b)).real();
    return sum;
}

long double ExponentialSum::integralOfSquare(long double a, long double b) const
{
    // Re(x) Re(y) = (Re(x y) + Re(x conj(y))) / 2.
    long double sum = 0;
    for (const ExponentialTerm &j : m_terms) {
        for (const ExponentialTerm &m : m_terms) {
            const Complex same
                = j.amplitude * m.amplitude * integralOfExponential(j.rate + m.rate, a, b);
            const Complex mixed = j.amplitude * std::conj(m.amplitude)
                * integralOfExponential(j.rate + std::conj(m.rate), a, b);
            sum += (same + mixed).real() / 2;
        }
    }
    return std::max(sum, 0.0L);
}

long double ExponentialSum::integralOfMagnitude(long double a, long double b) const
{
    long double sum = 0, from = a;
    for (const long double t : signChanges(a, b)) {
        sum += std::abs(integral(from, t));
        from = t;
    }
    return sum + std::abs(integral(from, b));
}
