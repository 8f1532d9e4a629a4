// SPDX-License-Identifier: GPL-3.0-or-later
// Running a piece of a test as the unprivileged user nobody, so that file permissions hold
// even when the tests run as root.
#pragma once

#include <QByteArray>

#include <functional>
#include <sys/types.h>

// The user and group id of nobody.
inline constexpr uid_t nobodyId = 65534;

// What the child process did.
struct ChildOutcome
{
    bool started = false; // the pipe and the fork succeeded
    int status = 0; // as waitpid gives it
    QByteArray sent; // the bytes the work returned

    // The child ran the work and sent its bytes back.
    bool succeeded() const;
};

// Runs work in a forked child that, when it runs as root, first gives up its groups and
// becomes nobody; the bytes work returns come back through a pipe. A non-zero alarmSeconds
// ends a child that hangs. The child exits with 2 when it cannot give up its privileges and
// with 3 when it cannot send its bytes.
ChildOutcome runAsNobody(const std::function<QByteArray()> &work, unsigned alarmSeconds = 0);
