// SPDX-License-Identifier: GPL-3.0-or-later
// The bank planner: the fewest series x parallel capacitors within the ratings and near the
// designed capacitance. Series capacitors share the voltage and its slope equally, parallel
// strings the current.
#include "capacitorbank.h"

#include "engineering.h"
#include "stresserror.h"

#include <cfloat>
#include <cmath>
#include <string>

namespace {

// Finds the smallest bank that withstands an element's stress and meets its designed capacitance.
// The four predicates on this struct test one limit each, the first two by the series count and
// the others by the parallel count. planBank turns them into minimum counts, searches series and
// parallel pairs from there, and fills in the figures per capacitor. The struct holds references,
// so it must not outlive the stress and rating it was made from.
struct Needs
{
    long double factor; // 1 + margin
    const ElementStress &stress;
    const CapacitorRating &rating;
};

// With a margin of 0.2, a 10 kV peak and 2 kV capacitors, 5 in series carry 2.4 kV each and fail,
// while 6 carry 2 kV and pass.
bool voltageOk(const Needs &n, int s)
{
    return n.factor * n.stress.vPeak / s <= n.rating.voltage;
}
bool dvdtOk(const Needs &n, int s)
{
    return n.factor * n.stress.dvdtMax / s <= n.rating.dvdt;
}
bool peakOk(const Needs &n, int p)
{
    return n.factor * n.stress.iPeak / p <= n.rating.peakCurrent;
}
// A missing rms current counts as 0 and passes; planBank refuses that case before it gets here.
bool rmsOk(const Needs &n, int p)
{
    return n.factor * n.stress.iRms.value_or(0) / p <= n.rating.rmsCurrent;
}

// The smallest count from 1 that passes `ok`, or maxBankCapacitors + 1 when none up to it
// does; `ratio` is the estimate (the stress over the rating).
template<class Ok> int smallestCount(long double ratio, Ok ok)
{
    const long double estimate = std::ceil(ratio);
    // The negated comparison also catches NaN, and it keeps a huge ratio from being converted to
    // int, which would be undefined.
    int n = !(estimate <= maxBankCapacitors) ? maxBankCapacitors + 1 : std::max(1, int(estimate));
    // Rounding can put the estimate beside the true count, so the predicate has the last word:
    // down while one fewer still passes, then up while the count fails.
    while (n > 1 && ok(n - 1))
        --n;
    while (n <= maxBankCapacitors && !ok(n))
        ++n;
    return n;
}

// Capacitance adds in parallel and divides in series: 2 in series by 3 in parallel of 1 nF give
// 1.5 nF.
double capacitanceOf(const CapacitorRating &rating, int s, int p)
{
    return double(rating.capacitance * p / s);
}

bool withinTolerance(const ElementStress &stress, const CapacitorRating &rating,
                     const BankRequirements &requirements, int s, int p)
{
    return std::abs((long double)capacitanceOf(rating, s, p) / stress.value - 1)
        <= requirements.tolerance + 1e-12; // a bank exactly at the tolerance passes
}

// A count above the maximum is only smallestCount's mark for "none found", so it is worded as a
// bound and not printed as a number.
std::string needText(int n, const char *what)
{
    return n > maxBankCapacitors
        ? std::string("more than ") + std::to_string(maxBankCapacitors) + " " + what
        : std::to_string(n) + " " + what;
}

} // namespace

// The texts are picked by the enumerator's value, so their order must follow that of BankLimit.
const char *bankLimitName(BankLimit limit)
{
    static const char *const names[]
        = { "none", "voltage", "dv/dt", "peak current", "rms current", "capacitance" };
    return names[size_t(limit)];
}

