// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of the program that the user nobody can run, wherever the build tree lies.
#pragma once

#include <QString>
#include <QTemporaryDir>

// The program and the picture library beside it, copied into a scratch folder that every user
// may enter: a test that runs the program as nobody cannot reach the build tree when it lies
// under a folder only its owner enters (mktemp -d makes one of mode 0700). The copy goes with
// the object.
class ProgramCopy
{
public:
    explicit ProgramCopy(const QString &program);

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }

private:
    QTemporaryDir m_folder;
    QString m_path;
};
