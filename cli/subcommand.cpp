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
    context.unbuilt[command]
        = [command, &context, build = std::move(build)] { build(*command, context); };
    // The parse calls this before it reads the subcommand's first argument.
    command->preparse_callback(
        [command, &context](std::size_t) { buildSubcommand(*command, context); });
    return command;
}

void buildSubcommand(const CLI::App &command, CommandContext &context)
{
    const auto pending = context.unbuilt.find(&command);
    if (pending == context.unbuilt.end())
        return;
    // Taken out first: a second parse of the same tree finds nothing to add.
    const std::function<void()> build = std::move(pending->second);
    context.unbuilt.erase(pending);
    build();
}
