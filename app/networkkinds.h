// SPDX-License-Identifier: GPL-3.0-or-later
// Every network tav4 designs by kind: the four 4th-order designs and the higher-order
// networks, their names and their coils.
#pragma once

#include "designkinds.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The magnifier: C1 with L1 at node 1, L1 coupled by k12 to L2 from node 2 to ground, C2 at
// node 2, the extra coil L3 from node 2 to node 3, the top load C3 at node 3. The ladders:
// C1 with L1 at node 1, then for each further node j a series coil Lj from node j-1 and a
// capacitor Cj to ground; the last capacitor is the output.
enum class HigherOrderNetwork { Magnifier, Ladder6, Ladder8 };

struct HigherOrderNetworkFacts
{
    HigherOrderNetwork network;
    const char *name; // the command-line name and the name in a design file
    const char *title; // the report's heading
    int nodes; // capacitors to ground, natural frequencies, coils
};

inline constexpr std::array<HigherOrderNetworkFacts, 3> higherOrderNetworks { {
    { HigherOrderNetwork::Magnifier, "magnifier", "Three-coil magnifier", 3 },
    { HigherOrderNetwork::Ladder6, "ladder6", "6th-order low-pass ladder network", 3 },
    { HigherOrderNetwork::Ladder8, "ladder8", "8th-order low-pass ladder network", 4 },
} };

constexpr const HigherOrderNetworkFacts &higherOrderFacts(HigherOrderNetwork network)
{
    return higherOrderNetworks[static_cast<size_t>(network)];
}

// "the three-coil magnifier", "the 6th-order low-pass ladder network": the title in a sentence.
inline std::string inSentence(const HigherOrderNetworkFacts &facts)
{
    std::string title = facts.title;
    if (!title.empty() && title[0] >= 'A' && title[0] <= 'Z')
        title[0] = char(title[0] - 'A' + 'a');
    return "the " + title;
}

// The network of a command-line or design-file name; null for any other text.
constexpr const HigherOrderNetworkFacts *higherOrderNetworkNamed(std::string_view name)
{
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks) {
        if (name == facts.name)
            return &facts;
    }
    return nullptr;
}

// The number of the output coil: 3, or 4 for the 8th-order ladder.
constexpr int outputCoilNumber(HigherOrderNetwork network)
{
    return higherOrderFacts(network).nodes;
}

// Every network, the four designs first in the order of their buttons.
enum class NetworkKind {
    LowPass,
    Asymmetrical,
    Symmetrical,
    Transformer,
    Magnifier,
    Ladder6,
    Ladder8
};

inline constexpr std::array<NetworkKind, 7> networkKinds {
    NetworkKind::LowPass,     NetworkKind::Asymmetrical, NetworkKind::Symmetrical,
    NetworkKind::Transformer, NetworkKind::Magnifier,    NetworkKind::Ladder6,
    NetworkKind::Ladder8,
};

constexpr NetworkKind networkKind(DesignKind kind)
{
    return static_cast<NetworkKind>(static_cast<int>(kind));
}

constexpr NetworkKind networkKind(HigherOrderNetwork network)
{
    return static_cast<NetworkKind>(static_cast<int>(network) + 4);
}

// The 4th-order design of the kind, or none for a higher-order network.
constexpr std::optional<DesignKind> fourthOrderDesign(NetworkKind kind)
{
    if (static_cast<int>(kind) < 4)
        return static_cast<DesignKind>(static_cast<int>(kind));
    return std::nullopt;
}

// The higher-order network of the kind, or none for a 4th-order design.
constexpr std::optional<HigherOrderNetwork> higherOrderNetwork(NetworkKind kind)
{
    if (static_cast<int>(kind) >= 4)
        return static_cast<HigherOrderNetwork>(static_cast<int>(kind) - 4);
    return std::nullopt;
}

// "lowpass", ..., "ladder8": the command-line name and the name in a design file.
constexpr const char *networkName(NetworkKind kind)
{
    if (const std::optional<DesignKind> design = fourthOrderDesign(kind))
        return designNames(*design).name;
    return higherOrderFacts(*higherOrderNetwork(kind)).name;
}

// The network of a name; none for any other text.
constexpr std::optional<NetworkKind> networkNamed(std::string_view name)
{
    for (const NetworkKind kind : networkKinds) {
        if (name == networkName(kind))
            return kind;
    }
    return std::nullopt;
}

// The coils of the network, L1 .. Ln: two in the 4th-order designs.
constexpr size_t coilCount(NetworkKind kind)
{
    if (const std::optional<HigherOrderNetwork> network = higherOrderNetwork(kind))
        return size_t(higherOrderFacts(*network).nodes);
    return 2;
}

// The most coils of any network (the 8th-order ladder).
inline constexpr size_t largestCoilCount = 4;

// The output coil: L2 of the 4th-order designs, L3 or L4 of the higher-order networks.
constexpr int outputCoilNumber(NetworkKind kind)
{
    return int(coilCount(kind));
}

// "low-pass", "capacitive transformer, asymmetrical", ...: a 4th-order design in a heading.
constexpr const char *networkTitle(DesignKind kind)
{
    switch (kind) {
    case DesignKind::LowPass:
        return "low-pass";
    case DesignKind::Asymmetrical:
        return "capacitive transformer, asymmetrical";
    case DesignKind::Symmetrical:
        return "capacitive transformer, symmetrical";
    case DesignKind::Transformer:
        return "transformer-coupled";
    }
    return "";
}
