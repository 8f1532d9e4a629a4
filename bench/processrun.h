// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-process runs for the benchmarks: wall time and peak resident memory of one program.
#pragma once

#include <string>
#include <vector>

struct ProcessRun
{
    bool succeeded = false; // started and exited with status 0
    double seconds = 0; // from just before the start to the end of the wait
    long maxResidentKilobytes = 0; // the program's ru_maxrss
};

// Runs argv[0] (a path) with the given arguments in the current folder, with the benchmark's
// environment and its standard streams on /dev/null, through the tav4_measure program.
ProcessRun runProcess(const std::vector<std::string> &argv);

// The full path of `name` found on PATH, or empty.
std::string findOnPath(const std::string &name);

// Writes `text` to the file `name` in the current folder (a netlist for a simulator run);
// returns the name, or empty when it cannot be written.
std::string writeScratchFile(const std::string &name, const std::string &text);
