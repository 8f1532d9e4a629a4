// SPDX-License-Identifier: GPL-3.0-or-later
#include "asnobody.h"

#include <cerrno>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// Forks a child that runs the work and writes its bytes into a pipe, while the parent reads that
// pipe to its end and then collects the exit status. Both land in one outcome, which counts as a
// success only after a normal exit with 0.
bool ChildOutcome::succeeded() const
{
    return started && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ChildOutcome runAsNobody(const std::function<QByteArray()> &work, unsigned alarmSeconds)
{
    ChildOutcome outcome;
    int channel[2];
    if (::pipe(channel) != 0)
        return outcome;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return outcome;
    }
    if (child == 0) {
        ::close(channel[0]);
        if (alarmSeconds != 0)
            ::alarm(alarmSeconds);
        // The groups and the group id must change before the user id: once setuid has given up
        // root, the other two calls would be refused.
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(nobodyId) != 0 || ::setuid(nobodyId) != 0))
            ::_exit(2);
        const QByteArray message = work();
        const bool sent
            = ::write(channel[1], message.constData(), size_t(message.size())) == message.size();
        ::_exit(sent ? 0 : 3);
    }
    outcome.started = true;
    ::close(channel[1]);
    char buffer[4096];
    ssize_t n;
    // Zero means end of file, which comes only because the parent has closed its own write end.
    while ((n = ::read(channel[0], buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        outcome.sent.append(buffer, n);
    }
    ::close(channel[0]);
    while (::waitpid(child, &outcome.status, 0) < 0 && errno == EINTR) { }
    return outcome;
}
