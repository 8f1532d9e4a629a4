// SPDX-License-Identifier: GPL-3.0-or-later
// The report of a design run as a text file.
#pragma once

#include <string>
#include <vector>

// The log lines of one run (Latin-1, as the log holds them) as UTF-8, each ended by "\n".
std::string reportText(const std::vector<std::string> &lines);
