// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog that asks where to save a file, opening in the folder last used within the run.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// What the dialog asks: its caption, the proposed file name and the name filters (such as
// "PNG picture (*.png)"), the first one chosen. The answer is the path (empty: cancelled)
// and the filter chosen.
struct SaveFileQuestion
{
    QString caption;
    QString fileName;
    QStringList filters;
};

struct SaveFileAnswer
{
    QString path;
    QString filter;
};

// proposedPath: the proposed file name in the folder the dialog opens in.
using SaveFileChooser
    = std::function<SaveFileAnswer(const SaveFileQuestion &question, const QString &proposedPath)>;

// Asks with the desktop's save dialog, in the folder of the last file chosen in this run (at
// first the current folder); nothing is kept after the run. A chooser installed with
// setSaveFileChooser answers instead (tests). An empty path means cancelled.
SaveFileAnswer chooseSaveFile(QWidget *parent, const SaveFileQuestion &question);

// Installs an answering function in place of the dialog; empty restores the dialog. Returns
// the old one.
SaveFileChooser setSaveFileChooser(SaveFileChooser chooser);
