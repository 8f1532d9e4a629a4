// SPDX-License-Identifier: GPL-3.0-or-later
#include "networkfit.h"

#include "designednetwork.h"

#include <cmath>

namespace {

// The coupled pair of the design: L1 with C1, coupled by k12 to L2 with C2.
struct CoupledPair
{
    long double L1 = 0, C1 = 0, k12 = 0, L2 = 0, C2 = 0; // H, F
};

// A higher-order design takes precedence: when the network carries one, network.state is not read.
// The sign of k12 passes through unchanged, so the caller has to take its magnitude.
CoupledPair coupledPair(const DesignedNetwork &network)
{
    if (network.higherOrder) {
        const HigherOrderDesign &d = *network.higherOrder;
        return { d.value("L1").value(), d.value("C1").value(), d.k12.value(), d.value("L2").value(),
                 d.value("C2").value() };
    }
    const DesignState &s = network.state;
    return { s.L1.value(), s.C1.value(), s.k12.value(), s.L2.value(), s.C2.value() };
}

} // namespace

FitFigures fitPrimaryToNetwork(DesignDescription description, const WholeSecondary &secondary,
                               const std::optional<SecondaryForDesign> &whole, const Primary &shape)
{
    // The elements go in before designNetwork runs, because the L1 and k12 that the primary is
    // fitted to come out of that design.
    if (whole)
        description.texts = withSecondaryElements(description.texts, *whole);
    const FitSecondary coupled = whole ? whole->fit : uniformSecondary(secondary.coil);
    const DesignedNetwork network = designNetwork(description);
    const CoupledPair pair = coupledPair(network);
    FitFigures f;
    f.designL1 = pair.L1;
    f.designK12 = pair.k12;
    f.secondary = &secondary;
    f.whole = whole;
    f.higherOrder = network.higherOrder.has_value();
    // fitPrimary throws for a coupling that is not above 0, so a negative k12 is fitted by its
    // magnitude.
    f.fit = fitPrimary(coupled, shape, pair.L1, std::fabs(pair.k12));
    if (f.fit.found) {
        // This assignment has to precede the block below, which replaces f2, R2 and Q2 in the
        // result.
        f.losses = windingLosses(secondary.coil, shape, f.fit, pair.C1, pair.L2, pair.C2);
        if (whole) {
            // The transformer design's secondary gives its L2 and C2: its Q at their resonance.
            f.losses.f2 = whole->f2;
            f.losses.R2 = whole->R2;
            f.losses.Q2 = whole->Q2;
        }
    } else if (f.fit.turns > 0 && network.higherOrder) {
        // fitPrimary sets turns only once L1 is matched, so turns above 0 without a fit mean that
        // the coupling alone fell short.
        f.nearest = nearestMagnifierMode(network.higherOrder->inputs, coupled, shape,
                                         std::fabs(pair.k12), f.fit.largestK12);
    } else if (f.fit.turns > 0) {
        f.nearest = nearestReachableMode(description.texts, coupled, shape, std::fabs(pair.k12),
                                         f.fit.largestK12);
    }
    return f;
}
