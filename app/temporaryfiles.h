// SPDX-License-Identifier: GPL-3.0-or-later
// The temporary files being written, removed when SIGINT, SIGTERM, SIGHUP or SIGXFSZ ends
// the program.
#pragma once

#include <string>

// Installs the handler that removes the held temporary files for each of SIGINT, SIGTERM,
// SIGHUP and SIGXFSZ whose action is the default one at the time; the first guard calls it.
void removeTemporaryFilesOnSignals();

// Holds the name of one temporary file while it exists: a signal that ends the program in that
// time removes the file and then ends the program with its usual status. The handlers go in at
// the first guard, and only for the signals whose action is the default one (an ignored SIGHUP
// stays ignored). The name is copied into a fixed buffer, so that the handler
// does nothing but unlink(); the file is not removed by the destructor.
class TemporaryFileGuard
{
public:
    explicit TemporaryFileGuard(const std::string &path);
    ~TemporaryFileGuard();
    TemporaryFileGuard(const TemporaryFileGuard &) = delete;
    TemporaryFileGuard &operator=(const TemporaryFileGuard &) = delete;

private:
    int m_slot; // -1: not held (all slots taken, or a name longer than a slot)
};
