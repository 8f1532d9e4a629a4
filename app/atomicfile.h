// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a whole file so that a failure leaves the earlier file as it was.
#pragma once

#include <string>
#include <string_view>

// Writes `bytes` to a new temporary file in the folder of `path` and renames it over `path`.
// Any failure removes the temporary file, keeps what was at `path`, and throws FileError
// with the system's error number. The new file gets the permissions of a newly created file
// (0666 less the umask).
void writeFileAtomically(const std::string &path, std::string_view bytes);
