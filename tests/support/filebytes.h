// SPDX-License-Identifier: GPL-3.0-or-later
// Whole files as bytes, for the tests that compare what landed on disk.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The whole file, or "(missing)" when it cannot be read, so that no file equals a missing one.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Writes `bytes` over the file; false when any of it could not be written.
inline bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
