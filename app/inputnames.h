// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the transfer modes and current units on the command line and in design files.
#pragma once

#include "designstate.h"
#include "readinputs.h"

#include <optional>
#include <string_view>

const char *transferModeName(TransferMode mode); // "c1", "l1"
const char *currentUnitName(CurrentUnit unit); // "A", "mA", "uA"
std::optional<TransferMode> transferModeNamed(std::string_view name);
// "uA" or "µA" (UTF-8) for microamperes.
std::optional<CurrentUnit> currentUnitNamed(std::string_view name);
