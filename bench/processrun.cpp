// SPDX-License-Identifier: GPL-3.0-or-later
#include "processrun.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts programs for the benchmarks and prepares what they need: a path to the program and an
// input file. runProcess does not time anything itself; it starts the measuring program, reads its
// one-line report through a pipe and parses it. Failures come back as succeeded = false or an
// empty string, not as exceptions.
extern char **environ;

ProcessRun runProcess(const std::vector<std::string> &argv)
{
    // These pointers borrow the caller's strings, which outlive the spawn.
    std::vector<char *> arguments { const_cast<char *>(TAV4_MEASURE) };
    for (const std::string &argument : argv)
        arguments.push_back(const_cast<char *>(argument.c_str()));
    arguments.push_back(nullptr);

    ProcessRun run;
    int pipeEnds[2];
    // Close-on-exec keeps the child from holding spare pipe ends; its copy on standard output
    // stays open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string report;
    if (error == 0) {
        char buffer[256];
        ssize_t n = 0;
        // Reading ends when no write end is left open, hence the close of our own before it.
        while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            report.append(buffer, size_t(n));
    }
    ::close(pipeEnds[0]);
    if (error != 0)
        return run;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    int childStatus = -1;
    if (std::sscanf(report.c_str(), "%lf %ld %d", &run.seconds, &run.maxResidentKilobytes,
                    &childStatus)
        != 3)
        return run;
    // A program that exits with 3 reports wait status 768: its figures are filled in, but
    // succeeded stays false.
    run.succeeded = WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0;
    return run;
}

std::string findOnPath(const std::string &name)
{
    const char *path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/bin:/bin";
    size_t begin = 0;
    while (begin <= folders.size()) {
        size_t end = folders.find(':', begin);
        if (end == std::string::npos)
            end = folders.size();
        const std::string candidate = folders.substr(begin, end - begin) + "/" + name;
        // Empty entries, as in "/usr/bin::/bin", are skipped.
        if (end > begin && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        begin = end + 1;
    }
    return {};
}

std::string writeScratchFile(const std::string &name, const std::string &text)
{
    std::FILE *file = std::fopen(name.c_str(), "w");
    if (!file)
        return {};
    const bool written = std::fputs(text.c_str(), file) >= 0;
    // fclose flushes the buffer, so a full disk may only show here.
    return std::fclose(file) == 0 && written ? name : std::string();
}
