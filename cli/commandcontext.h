// SPDX-License-Identifier: GPL-3.0-or-later
// What every subcommand of the command line shares while it is set up and run.
#pragma once

#include "commandline.h"

#include <functional>
#include <map>

namespace CLI {
class App;
}

struct CommandContext
{
    CommandLineStreams streams;
    const CommandLineHooks &hooks;
    // The run of the subcommand that the arguments chose, set by its parse callback; returns
    // the exit status.
    std::function<int()> run;
    // Whether a subcommand's options are made when the parse reaches it or at once.
    CommandTree tree = CommandTree::Named;
    // The subcommands not made yet, each with what makes it (addSubcommand, subcommand.h).
    std::map<const CLI::App *, std::function<void()>> unbuilt {};
};

// The program's parser: its flags, help, footer and subcommands, each subcommand's options made
// as context.tree says.
void buildProgram(CLI::App &program, CommandContext &context);

// Each subcommand adds itself to the program's parser (addSubcommand, subcommand.h): its
// options and, in its parse callback, its run in context.run. One function per subcommand
// file.
void addDesignCommand(CLI::App &program, CommandContext &context);
void addModesCommand(CLI::App &program, CommandContext &context);
void addCouplingCommand(CLI::App &program, CommandContext &context);
void addPartsCommand(CLI::App &program, CommandContext &context);
void addLossesCommand(CLI::App &program, CommandContext &context);
void addCoilCommand(CLI::App &program, CommandContext &context);
void addStressCommand(CLI::App &program, CommandContext &context);
void addDriveCommand(CLI::App &program, CommandContext &context);
