// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's JSON documents as Python objects, so that the module's fields are the
// command line's: objects as dicts in their order, arrays as lists, numbers as int or float.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <pybind11/pybind11.h>

#include <string>
#include <vector>

pybind11::object pythonObject(const nlohmann::ordered_json &value);

// A member's name as a Python text, made once for the names that recur (the GIL guards them).
// The reference is borrowed from the table, which keeps it while the program runs.
PyObject *memberName(const std::string &name);

// The names of every object member of `value`, in the order of a walk through it, for
// documents of one shape that are converted again and again.
std::vector<PyObject *> memberNames(const nlohmann::ordered_json &value);

// pythonObject for a document of the shape that `names` (from memberNames) was taken from,
// without looking the names up.
pybind11::object pythonObject(const nlohmann::ordered_json &value,
                              const std::vector<PyObject *> &names);

// The same for an object, with one more member `extraName` = `extraValue` put before its
// member `before` (at the end when it has none).
pybind11::dict pythonObject(const nlohmann::ordered_json &object,
                            const std::vector<PyObject *> &names, const std::string &before,
                            PyObject *extraName, const pybind11::object &extraValue);
