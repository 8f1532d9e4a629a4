// SPDX-License-Identifier: GPL-3.0-or-later
// The coupling of a built transformer-coupled network from its measured frequencies, and the
// modes it is nearest to.
#include "coupling.h"

#include "exactint.h"
#include "faults.h"
#include "floatstr.h"

#include <algorithm>
#include <numeric>

namespace {

// A measured k12 this close to the largest coupling of a pair is taken as equal to it: it is
// the rounding of an exactly designed network, far below any measurement. (Near the largest
// coupling the tuning moves with the square root of the difference.)
constexpr long double k12Rounding = 1e-15L;

Extended squared(Extended x)
{
    return x * x;
}

// The primary tuning (f1/f2)^2 of the design for the pair.
Extended tuningNeeded(MultiplierPair pair, bool energyInL1)
{
    if (!energyInL1)
        return Extended(1);
    const ExactInt k = pair.k, l = pair.l;
    return ext(k * k - k * l + l * l) / ext(k * l);
}

Extended k12Needed(MultiplierPair pair, bool energyInL1)
{
    const ExactInt k = pair.k, l = pair.l;
    if (energyInL1)
        return sqrt(ext((l - k) * (l - k)) / ext((l - k) * (l - k) + k * l));
    return ext(l * l - k * k) / ext(k * k + l * l);
}

std::string refusalFor(const CouplingMeasurement &m)
{
    const Extended zero(0);
    const std::pair<const char *, Extended> frequencies[]
        = { { "f1", m.f1 }, { "f2", m.f2 }, { "FA", m.fA }, { "FB", m.fB } };
    for (const auto &[name, value] : frequencies) {
        if (!(value > zero))
            return std::string(name) + " > 0 fails: every frequency is positive";
    }
    if (!(m.fA < m.fB))
        return "FA < FB fails: FA is the lower of the two split frequencies";
    if (m.fA > std::min(m.f1, m.f2))
        return "FA <= min(f1, f2) fails: coupling moves the lower frequency below both "
               "resonances";
    if (m.fB < std::max(m.f1, m.f2))
        return "FB >= max(f1, f2) fails: coupling moves the upper frequency above both "
               "resonances";
    if (m.fA * m.fB < m.f1 * m.f2)
        return "FA*FB >= f1*f2 fails: 1 - k12^2 = (f1*f2)^2 / (FA*FB)^2 would exceed 1";
    return {};
}

std::vector<CouplingPair> nearestPairs(const CouplingMeasurement &m, Extended ratio, Extended k12)
{
    struct Candidate
    {
        Extended distance;
        MultiplierPair pair;
    };
    std::vector<Candidate> candidates;
    for (const MultiplierPair &pair : modePairs(m.energyInL1, m.maxL)) {
        if (std::gcd(pair.k, pair.l) != 1)
            continue;
        const Extended relative = (ratio * Extended(pair.k)) / Extended(pair.l);
        candidates.push_back({ abs(ln(relative)), pair });
    }
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate &a, const Candidate &b) { return a.distance < b.distance; });
    if (candidates.size() > m.pairCount)
        candidates.resize(m.pairCount);

    std::vector<CouplingPair> pairs;
    for (const Candidate &candidate : candidates) {
        CouplingPair p;
        p.pair = candidate.pair;
        p.ratioDeviation = (ratio * Extended(p.pair.k)) / Extended(p.pair.l) - Extended(1);
        p.k12Needed = k12Needed(p.pair, m.energyInL1);
        p.k12Deviation = k12 - p.k12Needed;
        p.f1Needed = m.f2 * sqrt(tuningNeeded(p.pair, m.energyInL1));
        p.L1Factor = squared(m.f1 / p.f1Needed);
        p.L1Needed = m.L1 * p.L1Factor;
        pairs.push_back(p);
    }
    return pairs;
}

