// SPDX-License-Identifier: GPL-3.0-or-later
// The program's subcommands as its own help lists them: what the manual pages and the JSON
// convention are checked over, so that a new subcommand is checked when it lands.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The first words of the entries under the heading `heading` of a CLI11 help.
inline QStringList entriesUnder(const QString &help, const QString &heading)
{
    QStringList entries;
    bool inside = false;
    for (const QString &line : help.split(u'\n')) {
        if (!line.isEmpty() && !line.at(0).isSpace() && line.endsWith(u':'))
            inside = line == heading;
        else if (inside && line.startsWith(u"  ") && !line.at(2).isSpace())
            entries << line.mid(2).section(u' ', 0, 0);
    }
    return entries;
}

// Every command path below `parent`, parents before their subcommands, from the helps that
// `helpOf` gives ("tav4 PATH --help"): {"design"}, {"design", "ladder6"}...
inline QList<QStringList> commandPaths(const std::function<QString(const QStringList &)> &helpOf,
                                       const QStringList &parent = {})
{
    QList<QStringList> paths;
    for (const QString &subcommand : entriesUnder(helpOf(parent), QStringLiteral("Subcommands:"))) {
        const QStringList path = parent + QStringList { subcommand };
        paths << path << commandPaths(helpOf, path);
    }
    return paths;
}
