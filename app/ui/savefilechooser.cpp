// SPDX-License-Identifier: GPL-3.0-or-later
#include "savefilechooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace {

SaveFileChooser &installedChooser()
{
    // Starts as an empty std::function, which tests false, so chooseSaveFile opens the dialog
    // until a chooser is installed.
    static SaveFileChooser chooser;
    return chooser;
}

// The folder of the last file chosen; empty until the first.
QString &lastFolder()
{
    static QString folder;
    return folder;
}

} // namespace

SaveFileAnswer chooseSaveFile(QWidget *parent, const SaveFileQuestion &question)
{
    const QString folder = lastFolder().isEmpty() ? QDir::currentPath() : lastFolder();
    const QString proposed = QDir(folder).filePath(question.fileName);
    SaveFileAnswer answer;
    if (installedChooser()) {
        answer = installedChooser()(question, proposed);
    } else {
        // value(0) gives an empty string for an empty list. The dialog reads this filter as its
        // initial selection and overwrites it with the user's.
        answer.filter = question.filters.value(0);
        answer.path = QFileDialog::getSaveFileName(parent, question.caption, proposed,
                                                   question.filters.join(QStringLiteral(";;")),
                                                   &answer.filter);
    }
    // Cancelling keeps the remembered folder; an installed chooser's path updates it too. A
    // relative "out/a.png" chosen in /tmp is remembered as /tmp/out.
    if (!answer.path.isEmpty())
        lastFolder() = QFileInfo(answer.path).absolutePath();
    return answer;
}

SaveFileChooser setSaveFileChooser(SaveFileChooser chooser)
{
    // The caller can pass the returned chooser back in to restore it.
    return std::exchange(installedChooser(), std::move(chooser));
}