void checkRating(const CapacitorRating &r, const BankRequirements &q)
{
    const auto require = [](bool ok, const std::string &message) {
        if (!ok)
            throw StressError(message);
    };
    // The figures of the banks are doubles: a rating beyond their range is refused too.
    const auto rating = [&require](long double x, const std::string &what) {
        require(positiveFinite(x), "The " + what + " of the capacitor must be positive");
        // A positive long double may still become infinite or 0 as a double; values below DBL_MIN,
        // such as 1e-310, have lost precision and are refused too.
        require(positiveFinite(double(x)) && double(x) >= DBL_MIN,
                "The " + what + " of the capacitor lies beyond the number range");
    };
    rating(r.capacitance, "capacitance C");
    rating(r.voltage, "rated voltage V");
    rating(r.peakCurrent, "peak current Ipk");
    rating(r.rmsCurrent, "rms current Irms");
    rating(r.dvdt, "dv/dt rating");
    // Exactly one may be given: both or neither makes the two sides equal. capacitorEsr relies on
    // this when it reads the dissipation factor unasked.
    require(r.esr.has_value() != r.dissipationFactor.has_value(),
            "Give the capacitor's ESR (esr=) or its dissipation factor (df=), one of them");
    if (r.esr)
        require(*r.esr >= 0 && std::isfinite(*r.esr), "The ESR of the capacitor must be 0 or more");
    if (r.dissipationFactor)
        require(*r.dissipationFactor >= 0 && *r.dissipationFactor < 1,
                "The dissipation factor of the capacitor must lie from 0 to below 1");
    // Margin and tolerance are fractions, so 10 stands for 1000 %. NaN fails the comparisons and
    // is refused as well.
    require(q.margin >= 0 && q.margin <= 10, "The safety margin must lie from 0 to 1000 %");
    require(q.tolerance >= 0 && q.tolerance <= 1,
            "The capacitance tolerance of the bank must lie from 0 to 100 %");
}

// The ESR follows from the dissipation factor as df / (w C): 0.001 at 1e6 rad/s and 1 nF gives 1
// ohm. The rating must have passed checkRating, and w must not be 0.
long double capacitorEsr(const CapacitorRating &rating, long double w)
{
    if (rating.esr)
        return *rating.esr;
    return *rating.dissipationFactor / (w * rating.capacitance);
}

// Applies planBank's own predicates to a given bank. The capacitance is not part of the test, and
// neither is the rms limit when the stress has no rms current.
bool meetsLimits(const ElementStress &stress, const CapacitorRating &rating,
                 const BankRequirements &requirements, int s, int p)
{
    const Needs n { 1 + requirements.margin, stress, rating };
    return voltageOk(n, s) && dvdtOk(n, s) && peakOk(n, p) && rmsOk(n, p);
}

