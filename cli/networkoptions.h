// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs of a design of any network on the command line: the options of its inputs, its
// losses and its design file, turned into the one description of a design.
#pragma once

#include "designdescription.h"
#include "designfile.h"
#include "designoptions.h"
#include "lossoptions.h"

#include <array>
#include <optional>
#include <string>

namespace CLI {
class App;
class Option;
} // namespace CLI

// The texts the options give a higher-order network's inputs; empty: not given.
struct HigherOrderOptionTexts
{
    std::array<std::optional<std::string>, 4> multipliers; // --k --l --m --n
    std::optional<std::string> C1, outputCoil, topLoad, v1, i1;
};

struct NetworkOptions
{
    // A higher-order network's subcommand; none: the command of the 4th-order designs, whose
    // design is DESIGN or the design file's.
    std::optional<HigherOrderNetwork> network;
    std::string design; // DESIGN
    DesignOptions inputs; // the 4th-order inputs; --mode, --currents, --as-typed of every network
    HigherOrderOptionTexts higherOrder;
    std::string designFile; // --file
    LossOptions losses;

    // The network's inputs in the group "Design inputs" (DESIGN first for the 4th-order
    // command), with --mode, --currents and --as-typed; `losses` adds the loss options.
    void addTo(CLI::App &command, bool withLosses = true);
    // --file FILE in the group "Design files", refusing an empty name.
    CLI::Option *addFileOption(CLI::App &command, const std::string &help);

    // The network the command designs, when the options name it (a higher-order subcommand,
    // DESIGN); none when only the design file can say.
    std::optional<NetworkKind> namedNetwork() const;
    // Neither DESIGN nor a design file for the 4th-order command: CLI11's "DESIGN is required".
    void requireDesign() const;

    // The design the options give over the design file's (or the defaults), with the format
    // of the file it came from (designFileFormat without one): throws DesignInputError for a
    // text that fails the strict check, DesignFileError for a file that is refused or holds
    // another network (naming `command` to run for it, "tav4 losses").
    DesignFile description(const std::string &command) const;
};

// The losses of a description, strictly read and checked for its network (throws
// DesignInputError, LossInputError).
NetworkLossInputs lossInputsOf(const DesignDescription &description);

// The rule of the higher-order networks' multipliers, for a subcommand's footer.
extern const char *const higherOrderRuleHelp;
