// SPDX-License-Identifier: GPL-3.0-or-later
// tav4.design and tav4.waveforms: one design run as `tav4 design --json` gives it, and its
// waveform table as the CSV export has it.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

// The keyword arguments of tav4.design that are input numbers, in the order of the
// command line's design inputs.
struct DesignNumbers
{
    pybind11::object k, l, L2, C1, a, C2, v1, i1;
};

// The document of the run; a refused pair raises tav4.Refused, a fault or a file error
// tav4.Fault, a text that fails the check (or an unknown design, mode or unit) ValueError.
// The value file is written only to `valueFile` (a path) when it is not None.
pybind11::object designFunction(const std::string &design, const std::string &mode,
                                const DesignNumbers &numbers, const std::string &currents,
                                bool asTyped, const pybind11::object &valueFile);

// The samples t, v1, i1, v2, i2 of a completed design's document (of tav4.design or of
// `tav4 design --json`) at intervals + 1 times: an array of shape (intervals + 1, 5).
pybind11::object waveformsFunction(const pybind11::dict &result, int intervals);
