// SPDX-License-Identifier: GPL-3.0-or-later
#include "networklosses.h"

#include <cmath>

// Joins the two families of lossy networks behind one type. networkLosses checks the inputs and
// builds exactly one of fourthOrder and higherOrder; the accessors, the analysis and the inverse
// questions then test fourthOrder and otherwise dereference higherOrder. A NetworkLosses with
// neither set must therefore not reach them.
std::vector<CoilLoss> NetworkLosses::coils() const
{
    std::vector<CoilLoss> coils;
    if (fourthOrder) {
        const LossyNetwork &n = *fourthOrder;
        coils.push_back({ n.R1, qOfResistance(n.L1, n.C1, n.R1) });
        // The second coil's capacitance is asked of the whole network, where the first coil simply
        // takes C1.
        coils.push_back({ n.R2, qOfResistance(n.L2, q2Capacitance(n), n.R2) });
        return coils;
    }
    const HigherOrderLossyNetwork &n = *higherOrder;
    // Each node has one coil, and coil j is paired with the capacitance of the same index: 3 nodes
    // give the entries for L1, L2 and L3.
    for (size_t j = 0; j < n.nodes(); ++j)
        coils.push_back({ n.R[j], qOfResistance(n.L[j], n.C[j], n.R[j]) });
    return coils;
}

long double NetworkLosses::rload() const
{
    return fourthOrder ? fourthOrder->rload : higherOrder->rload;
}

long double NetworkLosses::streamer() const
{
    return fourthOrder ? fourthOrder->streamer : higherOrder->streamer;
}

long double NetworkLosses::transferTime() const
{
    return fourthOrder ? fourthOrder->transferTime : higherOrder->transferTime;
}

NetworkLosses networkLosses(const DesignedNetwork &network, const NetworkLossInputs &inputs)
{
    NetworkLosses losses;
    losses.kind = network.kind();
    losses.energyInL1 = network.energyInL1();
    // Runs before either network is built, with the coil count of this kind, so both families
    // refuse a loss for a coil they lack in the same way.
    checkNetworkLossInputs(inputs, coilCount(network.kind()));
    if (network.higherOrder)
        losses.higherOrder = higherOrderLossyNetwork(*network.higherOrder, inputs);
    else
        losses.fourthOrder = lossyNetwork(*fourthOrderDesign(network.kind()), network.state,
                                          fourthOrderLossInputs(inputs));
    return losses;
}

LossAnalysis analyzeNetworkLosses(const NetworkLosses &losses, size_t halfcycles)
{
    if (losses.fourthOrder)
        return analyzeLosses(*losses.fourthOrder, halfcycles);
    return analyzeHigherOrderLosses(*losses.higherOrder, halfcycles);
}

InverseAnswers networkInverseAnswers(const NetworkLosses &losses, long double target,
                                     size_t halfcycles)
{
    if (losses.fourthOrder)
        return inverseAnswers(*losses.fourthOrder, target, halfcycles);
    return higherOrderInverseAnswers(*losses.higherOrder, target, halfcycles);
}

std::string outputCapacitanceText(const NetworkLosses &losses)
{
    if (losses.fourthOrder)
        return outputCapacitanceName(losses.fourthOrder->kind);
    // The output is the last node, so 3 nodes give "C3".
    return "C" + std::to_string(losses.higherOrder->nodes());
}
