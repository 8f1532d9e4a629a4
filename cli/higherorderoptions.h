// SPDX-License-Identifier: GPL-3.0-or-later
// The options of the higher-order subcommands: the design inputs, the loss options, and their
// strict reading.
#pragma once

#include "designexports.h"
#include "higherorder.h"
#include "higherorderlosses.h"
#include "higherordermodes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
}

// --R1 .. --R4 or --Q1 .. --Q4 (one per coil of the network), --rload, --streamer.
struct HigherOrderLossOptions
{
    std::array<std::optional<std::string>, largestHigherOrderCoils> R, Q;
    std::optional<std::string> rload, streamer;

    // The options of a network of `coils` coils in the group "Losses"; Rj excludes Qj.
    void addTo(CLI::App &command, size_t coils);
    bool given() const;
    // Strictly read and checked: throws DesignInputError for a text that is no number,
    // LossInputError for a value no network can have; both name the option.
    HigherOrderLossInputs inputs(size_t coils) const;
};

// The help lines on the losses of these networks, for a subcommand's footer.
extern const char *const higherOrderLossOptionsHelp;

// The texts of the options, checked and read when the command runs.
struct HigherOrderOptions
{
    HigherOrderNetwork network = HigherOrderNetwork::Ladder6;
    std::array<std::optional<std::string>, 4> multipliers; // --k --l --m --n
    std::optional<std::string> C1, outputCoil, topLoad, v1, i1, mode;
    std::string designFile; // --file
    std::string saveDesign;
    bool json = false;
    DesignExportOptions exports;
    HigherOrderLossOptions losses;
    int32_t maxM = higherOrderModesDefaultLimit;
    bool csv = false; // modes: the table as CSV
};

extern const char *const multiplierNames[4];

// The network's name within a sentence: "the three-coil magnifier".
std::string inSentence(const HigherOrderNetworkFacts &facts);
std::string outputCoilName(HigherOrderNetwork network);

// The inputs the options give over the defaults (or the design file's). Throws
// DesignInputError for a text that fails the strict check, DesignFileError for the file.
HigherOrderInputs readHigherOrderInputs(const HigherOrderOptions &o);

// The multipliers, the given elements, the initial value and the mode.
void addHigherOrderInputOptions(CLI::App &command, HigherOrderOptions &o);