CapacitorBank planBank(const ElementStress &stress, const CapacitorRating &rating,
                       const BankRequirements &requirements, long double w)
{
    checkRating(rating, requirements);
    // This comes before the counts because they read the rms current without a further test.
    if (!stress.iRms)
        throw StressError("The bank planner needs the repetition rate (bangs per second)");
    const Needs n { 1 + requirements.margin, stress, rating };
    const int sV = smallestCount(n.factor * stress.vPeak / rating.voltage,
                                 [&](int s) { return voltageOk(n, s); });
    const int sD = smallestCount(n.factor * stress.dvdtMax / rating.dvdt,
                                 [&](int s) { return dvdtOk(n, s); });
    const int pI = smallestCount(n.factor * stress.iPeak / rating.peakCurrent,
                                 [&](int p) { return peakOk(n, p); });
    const int pR = smallestCount(n.factor * *stress.iRms / rating.rmsCurrent,
                                 [&](int p) { return rmsOk(n, p); });
    // Voltage and slope both divide by the series count, and both currents by the parallel count,
    // so the stricter of each pair decides.
    const int sMin = std::max(sV, sD), pMin = std::max(pI, pR);
    const std::string name = elementName(stress.element);
    // Each count can be one above the maximum, so the product is formed in long long.
    if ((long long)sMin * pMin > maxBankCapacitors) {
        // A rating in V/us typed as V/s asks for a million times too many in series.
        const std::string dvdtHint = sD > sV
            ? "; its dv/dt rating of " + EngineeringStr(double(rating.dvdt), "V/s", 4)
                + " sets the series (a rating in V/\xC2\xB5s is written 2000V/us or 2G)"
            : "";
        throw StressError("No bank of at most " + std::to_string(maxBankCapacitors)
                          + " capacitors withstands " + name + ": it needs "
                          + needText(sMin, "in series") + " and " + needText(pMin, "in parallel")
                          + dvdtHint);
    }

    // A series count of 0 means that no bank has been found yet.
    int bestS = 0, bestP = 0;
    double bestDeviation = 0;
    for (int s = sMin; (long long)s * pMin <= maxBankCapacitors; ++s) {
        // The p that brings the bank within the tolerance, from below.
        const long double low
            = s * (long double)stress.value * (1 - requirements.tolerance) / rating.capacitance;
        // Starting one below the floor absorbs rounding, but never goes under pMin. For 10 nF
        // within 10 % from 1 nF capacitors, s = 2 gives low = 18 and a start at 17: 8.5 nF fails,
        // then p = 18 gives 9 nF and passes.
        const long double start = std::max((long double)pMin, std::floor(low) - 1);
        // This also keeps the conversion of `start` to int within range.
        if (!(start * s <= maxBankCapacitors))
            continue; // too many in parallel for the capacitance
        for (int p = int(start); (long long)s * p <= maxBankCapacitors; ++p) {
            // A larger bank cannot win any more; one of equal size goes on, since it may lie
            // closer to the designed value.
            if (bestS != 0 && s * p > bestS * bestP)
                break;
            if (withinTolerance(stress, rating, requirements, s, p)) {
                const double deviation = std::abs(capacitanceOf(rating, s, p) / stress.value - 1);
                // Fewer capacitors come first, and the deviation decides between banks of equal
                // size. The first p that passes is the smallest for this s, so the inner loop ends
                // here.
                if (bestS == 0 || s * p < bestS * bestP || deviation < bestDeviation) {
                    bestS = s;
                    bestP = p;
                    bestDeviation = deviation;
                }
                break;
            }
            // Capacitance grows with p, so once it is above the designed value and outside the
            // tolerance, further strings only lead away.
            if (capacitanceOf(rating, s, p) > stress.value)
                break;
        }
        // Each further s needs at least s * pMin capacitors, which already exceeds the best bank.
        if (bestS != 0 && (long long)s * pMin > bestS * bestP)
            break;
    }
    if (bestS == 0)
        throw StressError("No bank of at most " + std::to_string(maxBankCapacitors)
                          + " capacitors of " + EngineeringStr(double(rating.capacitance), "F", 4)
                          + " comes within "
                          + std::to_string(int(std::lround(double(requirements.tolerance * 100))))
                          + " % of " + name + " = " + EngineeringStr(stress.value, "F", 4)
                          + " with " + std::to_string(sMin) + " or more in series");

    CapacitorBank bank;
    bank.element = stress.element;
    bank.series = bestS;
    bank.parallel = bestP;
    bank.capacitance = capacitanceOf(rating, bestS, bestP);
    bank.designed = stress.value;
    // Signed here, unlike in the search: a negative value means that the bank is smaller than
    // designed.
    bank.deviation = bank.capacitance / bank.designed - 1;
    bank.voltagePerCapacitor = stress.vPeak / bestS;
    bank.dvdtPerCapacitor = stress.dvdtMax / bestS;
    bank.peakCurrentPerCapacitor = stress.iPeak / bestP;
    bank.rmsCurrentPerCapacitor = *stress.iRms / bestP;
    bank.esr = double(capacitorEsr(rating, w));
    // The loss in one capacitor is its rms current squared times its ESR: 2 A through 0.5 ohm heat
    // it with 2 W.
    bank.heatingPerCapacitor = bank.rmsCurrentPerCapacitor * bank.rmsCurrentPerCapacitor * bank.esr;
    bank.bankEsr = bank.esr * bestS / bestP;
    // A series count above the minimum was forced by the capacitance; at the minimum the stricter
    // limit is named, voltage on a tie, and none when a single capacitor is enough.
    bank.seriesLimit = bestS > sMin ? BankLimit::Capacitance
        : sMin == 1                 ? BankLimit::None
        : sV >= sD                  ? BankLimit::Voltage
                                    : BankLimit::Dvdt;
    // The same choice for the parallel count, with the peak current named on a tie.
    bank.parallelLimit = bestP > pMin ? BankLimit::Capacitance
        : pMin == 1                   ? BankLimit::None
        : pI >= pR                    ? BankLimit::PeakCurrent
                                      : BankLimit::RmsCurrent;
    return bank;
}
