// SPDX-License-Identifier: GPL-3.0-or-later
#include "networkbreakout.h"

#include "higherorderlosses.h"
#include "lossyresponse.h"

// Finds when the output breaks out, how much energy a bang starts with and how much of it is
// delivered, handing each question to the code of the network's family. Exactly one of the two
// networks in the losses must be set: higherOrder is dereferenced whenever fourthOrder is empty.
Breakout networkBreakout(const NetworkLosses &losses, long double initial, long double voltage)
{
    if (losses.fourthOrder)
        return breakoutOf(*losses.fourthOrder, initial, voltage);
    checkBreakoutVoltage(voltage);
    // The higher-order network starts from its design's own initial value.
    const HigherOrderLossyNetwork &network = *losses.higherOrder;
    // Nodes count from 1 but the state from 0: with 3 nodes the output is x[2].
    const size_t output = network.nodes() - 1;
    return breakoutOfResponse(HigherOrderLossyResponse(network), network.transferTime, voltage,
                              [output](const HigherOrderLossyState &x) { return x.x[output]; });
}

long double networkBangEnergy(const NetworkLosses &losses, long double initial)
{
    if (losses.fourthOrder)
        return LossyResponse(*losses.fourthOrder, initial).initialEnergy();
    return HigherOrderLossyResponse(*losses.higherOrder).initialEnergy();
}

long double deliveredEnergy(const LossAnalysis &analysis, const std::optional<Breakout> &breakout,
                            long double bangEnergy)
{
    // No breakout asked for and a breakout never reached both fall through to the best peak: a
    // share of 0.8 of 10 J gives 8 J.
    if (breakout && breakout->first)
        return breakout->first->outputEnergy;
    return analysis.best ? analysis.best->share * bangEnergy : 0;
}
