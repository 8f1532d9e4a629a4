// SPDX-License-Identifier: GPL-3.0-or-later
// The one writer of the program's files: whole files that a failure never leaves half
// written, and special files that are written, never replaced.
#pragma once

#include <string>
#include <string_view>

// Writes `bytes` as the whole content of `path`:
// - a regular file that the user may write (a read-only one fails with EACCES, as an open for
//   writing would) or a new name: a new temporary file in the same folder, renamed over the
//   path, so that a failure keeps what was there; a replaced file keeps its owner and group
//   where the system allows, then every mode bit, the set-user-ID, set-group-ID and sticky
//   bits too (a change of owner after them would clear the set-ID bits); a new file gets 0666
//   less the umask;
// - a symbolic link stays a link: the file at its end is written so (a chain of links is
//   followed; a dangling link creates the file it names);
// - anything else (a character device, a FIFO, a socket, /dev/stdout, /dev/fd/N, which lead
//   to a file already open) is opened and written in place, never replaced (a regular file
//   reached through /proc gets the bytes at its end); a FIFO that no one reads fails at once
//   instead of waiting for a reader.
// Throws FileError with the system's text; a temporary file never stays behind, even when
// SIGINT, SIGTERM, SIGHUP or SIGXFSZ ends the program during the write.
void writeFileAtomically(const std::string &path, std::string_view bytes);

// A design's value file, written whole as writeFileAtomically writes (processes that write one
// file at once leave the file of one of them), with the rules of a file opened and truncated in
// place: an existing file that may not be written fails (a read-only file with EACCES), and when
// its folder takes no new entry an existing writable file is written in place. Throws FileError
// with the value file's messages (fileErrorMessage: "File access denied").
void writeValueFileWhole(const std::string &path, std::string_view bytes);
