// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's JSON documents as Python objects, so that the module's fields are the
// command line's: objects as dicts in their order, arrays as lists, numbers as int or float.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <pybind11/pybind11.h>

pybind11::object pythonObject(const nlohmann::ordered_json &value);
