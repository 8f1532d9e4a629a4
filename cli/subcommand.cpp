// SPDX-License-Identifier: GPL-3.0-or-later
#include "subcommand.h"

#include <CLI/CLI.hpp>

CLI::App *addSubcommand(CLI::App &parent, CommandContext &context, std::string name,
                        std::string description, CommandBuilder build)
{
    CLI::App *command = parent.add_subcommand(std::move(name), std::move(description));
    if (context.tree == CommandTree::Whole) {
        build(*command, context);
        return command;
    }
    // The parse calls this before it reads the subcommand's first argument; the flag keeps a
    // second parse of the same tree from adding the options twice.
    command->preparse_callback(
        [command, &context, build = std::move(build), built = false](std::size_t) mutable {
            if (built)
                return;
            built = true;
            build(*command, context);
        });
    return command;
}
