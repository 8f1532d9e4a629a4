// SPDX-License-Identifier: GPL-3.0-or-later
// Options whose one value is a list of NAME=VALUE items (a capacitor's data sheet, a coil's
// geometry), given from Python as a dict.
#pragma once

#include <pybind11/pybind11.h>

#include <initializer_list>

// The options with each of `names` that holds a dict turned into one text: {"C": 1e-6,
// "V": 2000} gives "C=1e-06,V=2000"; a "kind" item becomes the text's head, so {"kind":
// "spiral", "inner_diameter": 0.15} gives "spiral:inner-diameter=0.15" (an underscore in a
// name is a hyphen). Numbers become texts as every argument does; a name or value that holds
// ',', ':' or '=' raises ValueError. Texts given in place of a dict pass unchanged.
pybind11::kwargs withItemTexts(const pybind11::kwargs &options,
                               std::initializer_list<const char *> names);
