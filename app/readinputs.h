// SPDX-License-Identifier: GPL-3.0-or-later
// ReadInputs: the first step of every design run, and the multiplier check.
#pragma once

#include "designstate.h"
#include "logsink.h"

#include <string>

// Where the energy starts, in the order of the main window's RGLC items.
enum class TransferMode : int { EnergyInC1 = 0, EnergyInL1 = 1 };

// The texts of the nine inputs as the main window holds them, in Latin-1; the defaults are
// the texts the window starts with.
struct InputTexts
{
    std::string k = "1"; // CBK
    std::string l = "2"; // CBl
    std::string L2 = "28.2e-3"; // EL2
    std::string C1 = "1e-9"; // EC1
    std::string a = "0.5"; // Ea
    TransferMode transferMode = TransferMode::EnergyInC1; // RGLC: "C1 to C2", "L1 to C2"
    std::string C2 = "15e-12"; // EC2
    std::string v1 = "5000"; // Ev1
    std::string i1 = "10"; // Ei1

    friend bool operator==(const InputTexts &, const InputTexts &) = default;
};

inline const char *const refusalEnergyInC1 = "The difference between the multipliers must be odd";
inline const char *const refusalEnergyInL1
    = "The multipliers must be odd, with double odd difference";

// Converts and stores the nine inputs in order, each right after its conversion, then checks
// k and l against the transfer mode. Returns true when refused (one line logged).
bool ReadInputs(DesignState &state, const InputTexts &texts, const LogSink &addLine);

// True when the pair fits the mode: one multiplier even and one odd for energy in C1; both
// odd with (l - k)/2 odd for energy in L1. Differences wrap at 32 bits.
bool multipliersFit(int32_t k, int32_t l, bool energyInL1);
