// SPDX-License-Identifier: GPL-3.0-or-later
// tav4.design for what its quick path does not run: the higher-order networks (magnifier,
// ladder6, ladder8) and any design with further options of `tav4 design` (file, csv, ...).
#pragma once

#include "designcall.h"

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

// The keywords of tav4.design as they were given (None for one left out).
struct DesignKeywords
{
    std::string design;
    std::optional<std::string> mode;
    DesignNumbers numbers;
    std::optional<std::string> currents;
    bool asTyped = false;
    pybind11::object valueFile;
};

// True when `design` names a higher-order network or further options are given: then
// tav4.design runs the command line's `tav4 design` with them (designThroughCommandLine).
bool needsCommandLine(const std::string &design, const pybind11::kwargs &options);

// The document of `tav4 design DESIGN ... --json` for the keywords given and the further
// options, its failures raised as tav4.run raises them.
pybind11::object designThroughCommandLine(const DesignKeywords &keywords,
                                          const pybind11::kwargs &options);
