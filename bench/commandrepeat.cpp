// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one command line of tav4 many times in this process, as the browser page runs it in
// its own, and prints the median time of a run: the native side of the page's budgets.
// Usage: tav4_command_repeat RUNS ARGUMENTS... (the arguments after "tav4")
#include "commandline.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: tav4_command_repeat RUNS ARGUMENTS...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<char *> arguments { const_cast<char *>("tav4") };
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    std::vector<double> microseconds;
    int status = 0;
    for (int i = 0; i < runs; ++i) {
        std::istringstream in;
        std::ostringstream out, err;
        const auto start = std::chrono::steady_clock::now();
        status = runCommandLine(int(arguments.size()), arguments.data(), CommandLineHooks {},
                                { in, out, err });
        const auto end = std::chrono::steady_clock::now();
        microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::nth_element(microseconds.begin(), microseconds.begin() + runs / 2, microseconds.end());
    std::printf("{\"status\": %d, \"median_us\": %.3f}\n", status, microseconds[runs / 2]);
    return 0;
}
