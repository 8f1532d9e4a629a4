// SPDX-License-Identifier: GPL-3.0-or-later
// The file names of the command line's options: "-" for standard output, never empty.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class Option;
}

// "-": the option's output goes to standard output.
bool isStandardOutput(const std::string &path);

// Refuses an empty FILE (a usage error) instead of taking it for "not given".
CLI::Option *refuseEmptyName(CLI::Option *option);

// The first of `paths` (not "-", not empty) that leads to the same file as an earlier one: one
// name twice, names that differ but meet through links or ".", or hard links of one file.
// Written one after the other, the later would replace the earlier.
std::optional<std::string> sharedOutputFile(const std::vector<std::string> &paths);

// Throws CLI::ValidationError naming the file when two of `paths` lead to one file.
void refuseSharedOutputFile(const std::vector<std::string> &paths);

// Writes the whole file at `path` as writeFileAtomically does, or to `out` for "-" (a failed
// write there is the run's output error, reported once at its end). Throws FileError.
void writeOutputFile(const std::string &path, std::string_view bytes, std::ostream &out);
