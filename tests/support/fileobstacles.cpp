// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileobstacles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/stat.h>

namespace {

// As given, not made absolute: an unprivileged user may reach the current folder only.
QByteArray folderOf(const QString &path)
{
    // For a bare file name such as "a.val" the path is ".", so the mode change then applies to the
    // current folder.
    return QFile::encodeName(QFileInfo(path).path());
}

} // namespace

bool placeObstacle(FileObstacle obstacle, const QString &path, const QByteArray &earlier)
{
    const QByteArray name = QFile::encodeName(path);
    switch (obstacle) {
    case FileObstacle::UnwritableFolder:
        return ::chmod(folderOf(path).constData(), 0555) == 0;
    case FileObstacle::ReadOnlyFile: {
        QFile file(path);
        // The content goes in before the mode changes, since an ordinary user could not open a
        // 0444 file for writing.
        if (!file.open(QIODevice::WriteOnly) || file.write(earlier) != earlier.size())
            return false;
        file.close();
        return ::chmod(name.constData(), 0444) == 0;
    }
    case FileObstacle::FolderInTheWay:
        return QDir().mkdir(path);
    case FileObstacle::FullDisk:
        return QFile::link(QStringLiteral("/dev/full"), path);
    case FileObstacle::PipeWithoutReader:
        return ::mkfifo(name.constData(), 0644) == 0;
    }
    return false;
}

bool clearObstacle(FileObstacle obstacle, const QString &path)
{
    switch (obstacle) {
    case FileObstacle::UnwritableFolder:
        // Sets a fixed mode; the one the folder had before the obstacle is not remembered.
        return ::chmod(folderOf(path).constData(), 0755) == 0;
    case FileObstacle::ReadOnlyFile:
        return ::chmod(QFile::encodeName(path).constData(), 0644) == 0;
    case FileObstacle::FolderInTheWay:
        return QDir().rmdir(path);
    case FileObstacle::FullDisk:
    case FileObstacle::PipeWithoutReader:
        // Removes the link itself, not the device it points to.
        return QFile::remove(path);
    }
    return false;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // Ignored before the limit drops, so no write in between can end the process; the old handler
    // is kept for the destructor.
    m_signal = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limit = m_old;
    // Only the soft limit changes. The hard limit stays, which lets the destructor raise the soft
    // one again without root.
    limit.rlim_cur = bytes;
    m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_signal);
}
