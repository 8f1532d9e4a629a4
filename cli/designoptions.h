// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs of a design on the command line: options for any subcommand, turned into the
// texts that the design procedures read, as the main window hands them over.
#pragma once

#include "designstate.h"
#include "inputfields.h"
#include "inputnames.h"
#include "numbertext.h"
#include "quantitytext.h"
#include "readinputs.h"

#include <array>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace CLI {
class App;
class Option;
} // namespace CLI

// What the options or the columns of a row gave, in UTF-8; empty: not given.
struct DesignInputTexts
{
    std::array<std::optional<std::string>, inputFields.size()> numbers; // field order
    std::optional<std::string> mode; // "c1" or "l1"
    std::optional<std::string> currents; // "A", "mA", "uA" (or "µA")
};

// The inputs of one run: the nine input texts in Latin-1 and the unit of the currents.
struct DesignInputs
{
    InputTexts texts;
    CurrentUnit currents = defaultCurrentUnit;
};

// A text that fails the strict check, or a mode or unit that has no name: names the input.
using DesignInputError = InputTextError;

// The text with each control character (C0, DEL and, in UTF-8, C1) as '?', so that a message
// never drives the terminal.
std::string shown(const std::string &text);

// Writes "<command>: <message>" to err, then the text with a caret under the first unusable
// character (control characters show as '?'); returns the usage exit status.
int reportInputError(const char *command, const DesignInputError &error, std::ostream &err);

// The texts given over `defaults`. Each number text is checked strictly and its plain form
// taken, unless asTyped: then it goes to the design as the window would take it typed in.
// `prefix` goes before the input's name in messages ("--" for options, "" for columns).
// Throws DesignInputError.
DesignInputs designInputs(const DesignInputTexts &given, bool asTyped, const char *prefix,
                          const DesignInputs &defaults = {});

// The options of the design inputs: --k, --l, --L2, --C1, --a, --C2, --v1, --i1, --mode,
// --currents and --as-typed, in the group "Design inputs" of `command`'s help.
struct DesignOptions
{
    DesignInputTexts given;
    bool asTyped = false;

    void addTo(CLI::App &command);
    // The inputs the options give, the main window's defaults for the others.
    DesignInputs inputs() const { return designInputs(given, asTyped, "--"); }
};

// The positional DESIGN of a subcommand: one of the four design names, checked by CLI11.
CLI::Option *addDesignArgument(CLI::App &command, std::string &design);

// The help lines on number texts, for a subcommand's footer; the strict ones for a
// subcommand that takes no --as-typed.
extern const char *const numberTextHelp;
extern const char *const strictNumberTextHelp;
// The help lines on lengths, for the coil subcommands.
extern const char *const coilLengthHelp;
