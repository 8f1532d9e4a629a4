// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line tests' runner: runCommandLine in the process, on string streams.
#pragma once

#include "commandline.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QStringList>

#include <sstream>
#include <vector>

struct CliRun
{
    int status = -1;
    QByteArray out;
    QByteArray err;

    // Standard output as lines of text (UTF-8), without the last line's end.
    QStringList outLines() const
    {
        QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
        return lines;
    }
};

// A data row's arguments as the UTF-8 bytes that runCli takes.
inline QByteArrayList utf8Arguments(const QStringList &arguments)
{
    QByteArrayList texts;
    for (const QString &argument : arguments)
        texts << argument.toUtf8();
    return texts;
}

// Runs "tav4 ARGUMENTS" with `input` on standard input, building the commands as `tree` says.
inline CliRun runCli(const QByteArrayList &arguments, const QByteArray &input = {},
                     CommandTree tree = CommandTree::Named)
{
    QByteArrayList texts { "tav4" };
    texts += arguments;
    std::vector<char *> argv;
    for (QByteArray &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::istringstream in(input.toStdString());
    std::ostringstream out;
    std::ostringstream err;
    CliRun run;
    run.status = runCommandLine(int(texts.size()), argv.data(), CommandLineHooks {},
                                { in, out, err }, tree);
    run.out = QByteArray::fromStdString(out.str());
    run.err = QByteArray::fromStdString(err.str());
    return run;
}
