// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of the program that the user nobody can run, wherever the build tree lies.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// The program and the picture library beside it, copied into a scratch folder that every user
// may enter: a test that runs the program as nobody cannot reach the build tree when it lies
// under a folder only its owner enters (mktemp -d makes one of mode 0700). The copy goes with
// the object. The leak checker's suppressions file, when LSAN_OPTIONS names one, is copied
// too, and environment() points the copy's runs at it.
class ProgramCopy
{
public:
    explicit ProgramCopy(const QString &program);

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    // The environment for running the copy: this process's, with the suppressions moved.
    QProcessEnvironment environment() const { return m_environment; }

private:
    QTemporaryDir m_folder;
    QString m_path;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
};
