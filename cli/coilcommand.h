// SPDX-License-Identifier: GPL-3.0-or-later
// The subcommands of tav4 coil, each added to the coil command.
#pragma once

#include "commandcontext.h"

#include <functional>

void addCoilSecondaryCommand(CLI::App &coil, CommandContext &context);
void addCoilPrimaryCommand(CLI::App &coil, CommandContext &context);
void addCoilCouplingCommand(CLI::App &coil, CommandContext &context);
void addCoilTopLoadCommand(CLI::App &coil, CommandContext &context);
void addCoilFitCommand(CLI::App &coil, CommandContext &context);

// Runs one coil computation: a refused number, coil description or geometry is its message on
// standard error and status 2, a fault status 1.
int guardedCoilRun(const char *command, CommandContext &context, const std::function<int()> &run);
