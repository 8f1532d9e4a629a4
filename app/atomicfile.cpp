// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomicfile.h"

#include "faults.h"
#include "temporaryfiles.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr int maxLinkHops = 40; // as the kernel's own limit for a path
constexpr long procSuperMagic = 0x9fa0; // the file system of /proc

[[noreturn]] void fail(int errorNumber)
{
    throw FileError::fromSystem(errorNumber);
}

// Where the bytes go, once the links are followed.
struct Destination
{
    std::string path;
    bool inPlace = false; // a special file, or a file reached through /proc
    bool exists = false;
    struct stat info
    {
    };
};

std::string folderOf(const std::string &path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A link of /proc (such as /proc/self/fd/1, the end of /dev/stdout) names a file the process
// holds open, which may have no name or another one: it is written through, in place.
bool isProcLink(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct statfs system
    {
    };
    const bool proc = ::fstatfs(fd, &system) == 0 && system.f_type == procSuperMagic;
    ::close(fd);
    return proc;
}

std::string linkTarget(const std::string &link)
{
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
        if (n < 0)
            fail(errno);
        if (size_t(n) < target.size()) {
            target.resize(size_t(n));
            break;
        }
        target.resize(target.size() * 2);
    }
    return target.starts_with('/') ? target : folderOf(link) + target;
}

Destination destinationOf(const std::string &path)
{
    Destination destination;
    destination.path = path;
    for (int hops = 0;; ++hops) {
        if (::lstat(destination.path.c_str(), &destination.info) != 0) {
            if (errno == ENOENT)
                return destination; // a new name, or the end of a dangling link
            fail(errno);
        }
        if (!S_ISLNK(destination.info.st_mode))
            break;
        if (isProcLink(destination.path)) {
            destination.inPlace = true;
            if (::stat(destination.path.c_str(), &destination.info) != 0)
                fail(errno);
            destination.exists = true;
            return destination;
        }
        if (hops == maxLinkHops)
            fail(ELOOP);
        destination.path = linkTarget(destination.path);
    }
    destination.exists = true;
    destination.inPlace = !S_ISREG(destination.info.st_mode);
    return destination;
}

void writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void closeChecked(int fd)
{
    if (::close(fd) != 0 && errno != EINTR)
        fail(errno);
}

void writeInPlace(const Destination &destination, std::string_view bytes)
{
    // O_NONBLOCK only for the open: a FIFO without a reader fails (ENXIO) instead of waiting;
    // the writes then block as usual. A regular file behind /proc (standard output redirected
    // to a file) gets the bytes after what is in it, as a pipe would.
    const int append = S_ISREG(destination.info.st_mode) ? O_APPEND : 0;
    const int fd
        = ::open(destination.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | append);
    if (fd < 0)
        fail(errno);
    try {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            fail(errno);
        writeAll(fd, bytes);
    } catch (...) {
        ::close(fd);
        throw;
    }
    closeChecked(fd);
}

// ".name.tav4-XXXXXXXX" beside the target: hidden, and in the same file system, so the
// rename is atomic.
std::string temporaryPathFor(const std::string &path)
{
    static std::atomic<unsigned> counter { 0 };
    static const unsigned seed = std::random_device {}();
    const std::string folder = folderOf(path);
    const std::string name = path.substr(folder.size());
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tav4-%08x",
                  seed ^ (static_cast<unsigned>(getpid()) * 2654435761u) ^ (counter++ * 40503u));
    return folder + "." + name + suffix;
}

// The old file's owner where the system allows it (root, or a group of the user's), then
// its permission bits: the change of owner would clear set-user-ID bits.
void keepOwnerAndMode(int fd, const struct stat &old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), old.st_gid);
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        fail(errno);
}

// `durable`: the bytes reach the disk before the rename (a crash of the system then leaves the
// earlier file or the new one); without it the replacement is whole for every process, as an
// in-place write was, and costs no wait for the disk.
void replaceWhole(const Destination &destination, std::string_view bytes, bool durable = true)
{
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = temporaryPathFor(destination.path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100))
            fail(errno);
    }
    const TemporaryFileGuard guard(temporary);
    try {
        if (destination.exists)
            keepOwnerAndMode(fd, destination.info);
        writeAll(fd, bytes);
        if (durable && ::fsync(fd) != 0)
            fail(errno);
        const int closed = ::close(fd);
        fd = -1;
        if (closed != 0)
            fail(errno);
        if (::rename(temporary.c_str(), destination.path.c_str()) != 0)
            fail(errno);
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
}

// Whether an existing regular file may be opened for writing, as an in-place write would open
// it; throws FileError for the error of that open.
void requireWritable(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        fail(errno);
    ::close(fd);
}

// An existing regular file opened, truncated and written in place.
void overwriteInPlace(const std::string &path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        fail(errno);
    try {
        writeAll(fd, bytes);
    } catch (...) {
        ::close(fd);
        throw;
    }
    closeChecked(fd);
}

bool folderTakesEntries(const std::string &path)
{
    const std::string folder = folderOf(path);
    return ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS)
        == 0;
}

} // namespace

void writeValueFileWhole(const std::string &path, std::string_view bytes)
{
    try {
        if (path.empty())
            fail(ENOENT);
        const Destination destination = destinationOf(path);
        if (destination.inPlace) {
            writeInPlace(destination, bytes);
            return;
        }
        if (destination.exists) {
            requireWritable(destination.path);
            if (!folderTakesEntries(destination.path)) {
                overwriteInPlace(destination.path, bytes);
                return;
            }
        }
        // Written at every design run, as in place before: no wait for the disk.
        replaceWhole(destination, bytes, false);
    } catch (const FileError &error) {
        throw FileError(error.errorNumber());
    }
}

void writeFileAtomically(const std::string &path, std::string_view bytes)
{
    if (path.empty())
        fail(ENOENT);
    const Destination destination = destinationOf(path);
    if (destination.inPlace) {
        writeInPlace(destination, bytes);
        return;
    }
    // A file that may not be written is not replaced either, though its folder would let it.
    if (destination.exists)
        requireWritable(destination.path);
    replaceWhole(destination, bytes);
}
