// SPDX-License-Identifier: GPL-3.0-or-later
// A design and its losses, for every network: its kind, its input texts, the losses and the
// coils as wound. What a design file holds and what every analysis starts from.
#pragma once

#include "designstate.h"
#include "networkkinds.h"
#include "quantitytext.h"
#include "readinputs.h"

#include <array>
#include <map>
#include <optional>
#include <string>

// The loss inputs as number texts (UTF-8, each a strict number text: plain or with one SI
// prefix); an empty one was not given. R[j] and Q[j] belong to the coil L(j+1).
struct LossTexts
{
    std::array<std::optional<std::string>, largestCoilCount> R {}, Q {};
    std::optional<std::string> rload, streamer;

    bool any() const;
    friend bool operator==(const LossTexts &, const LossTexts &) = default;
};

// The inputs of a higher-order network as texts, read as the main window reads typed text
// (Latin-1): the multipliers, C1, the output coil (L3, or L4 of the 8th-order ladder), the
// magnifier's top load C3 and the start of the mode. Each network reads the texts it has.
struct HigherOrderTexts
{
    std::string k = "1", l = "2", m = "3", n = "4";
    std::string C1 = InputTexts {}.C1;
    std::string outputCoil = InputTexts {}.L2;
    std::string topLoad = InputTexts {}.C2;
    std::string v1 = InputTexts {}.v1;
    std::string i1 = InputTexts {}.i1;
    TransferMode mode = TransferMode::EnergyInC1;

    friend bool operator==(const HigherOrderTexts &, const HigherOrderTexts &) = default;
};

// The multipliers' texts in order: k, l, m, n.
inline constexpr std::array<std::string HigherOrderTexts::*, 4> multiplierTexts {
    &HigherOrderTexts::k, &HigherOrderTexts::l, &HigherOrderTexts::m, &HigherOrderTexts::n
};
inline constexpr std::array<const char *, 4> multiplierNames { "k", "l", "m", "n" };

// The defaults of the mode: the smallest multipliers (1:2:3:4 from C1, 1:3:5:7 from L1) and
// the main window's values.
HigherOrderTexts defaultHigherOrderTexts(TransferMode mode = TransferMode::EnergyInC1);

// One input of a higher-order network: its name ("C1", "L3", "k"), an option --NAME and a
// key of a design file, and its text.
struct HigherOrderTextField
{
    std::string name;
    std::string HigherOrderTexts::*text;
    bool whole; // a multiplier
    Quantity quantity; // of the others
};

// The inputs the network has, in the order of a design file: C1, the output coil, the
// magnifier's C3, the multipliers, v1 and i1.
std::vector<HigherOrderTextField> higherOrderTextFields(HigherOrderNetwork network);

// The inputs of the coils dialog by their keys in a design file, texts as typed (UTF-8).
using CoilTexts = std::map<std::string, std::string>;

// The keys of the coils: the secondary, the top load and the primary.
extern const std::array<const char *, 16> coilTextKeys;

struct DesignDescription
{
    NetworkKind network = NetworkKind::LowPass;
    InputTexts texts; // a 4th-order design's inputs and mode, as the main window holds them
    HigherOrderTexts higherOrder; // a higher-order network's
    CurrentUnit currentUnit = defaultCurrentUnit;
    LossTexts losses {};
    CoilTexts coils {}; // empty: none

    // The mode of the network's own texts.
    TransferMode mode() const;
    // The same network with the same texts of its own inputs (the texts of another network's
    // inputs are not compared), unit, losses and coils.
    friend bool operator==(const DesignDescription &a, const DesignDescription &b);
};
