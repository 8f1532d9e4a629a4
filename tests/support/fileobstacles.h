// SPDX-License-Identifier: GPL-3.0-or-later
// The obstacles a file the program writes can meet, made in a folder the test owns, for the
// core, command-line and window tests alike.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/resource.h>

// Permissions hold only for a user other than root (see runAsNobody); the others stop root too.
enum class FileObstacle {
    UnwritableFolder, // the folder of the file takes no new entries (mode 0555)
    ReadOnlyFile, // the file is there, read-only (mode 0444), with its earlier content
    FolderInTheWay, // a folder has the file's name
    FullDisk, // a link to the full device: every write fails with ENOSPC
    PipeWithoutReader, // a named pipe nobody reads: opening it for writing fails with ENXIO
};

// Puts the obstacle at `path` (a read-only file holds `earlier`); false when it could not.
bool placeObstacle(FileObstacle obstacle, const QString &path, const QByteArray &earlier = {});
// Takes it away as the user would, so that the next write succeeds: the folder or the file
// writable again, the folder, link or pipe removed; false when it could not.
bool clearObstacle(FileObstacle obstacle, const QString &path);

// While it exists, no file of the process may grow beyond `bytes`, even for root: a write
// beyond fails with EFBIG as on a full disk, and the signal that would end the process is
// ignored. Child processes started meanwhile inherit the limit.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool set() const { return m_set; }

private:
    rlimit m_old {};
    void (*m_signal)(int) = nullptr;
    bool m_set = false;
};
