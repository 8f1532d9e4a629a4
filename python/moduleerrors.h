// SPDX-License-Identifier: GPL-3.0-or-later
// The module's exceptions: tav4.Refused for a refused multiplier pair or measurement,
// tav4.Fault for a floating-point fault or a file error, each with the program's message and
// the command line's document of the run in its `result`.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

enum class ModuleError { Refused, Fault };

// Adds tav4.Refused and tav4.Fault to the module.
void addModuleErrors(pybind11::module_ &module);

// Raises the error with `message`; `result` (or None) becomes its attribute `result`.
[[noreturn]] void raiseModuleError(ModuleError error, const std::string &message,
                                   const pybind11::object &result);
