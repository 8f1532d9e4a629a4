// SPDX-License-Identifier: GPL-3.0-or-later
// What the reports of every analysis say first about the network they ran on.
#include "networkreport.h"

#include "jsondocument.h"
#include "transferrule.h"

// Builds the opening words of a report heading and the first members of its JSON document. The
// overloads taking a DesignedNetwork unpack it and delegate to those taking its kind and
// multipliers, so both routes agree. An empty answer from higherOrderNetwork(kind) selects the
// 4th-order branch.
std::string networkPhrase(NetworkKind kind, const std::vector<int32_t> &multipliers)
{
    if (const std::optional<HigherOrderNetwork> network = higherOrderNetwork(kind))
        return inSentence(higherOrderFacts(*network)) + ", mode " + multiplierText(multipliers);
    return std::string("the ") + networkTitle(*fourthOrderDesign(kind)) + " design";
}

std::string networkPhrase(const DesignedNetwork &network)
{
    return networkPhrase(network.kind(), networkMultipliers(network));
}

nlohmann::ordered_json analysisDocument(NetworkKind kind, const std::vector<int32_t> &multipliers,
                                        bool energyInL1)
{
    nlohmann::ordered_json document = jsonDocument();
    document["design"] = networkName(kind);
    // ordered_json keeps insertion order, so the order of these statements is the order in the
    // document. A 4th-order design gets no multipliers member, not an empty array.
    if (higherOrderNetwork(kind))
        document["multipliers"] = multipliers;
    document["mode"] = energyInL1 ? "l1" : "c1";
    return document;
}

nlohmann::ordered_json analysisDocument(const DesignedNetwork &network)
{
    return analysisDocument(network.kind(), networkMultipliers(network), network.energyInL1());
}

std::vector<int32_t> networkMultipliers(const DesignedNetwork &network)
{
    return network.higherOrder ? network.higherOrder->inputs.multipliers : std::vector<int32_t> {};
}
