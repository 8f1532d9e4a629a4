// SPDX-License-Identifier: GPL-3.0-or-later
// The file names of the command line's options: "-" for standard output, never empty.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace CLI {
class Option;
}

// "-": the option's output goes to standard output.
bool isStandardOutput(const std::string &path);

// Refuses an empty FILE (a usage error) instead of taking it for "not given".
CLI::Option *refuseEmptyName(CLI::Option *option);

// Writes the whole file at `path` as writeFileAtomically does, or to `out` for "-" (a failed
// write there is the run's output error, reported once at its end). Throws FileError.
void writeOutputFile(const std::string &path, std::string_view bytes, std::ostream &out);
