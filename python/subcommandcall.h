// SPDX-License-Identifier: GPL-3.0-or-later
// A subcommand of the command line run in the process with --json: its document as Python
// objects, its failures as the module's exceptions.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

// Runs `tav4 SUBCOMMAND POSITIONALS... OPTIONS... --json` (see subcommandArguments) and
// returns its document. Exit status 2 raises ValueError, 3 tav4.Refused and 1 tav4.Fault,
// each with the program's message (without the leading "tav4 SUBCOMMAND: ").
pybind11::object subcommandFunction(const std::string &subcommand,
                                    const pybind11::tuple &positionals,
                                    const pybind11::kwargs &options);
