// SPDX-License-Identifier: GPL-3.0-or-later
// --breakout and --threshold of the bang's subcommands: the output's breakout voltage, given in
// volts or as the top load whose surface field reaches the threshold.
#pragma once

#include "breakout.h"

#include <optional>
#include <string>

namespace CLI {
class App;
}

struct BreakoutOptions
{
    std::optional<std::string> breakout, threshold;

    // The options in the group "Breakout" of `command`'s help.
    void addTo(CLI::App &command);
    // Empty without --breakout. A number text is volts; anything else a top-load description,
    // sphere:diameter=D or toroid:outer=D,tube=d with an optional height=H of its centre over
    // the ground (left out: isolated), whose largest surface field reaches --threshold.
    // Throws DesignInputError for a number text, CoilDescriptionError or CoilError for a top
    // load, CoilError for a threshold that is no positive field.
    std::optional<BreakoutVoltage> voltage() const;
};

// The help of --threshold of the coil subcommands.
extern const char *const breakoutThresholdHelp;
