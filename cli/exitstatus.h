// SPDX-License-Identifier: GPL-3.0-or-later
// The exit statuses of the command line.
#pragma once

namespace exitstatus {
inline constexpr int ok = 0;
inline constexpr int fault = 1; // a floating-point fault or a file error
inline constexpr int usage = 2; // a usage error or a number text that fails the strict check
inline constexpr int refused = 3; // a refused multiplier pair
} // namespace exitstatus
