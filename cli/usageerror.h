// SPDX-License-Identifier: GPL-3.0-or-later
// A usage error of a subcommand: an option's value that it cannot take.
#pragma once

#include <stdexcept>

// Its message names the option and what is wrong; the run ends with exit status 2 before
// anything ran or was written.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
