// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandlinedesign.h"

#include "higherorder.h"
#include "subcommandcall.h"

namespace py = pybind11;

bool needsCommandLine(const std::string &design, const py::kwargs &options)
{
    return !options.empty() || higherOrderNetworkNamed(design);
}

py::object designThroughCommandLine(const DesignKeywords &keywords, const py::kwargs &options)
{
    py::kwargs given;
    // Only what was given: a higher-order network takes no L2, a, C2 or currents, and its
    // design file keeps its own mode unless one is asked for.
    if (keywords.mode)
        given["mode"] = *keywords.mode;
    const std::pair<const char *, const py::object *> numbers[]
        = { { "k", &keywords.numbers.k },   { "l", &keywords.numbers.l },
            { "L2", &keywords.numbers.L2 }, { "C1", &keywords.numbers.C1 },
            { "a", &keywords.numbers.a },   { "C2", &keywords.numbers.C2 },
            { "v1", &keywords.numbers.v1 }, { "i1", &keywords.numbers.i1 } };
    for (const auto &[name, value] : numbers) {
        if (!value->is_none())
            given[name] = *value;
    }
    if (keywords.currents)
        given["currents"] = *keywords.currents;
    if (keywords.asTyped)
        given["as_typed"] = true;
    if (!keywords.valueFile.is_none())
        given["value_file"] = keywords.valueFile;
    for (const auto &[name, value] : options)
        given[name] = value;
    return subcommandFunction("design", py::make_tuple(keywords.design), given);
}
