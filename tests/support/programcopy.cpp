// SPDX-License-Identifier: GPL-3.0-or-later
#include "programcopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace {

// The library the program opens for a picture, from its own folder.
constexpr char pictureLibrary[] = "tav4-pictures.so";

bool copyWithMode(const QString &from, const QString &to, mode_t mode)
{
    return QFile::copy(from, to) && ::chmod(QFile::encodeName(to).constData(), mode) == 0;
}

bool copyRunnable(const QString &from, const QString &to)
{
    return copyWithMode(from, to, 0755);
}

// LSAN_OPTIONS with its suppressions file copied into `folder`, or as it is when it names none.
// Returns an empty text when the copy fails.
QString movedSuppressions(const QString &options, const QDir &folder)
{
    QStringList parts = options.split(u':');
    for (QString &part : parts) {
        if (!part.startsWith(u"suppressions="))
            continue;
        const QString copy = folder.filePath(QStringLiteral("lsan.supp"));
        if (!copyWithMode(part.mid(13), copy, 0644))
            return {};
        part = QStringLiteral("suppressions=") + copy;
    }
    return parts.join(u':');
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
    const QString leakOptions = m_environment.value(QStringLiteral("LSAN_OPTIONS"));
    if (!leakOptions.isEmpty()) {
        const QString moved = movedSuppressions(leakOptions, QDir(m_folder.path()));
        if (moved.isEmpty())
            return;
        m_environment.insert(QStringLiteral("LSAN_OPTIONS"), moved);
    }
    m_path = copy;
}