// With the coupling k12 and the secondary f2 fixed, the primary tunings x = (f1/f2)^2 that
// split the frequencies in the ratio r = l/k solve x^2 - (q*s - 2)*x + 1 = 0, with
// s = 1 - k12^2 and q = (r^2 + 1)^2 / r^2; they are real when k12 <= (r^2 - 1)/(r^2 + 1).
Retuning retuningFor(const CouplingMeasurement &m, MultiplierPair pair, Extended k12)
{
    const ExactInt k = pair.k, l = pair.l;
    const ExactInt sum = k * k + l * l;
    Retuning r;
    r.k12Largest = ext(l * l - k * k) / ext(sum);
    Extended gap = r.k12Largest - k12;
    if (abs(gap) <= Extended(k12Rounding)) {
        gap = Extended(0);
    } else if (gap < Extended(0)) {
        r.reason = "k12 <= (l^2 - k^2)/(l^2 + k^2) = " + FloatStr(r.k12Largest, 1, 6)
            + " fails for " + std::to_string(pair.k) + "," + std::to_string(pair.l)
            + ": no tuning of the primary splits the frequencies in the ratio l/k";
        return r;
    }
    const Extended s = Extended(1) - squared(k12);
    const Extended kkll = ext(k * k * l * l);
    const Extended qs = (squared(ext(sum)) / kkll) * s;
    // q*s - 4 in a form without cancellation, for a discriminant of exactly 0 at the largest k12.
    const Extended qsLess4 = ((gap * (r.k12Largest + k12)) * squared(ext(sum))) / kkll;
    const Extended upper = ((qs - Extended(2)) + sqrt(qs * qsLess4)) / Extended(2);
    const Extended lower = Extended(1) / upper;
    const Extended present = squared(m.f1 / m.f2);
    const Extended x = abs(ln(present / upper)) <= abs(ln(present / lower)) ? upper : lower;

    r.possible = true;
    r.factor = present / x;
    r.f1 = m.f2 * sqrt(x);
    r.L1 = m.L1 * r.factor;
    // The split frequencies, as squares in units of f2^2: ((1 + x) -+ sqrt((1 + x)^2 - 4*s*x)) /
    // (2*s).
    const Extended onePlusX = Extended(1) + x;
    const Extended root = sqrt(squared(onePlusX) - (Extended(4) * s) * x);
    r.fA = m.f2 * sqrt((onePlusX - root) / (Extended(2) * s));
    r.fB = m.f2 * sqrt((onePlusX + root) / (Extended(2) * s));
    return r;
}

} // namespace

CouplingResult couplingFromMeasurements(const CouplingMeasurement &m)
{
    CouplingResult result;
    try {
        result.refusal = refusalFor(m);
        if (!result.refusal.empty())
            return result;
        const Extended product = m.fA * m.fB;
        const Extended resonances = m.f1 * m.f2;
        // 1 - k12^2 = (f1*f2)^2 / (FA*FB)^2, so k12^2 = (P - R)(P + R) / P^2.
        const Extended oneLessK12Squared = squared(resonances / product);
        if (!(oneLessK12Squared > Extended(0))) {
            result.refusal = "1 - k12^2 > 0 fails: (f1*f2)^2 / (FA*FB)^2 is 0";
            return result;
        }
        result.k12 = sqrt(((product - resonances) * (product + resonances)) / squared(product));
        const Extended sumOfSquares = squared(m.f1) + squared(m.f2);
        result.sumResidual
            = ((squared(m.fA) + squared(m.fB)) * oneLessK12Squared) / sumOfSquares - Extended(1);
        result.ratio = m.fB / m.fA;
        result.pairs = nearestPairs(m, result.ratio, result.k12);
        if (!result.pairs.empty())
            result.retuning = retuningFor(m, result.pairs.front().pair, result.k12);
        else
            result.retuning.reason = "the mode has no pair with l up to " + std::to_string(m.maxL);
    } catch (const FloatFault &fault) {
        result = CouplingResult {};
        result.refusal = withFullStop(fault.message());
        result.faulted = true;
    }
    return result;
}

std::string setResonancesFromElements(CouplingMeasurement &m, Extended L1, Extended C1, Extended L2,
                                      Extended C2)
{
    try {
        if (!(L1 * C1 > Extended(0)))
            return "L1*C1 > 0 fails: the primary has no resonance";
        if (!(L2 * C2 > Extended(0)))
            return "L2*C2 > 0 fails: the secondary has no resonance";
        const Extended twoPi(constants::twoPi);
        m.f1 = Extended(1) / (twoPi * sqrt(L1 * C1));
        m.f2 = Extended(1) / (twoPi * sqrt(L2 * C2));
        m.L1 = L1;
    } catch (const FloatFault &fault) {
        return withFullStop(fault.message());
    }
    return {};
}
