// SPDX-License-Identifier: GPL-3.0-or-later
// The inverse questions by bisection on a logarithmic scale, each step one lossy analysis.
#include "lossinverse.h"

#include "figuretext.h"
#include "lossanalysis.h"

#include <cmath>
#include <functional>
#include <string>

// The upper end is tested first, since failure there means no answer at all. A lower end that
// already passes is returned as it is, without bisection.
std::optional<long double> smallestRising(const std::function<bool(long double)> &rising,
                                          long double low, long double high)
{
    if (!rising(high))
        return std::nullopt;
    if (rising(low))
        return low;
    // From here on rising is false at exp(a) and true at exp(b), and each step keeps it so. A
    // width in the logarithm is a relative width in x: from 1e-3 to 1e12 the span is about 34.5,
    // which takes 45 halvings to fall below 1e-12.
    long double a = std::log(low), b = std::log(high);
    while (b - a > 1e-12L) {
        const long double mid = (a + b) / 2;
        if (rising(std::exp(mid)))
            b = mid;
        else
            a = mid;
    }
    // The upper end is returned because rising was found true on that side.
    return std::exp(b);
}

void checkTarget(long double target, long double ceiling)
{
    // Stated as the accepted case, so that a NaN fails the comparison and is refused.
    if (target > 0 && target <= ceiling)
        return;
    throw LossInputError("--target",
                         "the share must lie above 0 and at most " + shareTextAtMost(ceiling)
                             + ", the best share without losses");
}

long double losslessBestShare(const LossyNetwork &network, size_t halfcycles)
{
    LossyNetwork lossless = network;
    lossless.R1 = lossless.R2 = lossless.rload = lossless.streamer = 0;
    return bestShare(lossless, halfcycles);
}

InverseAnswers inverseAnswers(const LossyNetwork &network, long double target, size_t halfcycles)
{
    checkTarget(target, losslessBestShare(network, halfcycles));
    InverseAnswers answers;
    answers.target = target;
    const long double C2 = q2Capacitance(network);
    // Q1 = 0 is a mark for leaving R1 as given, not a quality; Q2 always replaces R2. Each trial
    // works on its own copy of the network.
    const auto reaches = [&](long double Q1, long double Q2) {
        LossyNetwork n = network;
        if (Q1 > 0)
            n.R1 = resistanceOfQ(n.L1, n.C1, Q1);
        n.R2 = resistanceOfQ(n.L2, C2, Q2);
        return bestShare(n, halfcycles) >= target;
    };
    answers.smallestOutputQ = smallestRising([&](long double Q) { return reaches(0, Q); },
                                             inverseLowestQ, inverseHighestQ);
    answers.smallestEqualQ = smallestRising([&](long double Q) { return reaches(Q, Q); },
                                            inverseLowestQ, inverseHighestQ);

    LossyNetwork unloaded = network;
    unloaded.rload = 0;
    answers.unloadedShare = bestShare(unloaded, halfcycles);
    const long double impedance = std::sqrt(network.L2 / C2);
    // A larger load resistance takes less energy, so the share rises with it and the smallest load
    // that keeps half is the one that halves. Coil losses and streamers stay in force on both
    // sides of the comparison.
    const auto holdsHalf = [&](long double load) {
        LossyNetwork n = unloaded;
        n.rload = load;
        return bestShare(n, halfcycles) >= answers.unloadedShare / 2;
    };
    answers.halvingLoad = smallestRising(holdsHalf, 1e-6L * impedance, 1e9L * impedance);
    return answers;
}
