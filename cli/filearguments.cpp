// SPDX-License-Identifier: GPL-3.0-or-later
#include "filearguments.h"

#include "atomicfile.h"

#include <CLI/CLI.hpp>

#include <ostream>

// Sends an output to the caller's stream when its name is exactly "-" and to an atomic file write
// otherwise, so a file really called "-" has to be given as "./-".
bool isStandardOutput(const std::string &path)
{
    return path == "-";
}

CLI::Option *refuseEmptyName(CLI::Option *option)
{
    // CLI11 takes a non-empty string from a validator as the error message, so the empty string
    // means accepted.
    return option->check(CLI::Validator(
        [](const std::string &name) {
            return name.empty() ? std::string("an empty name names no file") : std::string();
        },
        ""));
}

void writeOutputFile(const std::string &path, std::string_view bytes, std::ostream &out)
{
    if (isStandardOutput(path)) {
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.flush();
        return;
    }
    writeFileAtomically(path, bytes);
}
