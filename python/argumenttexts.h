// SPDX-License-Identifier: GPL-3.0-or-later
// Python values as the texts that the command line reads: numbers given as float or int, or as
// texts, which the program then reads as it reads its options.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <vector>

// The text of a number or a text argument: a str as it is, an int in decimal, a float as its
// shortest text that reads back as the same double (Python's repr: 0.0282, 2.82e-05), a path
// (os.PathLike) as its text. None gives nothing. `name` names the argument in the TypeError of any
// other type.
std::optional<std::string> argumentText(const char *name, const pybind11::handle &value);

// The command line of a subcommand: `subcommand`, the positionals, then each keyword as its
// option (max_l=3 is --max-l 3, with_ is --with; True a flag given, False or None none; a
// list or tuple repeats the option, a dict gives NAME=VALUE items) and --json; a design
// writes no value file unless value_file (or a batch's value_files) is given. A bool for an
// option that takes a value, or an empty dict or list for one that takes one value, raises
// TypeError; a text with a NUL or a lone surrogate, ValueError.
std::vector<std::string> subcommandArguments(const std::string &subcommand,
                                             const pybind11::tuple &positionals,
                                             const pybind11::kwargs &options);
