// SPDX-License-Identifier: GPL-3.0-or-later
// A C++ program that only prints its arguments, one a line: the least a command-line process
// costs, against which the tav4 command's process is measured.
#include <iostream>

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i)
        std::cout << argv[i] << '\n';
    return 0;
}
