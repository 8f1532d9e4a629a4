// SPDX-License-Identifier: GPL-3.0-or-later
// The loss options of every network: --R1 or --Q1 .. --Rn or --Qn, --rload, --streamer.
#pragma once

#include "designdescription.h"
#include "lossynetwork.h"

#include <array>
#include <optional>
#include <string>

namespace CLI {
class App;
}

struct LossOptions
{
    std::array<std::optional<std::string>, largestCoilCount> R, Q;
    std::optional<std::string> rload, streamer;

    // The options of the network's coils in the group "Losses" of `command`'s help; Rj
    // excludes Qj.
    void addTo(CLI::App &command, NetworkKind network);
    bool given() const;

    // The texts a design file stores, and these options over the texts of a file (each
    // option given replaces the file's; R1 replaces the file's Q1 and so on).
    LossTexts texts() const;
    LossTexts over(const LossTexts &file) const;
};

// The strictly read and checked losses of a network of `coils` coils: throws DesignInputError
// for a text that is no number, LossInputError for a value no network can have; both name
// the option.
NetworkLossInputs readLossTexts(const LossTexts &texts, size_t coils);

// The help lines on the losses of the 4th-order designs and of the higher-order networks, for
// a subcommand's footer.
extern const char *const lossOptionsHelp;
extern const char *const higherOrderLossOptionsHelp;
const char *lossHelp(NetworkKind network);
