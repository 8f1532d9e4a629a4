// SPDX-License-Identifier: GPL-3.0-or-later
// Subcommands built when the parse reaches them: a process makes the options of the command it
// runs, not those of every command.
#pragma once

#include "commandcontext.h"

#include <functional>
#include <string>

// Adds a subcommand's options, footer, callback and subcommands to `command`.
using CommandBuilder = std::function<void(CLI::App &command, CommandContext &context)>;

// Adds the subcommand `name` to `parent` with its description, which is all that the parent's
// help lists of it. `build` makes the rest once the parse reaches the subcommand (its help
// included), or at once when the context builds the whole tree; either way the subcommand
// takes its settings from `parent` as it is now.
CLI::App *addSubcommand(CLI::App &parent, CommandContext &context, std::string name,
                        std::string description, CommandBuilder build);

// Makes `command` at once if the parse has not reached it: for a question about a command's
// options without a parse (commandLineOptionArity). Nothing for a command already made.
void buildSubcommand(const CLI::App &command, CommandContext &context);
