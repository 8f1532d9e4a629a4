// SPDX-License-Identifier: GPL-3.0-or-later
// The banks of a design and their efficiency through the real-parts response.
#include "bankplan.h"

#include "efficiency.h"
#include "lossyefficiency.h"
#include "partserror.h"
#include "stresserror.h"

#include <algorithm>
#include <cmath>

// Selects the capacitors of a network that become banks, plans a bank for each from its stress,
// and compares the transfer efficiency before and after. The overload for a completed design works
// out the lower natural frequency and the loss resistances, then hands a RealNetwork to the other
// overload. That one puts each planned capacitance into a copy of the network, so the second
// efficiency sees the banks together.
std::vector<Element> bankElements(DesignKind kind, const DesignState &state)
{
    if (kind == DesignKind::Asymmetrical || kind == DesignKind::Symmetrical) {
        if (state.C3.value() != 0)
            return { Element::C1, Element::C2, Element::C3 };
        return { Element::C1, Element::C2 };
    }
    return { Element::C1 };
}

std::vector<Element> bankElements(const RealNetwork &network)
{
    // Without a higher-order network the design kind decides, by the same rule as the overload for
    // a design state.
    if (!network.higherOrder) {
        std::vector<Element> banks { Element::C1 };
        if (network.kind == DesignKind::Asymmetrical || network.kind == DesignKind::Symmetrical) {
            banks.push_back(Element::C2);
            if (network.value(Element::C3) != 0)
                banks.push_back(Element::C3);
        }
        return banks;
    }
    if (*network.higherOrder == HigherOrderNetwork::Ladder6)
        return { Element::C1, Element::C2 };
    if (*network.higherOrder == HigherOrderNetwork::Ladder8)
        return { Element::C1, Element::C2, Element::C3 };
    return { Element::C1 };
}

BankPlan planBanks(DesignKind kind, const DesignState &state, const StressResult &stress,
                   const CapacitorRating &rating, const BankRequirements &requirements,
                   const LossInputs &losses)
{
    // The lower natural angular frequency (rad/s): the larger ESR of a dissipation factor.
    const long double w = std::min(std::abs((long double)state.k), std::abs((long double)state.l))
        * std::abs(state.w0.value());
    RealNetwork network = networkFromDesign(kind, state);
    // The resistances stay as the banks change the capacitances, as a coil's would.
    network.losses = realLosses(network, losses);
    return planBanks(network, w, stress, rating, requirements);
}

BankPlan planBanks(const RealNetwork &designed, long double w, const StressResult &stress,
                   const CapacitorRating &rating, const BankRequirements &requirements)
{
    BankPlan plan;
    // The banks go into this copy; `designed` keeps the values that the choice of elements is made
    // from.
    RealNetwork network = designed;
    plan.lossy = designed.losses.any();
    try {
        plan.designedEfficiency = transferEfficiency(network).efficiency;
        for (const Element element : bankElements(designed)) {
            const ElementStress *s = findStress(stress, element);
            // An element without a stress entry gets no bank and keeps its designed capacitance in
            // the second efficiency.
            if (!s)
                continue;
            plan.banks.push_back(planBank(*s, rating, requirements, w));
            network.value(element) = plan.banks.back().capacitance;
        }
        const TransferEfficiency withBanks = transferEfficiency(network);
        plan.efficiency = withBanks.efficiency;
        plan.efficiencyTime = withBanks.time;
    } catch (const PartsError &error) {
        // Errors of the efficiency calculation are passed on as StressError, so callers have one
        // type to catch for both steps.
        throw StressError(error.message());
    }
    return plan;
}
