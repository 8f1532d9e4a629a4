// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomicfile.h"

#include "faults.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

// ".name.tav4-XXXXXXXX" beside the target: hidden, and in the same file system, so the
// rename is atomic.
std::string temporaryPathFor(const std::string &path)
{
    static std::atomic<unsigned> counter { 0 };
    static const unsigned seed = std::random_device {}();
    const std::string::size_type slash = path.rfind('/');
    const std::string folder
        = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tav4-%08x",
                  seed ^ (static_cast<unsigned>(getpid()) * 2654435761u) ^ (counter++ * 40503u));
    return folder + "." + name + suffix;
}

void writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw FileError(n < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

} // namespace

void writeFileAtomically(const std::string &path, std::string_view bytes)
{
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = temporaryPathFor(path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100))
            throw FileError(errno);
    }
    try {
        writeAll(fd, bytes);
        if (::fsync(fd) != 0)
            throw FileError(errno);
        const int closed = ::close(fd);
        fd = -1;
        if (closed != 0)
            throw FileError(errno);
        if (::rename(temporary.c_str(), path.c_str()) != 0)
            throw FileError(errno);
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
}
