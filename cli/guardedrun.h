// SPDX-License-Identifier: GPL-3.0-or-later
// The one map from what a subcommand's run throws to its message and its exit status.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

// Runs `run` and returns its status; what it throws becomes "COMMAND: message" on `err`
// and the status: a number text that fails the check (with a caret under it), a usage error,
// a design file that is refused, a refused loss, tolerance, rating or geometry: 2; inputs
// that give no design: 3; a floating-point fault or a file error: 1. `command` is the
// subcommand's path, "tav4 losses".
int guardedRun(const std::string &command, std::ostream &err, const std::function<int()> &run);
