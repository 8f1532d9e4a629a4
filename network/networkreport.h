// SPDX-License-Identifier: GPL-3.0-or-later
// What the reports of every analysis say first about the network they ran on: its phrase in a
// heading and the first members of its JSON document.
#pragma once

#include "designednetwork.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

// "the low-pass design", "the three-coil magnifier, mode 1:2:3": the network in a heading,
// with the multipliers of a higher-order network (none for a 4th-order design).
std::string networkPhrase(NetworkKind kind, const std::vector<int32_t> &multipliers);
std::string networkPhrase(const DesignedNetwork &network);

// format, design, multipliers (of a higher-order network) and mode ("c1", "l1"): the start of
// the document of every analysis of one design.
nlohmann::ordered_json analysisDocument(NetworkKind kind, const std::vector<int32_t> &multipliers,
                                        bool energyInL1);
nlohmann::ordered_json analysisDocument(const DesignedNetwork &network);

// The multipliers of a designed network: empty for a 4th-order design.
std::vector<int32_t> networkMultipliers(const DesignedNetwork &network);
