// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a program as its own process and keeps what it said: the runner of the tests of the
// real binary.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ProcessRun
{
    int status = -1; // -1: it did not end by itself within 20 s, or crashed
    QByteArray out;
    QByteArray err;
};

inline ProcessRun
runProcess(const QString &program, const QString &folder, const QStringList &arguments,
           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    ProcessRun run;
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
