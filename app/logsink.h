// SPDX-License-Identifier: GPL-3.0-or-later
// LogSink: how the core appends one line to the log (AddLine of the main window).
#pragma once

#include <functional>
#include <string>

// Lines are in Latin-1, the 8-bit character set of the log; the micro sign is "\xB5".
using LogSink = std::function<void(const std::string &line)>;

// A sink that drops every line, for runs whose log nobody reads.
inline const LogSink discardLines = [](const std::string &) {};
