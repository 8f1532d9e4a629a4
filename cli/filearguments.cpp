// SPDX-License-Identifier: GPL-3.0-or-later
#include "filearguments.h"

#include "atomicfile.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <ostream>
#include <sys/stat.h>
#include <system_error>

bool isStandardOutput(const std::string &path)
{
    return path == "-";
}

CLI::Option *refuseEmptyName(CLI::Option *option)
{
    // CLI11 takes a non-empty string from a validator as the error text and an empty one as
    // success. The last argument, the validator's description, is empty. The option is returned so
    // that calls can be chained.
    return option->check(CLI::Validator(
        [](const std::string &name) {
            return name.empty() ? std::string("an empty name names no file") : std::string();
        },
        ""));
}

namespace {

// The file a path leads to: its canonical name (links and "." resolved as far as the path
// exists), and its device and inode when it exists.
struct FileIdentity
{
    std::filesystem::path canonical;
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;

    // Device and inode decide when both files exist, which also catches hard links under different
    // names. If either is still to be created, only the canonical names can be compared.
    bool same(const FileIdentity &other) const
    {
        if (exists && other.exists)
            return device == other.device && inode == other.inode;
        return canonical == other.canonical;
    }
};

FileIdentity identityOf(const std::string &path)
{
    FileIdentity identity;
    std::error_code error;
    identity.canonical
        = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    // When the path can't be resolved on disk, the name is tidied as text only: a/../b becomes b.
    if (error)
        identity.canonical = std::filesystem::path(path).lexically_normal();
    struct stat info
    {
    };
    // stat follows links, so a link and its target get one inode. On failure exists stays false
    // and the name decides.
    if (::stat(path.c_str(), &info) == 0) {
        identity.exists = true;
        identity.device = info.st_dev;
        identity.inode = info.st_ino;
    }
    return identity;
}

} // namespace

std::optional<std::string> sharedOutputFile(const std::vector<std::string> &paths)
{
    std::vector<FileIdentity> seen;
    for (const std::string &path : paths) {
        // Options not given arrive as empty names, and "-" is no file, so neither can clash.
        if (path.empty() || isStandardOutput(path))
            continue;
        const FileIdentity identity = identityOf(path);
        for (const FileIdentity &earlier : seen)
            if (identity.same(earlier))
                return path;
        seen.push_back(identity);
    }
    return std::nullopt;
}

void refuseSharedOutputFile(const std::vector<std::string> &paths)
{
    // The error names the later of the two paths, as it was typed.
    if (const std::optional<std::string> shared = sharedOutputFile(paths))
        throw CLI::ValidationError(*shared,
                                   "two outputs to one file; each export, the design file and "
                                   "the value file take a file of their own");
}

void writeOutputFile(const std::string &path, std::string_view bytes, std::ostream &out)
{
    if (isStandardOutput(path)) {
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.flush();
        return;
    }
    writeFileAtomically(path, bytes);
}
