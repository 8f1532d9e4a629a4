// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON of the element stress and of the capacitor banks, for tav4 stress and tav4 drive.
#pragma once

#include "bankplan.h"
#include "elementstress.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

// One object per element by its name: peaks, slopes, charge, energy, the integral of i^2,
// the rms current at a rate, and the resistance and what it dissipates (per bang and, at
// `bps`, per second).
nlohmann::ordered_json elementsJson(const std::vector<ElementStress> &elements,
                                    std::optional<double> bps);

// One bank: its size, capacitance, stress per capacitor and deciding limits.
nlohmann::ordered_json bankJson(const CapacitorBank &bank);

// The banks of a plan: C1's bank at the top, every bank by name and the efficiencies.
nlohmann::ordered_json planJson(const BankPlan &plan);
