// SPDX-License-Identifier: GPL-3.0-or-later
// The loss options of the subcommands: --R1 or --Q1, --R2 or --Q2, --rload, --streamer.
#pragma once

#include "designfile.h"
#include "lossynetwork.h"

#include <optional>
#include <string>

namespace CLI {
class App;
}

struct LossOptions
{
    std::optional<std::string> R1, Q1, R2, Q2, rload, streamer;

    // The options in the group "Losses" of `command`'s help; R1 excludes Q1, R2 excludes Q2.
    void addTo(CLI::App &command);
    bool given() const { return R1 || Q1 || R2 || Q2 || rload || streamer; }
    // The strictly read and checked inputs: throws DesignInputError for a text that is no
    // number, LossInputError for a value no network can have; both name the option.
    LossInputs inputs() const;

    // The texts a design file stores, and these options over the texts of a file (each
    // option given replaces the file's; R1 replaces the file's Q1 and so on).
    LossTexts texts() const { return { R1, Q1, R2, Q2, rload, streamer }; }
    LossOptions over(const LossTexts &file) const;
};

// The help lines on the losses, for a subcommand's footer.
extern const char *const lossOptionsHelp;
