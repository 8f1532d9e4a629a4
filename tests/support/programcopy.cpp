// SPDX-License-Identifier: GPL-3.0-or-later
#include "programcopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// The library the program opens for a picture, from its own folder.
constexpr char pictureLibrary[] = "tav4-pictures.so";

bool copyRunnable(const QString &from, const QString &to)
{
    return QFile::copy(from, to) && ::chmod(QFile::encodeName(to).constData(), 0755) == 0;
}

} // namespace

ProgramCopy::ProgramCopy(const QString &program)
{
    if (!m_folder.isValid() || ::chmod(QFile::encodeName(m_folder.path()).constData(), 0755) != 0)
        return;
    const QFileInfo original(program);
    const QString copy = m_folder.filePath(original.fileName());
    if (!copyRunnable(original.filePath(), copy))
        return;
    const QString library = original.dir().filePath(QLatin1String(pictureLibrary));
    if (QFileInfo::exists(library)
        && !copyRunnable(library, m_folder.filePath(QLatin1String(pictureLibrary))))
        return;
    m_path = copy;
}
