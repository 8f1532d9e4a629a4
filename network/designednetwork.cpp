// SPDX-License-Identifier: GPL-3.0-or-later
#include "designednetwork.h"

#include "collectedrun.h"
#include "valuefile.h"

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
    CollectedRun run = runCollected(*fourthOrderDesign(description.network), network.state,
                                    description.texts, ValueFileDestination { false, {} });
    if (!run.fault.empty())
        throw Fault(run.fault);
    if (!run.completed)
        throw DesignRefusal(run.lines.back());
    network.report = std::move(run.lines);
    return network;
}

std::vector<NamedValue> elementValues(const DesignedNetwork &network)
{
    std::vector<NamedValue> values;
    if (network.higherOrder) {
        for (const HigherOrderElement &e : network.higherOrder->elements)
            values.push_back({ e.name, e.value.value() });
        return values;
    }
    // In the network's order, the value file's reversed.
    const std::vector<ValueFileEntry> entries = valueFileEntries(network.state);
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (std::string(entry->name) != "k12")
            values.push_back({ entry->name, entry->value.value() });
    }
    if (network.state.k12.value() != 0)
        values.push_back({ "k12", network.state.k12.value() });
    return values;
}
