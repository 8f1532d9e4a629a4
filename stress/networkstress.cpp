// SPDX-License-Identifier: GPL-3.0-or-later
#include "networkstress.h"

#include "lossyefficiency.h"
#include "lossystress.h"

#include <algorithm>
#include <cmath>

namespace {

// Row `row` of the response's state (v1 .. vn, then the coil currents) as a sum of
// exponentials.
ExponentialSum stateRow(const HigherOrderLossyResponse &response, size_t row)
{
    ExponentialSum sum;
    for (const HigherOrderLossyMode &mode : response.modes())
        sum.add(mode.amplitude[row], mode.lambda);
    return sum;
}

} // namespace

// The state holds the node voltages first and the coil currents after them, so node j has its
// voltage in row j and its coil current in row nodes + j. With three nodes, v2 is row 1 and i2 is
// row 4.
std::vector<ElementWaveform> higherOrderElementWaveforms(const HigherOrderLossyResponse &response)
{
    const HigherOrderLossyNetwork &n = response.network();
    const size_t nodes = n.nodes();
    std::vector<ExponentialSum> v, i;
    for (size_t j = 0; j < nodes; ++j) {
        v.push_back(stateRow(response, j));
        i.push_back(stateRow(response, nodes + j));
    }
    // Both tables are indexed by node, from 0, and so limit this function to networks of at most
    // four nodes.
    const Element coils[] = { Element::L1, Element::L2, Element::L3, Element::L4 };
    const Element capacitors[] = { Element::C1, Element::C2, Element::C3, Element::C4 };
    // The current C dv/dt comes from differentiating the sum term by term, so it is again a sum of
    // exponentials and no numerical differences enter.
    const auto capacitor = [&](size_t j) {
        return ElementWaveform { capacitors[j], n.C[j], v[j], v[j].derivative().scaled(n.C[j]) };
    };
    const auto coil = [&](size_t j, const ExponentialSum &voltage) {
        return ElementWaveform { coils[j], n.L[j], voltage, i[j] };
    };
    std::vector<ElementWaveform> elements { capacitor(0), coil(0, v[0]) };
    for (size_t j = 1; j < nodes; ++j) {
        // The magnifier's L2 runs from node 2 to ground; every other series coil from the node
        // before to its own.
        const bool toGround = n.network == HigherOrderNetwork::Magnifier && j == 1;
        const size_t from = n.network == HigherOrderNetwork::Magnifier && j == 2 ? 1 : j - 1;
        // Indices run from 0, so with j = 2 coil L3 lies across v[1] - v[2], while the magnifier's
        // L2 (j = 1) sees v[1] alone. The coil goes in before its capacitor, which leaves the last
        // node's capacitor at the end of the list; networkStress relies on that for the load.
        elements.push_back(coil(j, toGround ? v[j] : v[from] - v[j]));
        elements.push_back(capacitor(j));
    }
    return elements;
}

StressResult networkStress(const DesignedNetwork &network, const NetworkLossInputs &inputs,
                           const StressSettings &settings)
{
    // A network without a higher-order design is a fourth-order one and takes the lossy or
    // closed-form path of lossyDesignStress. The design kind is dereferenced unchecked, so
    // fourthOrderDesign must yield a value for it.
    if (!network.higherOrder)
        return lossyDesignStress(*fourthOrderDesign(network.kind()), network.state,
                                 fourthOrderLossInputs(inputs), settings);
    const HigherOrderLossyNetwork lossy = higherOrderLossyNetwork(*network.higherOrder, inputs);
    const HigherOrderLossyResponse response(lossy);
    const std::vector<ElementWaveform> elements = higherOrderElementWaveforms(response);
    StressResult result
        = elementStress(elements, lossy.transferTime, response.initialEnergy(), settings);
    // Unlike the fourth-order path, a lossless higher-order network is also analysed through its
    // modes; only the coil and load energies below are left out.
    if (!inputs.any())
        return result;
    const Element coils[] = { Element::L1, Element::L2, Element::L3, Element::L4 };
    for (ElementStress &s : result.elements) {
        // The position in this table doubles as the index into lossy.R: L3 is found at 2 and takes
        // R[2]. Capacitors are not in the table and keep no resistance.
        const auto coil = std::find(std::begin(coils), std::end(coils), s.element);
        if (coil == std::end(coils))
            continue;
        s.resistance = double(lossy.R[size_t(coil - std::begin(coils))]);
        s.dissipated = *s.resistance * s.currentSquared;
    }
    // The last element is the last node's capacitor, whose voltage is also the load's.
    if (lossy.rload > 0)
        result.loadDissipated
            = double(elements.back().voltage.integralOfSquare(0, result.duration) / lossy.rload);
    return result;
}

BankPlan planNetworkBanks(const DesignedNetwork &network, const StressResult &stress,
                          const CapacitorRating &rating, const BankRequirements &requirements,
                          const NetworkLossInputs &inputs)
{
    if (!network.higherOrder)
        return planBanks(*fourthOrderDesign(network.kind()), network.state, stress, rating,
                         requirements, fourthOrderLossInputs(inputs));
    const HigherOrderDesign &d = *network.higherOrder;
    // The minimum is dereferenced at once, so the design must have at least one multiplier. For
    // multipliers 1, 2, 3 the rate handed to planBanks is |w0|.
    const int32_t lowest
        = *std::min_element(d.inputs.multipliers.begin(), d.inputs.multipliers.end());
    RealNetwork designed = networkFromDesign(d);
    // realLosses takes the network built just above, so the losses can be attached only after
    // networkFromDesign.
    designed.losses = realLosses(designed, inputs);
    return planBanks(designed, std::abs(Extended(lowest).value() * d.w0.value()), stress, rating,
                     requirements);
}
