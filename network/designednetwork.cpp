// SPDX-License-Identifier: GPL-3.0-or-later
#include "designednetwork.h"

#include "analysedmodes.h"
#include "collectedrun.h"
#include "valuefile.h"

// Runs one design to completion and answers for its result whichever family the network is of.
// designNetwork fills either higherOrder or the state and report, and the accessors choose by
// whether higherOrder is set, so they mean something only after it has run.
long double DesignedNetwork::transferTime() const
{
    if (higherOrder)
        return higherOrder->transferTime.value();
    return energyTransferTime(state).value();
}

long double DesignedNetwork::initial() const
{
    if (higherOrder)
        return (energyInL1() ? higherOrder->inputs.i1 : higherOrder->inputs.v1).value();
    return (energyInL1() ? state.i1Initial : state.v1Initial).value();
}

DesignedNetwork designNetwork(const DesignDescription &description)
{
    DesignedNetwork network;
    network.description = description;
    if (const std::optional<HigherOrderNetwork> higher = higherOrderNetwork(description.network)) {
        network.higherOrder
            = designHigherOrder(higherOrderInputs(*higher, description.higherOrder));
        return network;
    }
    // An empty answer from higherOrderNetwork is what allows fourthOrderDesign to be dereferenced
    // here. The run writes its results into network.state.
    CollectedRun run = runCollected(*fourthOrderDesign(description.network), network.state,
                                    description.texts, ValueFileDestination { false, {} });
    if (!run.fault.empty())
        throw Fault(run.fault);
    // A run that stopped has its refusal as the last line, which becomes the exception's text.
    if (!run.completed)
        throw DesignRefusal(run.lines.back());
    network.report = std::move(run.lines);
    return network;
}

DesignedNetwork designNetworkForAnalysis(const DesignDescription &description)
{
    DesignedNetwork network = designNetwork(description);
    // Checked after the design because the refusal is judged from the finished state.
    if (!network.higherOrder)
        if (std::optional<std::string> refusal = analysedModeRefusal(network.state))
            throw DesignRefusal(*refusal);
    return network;
}
