// SPDX-License-Identifier: GPL-3.0-or-later
#include "designfileactions.h"

#include "faultreport.h"
#include "mainwindow.h"
#include "radiogroup.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace {

// Connects design files with the main window. windowDesign gathers the window's inputs and those
// of the registered extras into one DesignFile; opening puts such a record back into the window,
// saving writes it to disk, and inputsChanged compares it with m_savedInputs, the record of the
// last open or save. The menu slots choose a file name and hand over to openDesignFile or
// saveDesignFile, which report a DesignFileError and update m_savedInputs and the file name on
// success alone.
const QString fileFilter = u"tav4 designs (*.tav4);;All files (*)"_s;

// `owner` deletes the action; adding it to `window` as well does not move that ownership.
QAction *action(QObject *owner, QWidget *window, const QString &text, const char *name,
                const QKeySequence &shortcut)
{
    auto *created = new QAction(text, owner);
    created->setObjectName(QLatin1String(name));
    created->setShortcut(shortcut);
    // The shortcuts work wherever the focus is in the main window, menu open or not.
    window->addAction(created);
    return created;
}

} // namespace

DesignFileActions::DesignFileActions(TFtav &window, const DesignState &state)
    : QObject(&window)
    , m_window(window)
    , m_state(state)
    , m_folder(QDir::currentPath())
{
    m_dialogs.chooseFileToOpen = [this] {
        return QFileDialog::getOpenFileName(&m_window, u"Open design"_s, m_folder, fileFilter);
    };
    // A dialog object instead of the static call, because only the object takes a default suffix:
    // "coil" typed comes back as "coil.tav4". Cancel gives the empty name that saveDesignAs takes
    // as no choice.
    m_dialogs.chooseFileToSave = [this](const QString &suggested) {
        QFileDialog dialog(&m_window, u"Save design as"_s, suggested, fileFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(u"tav4"_s);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    m_dialogs.confirmDiscard = [this] {
        QMessageBox box(QMessageBox::Warning, u"tav4"_s, u"Discard changes?"_s,
                        QMessageBox::Discard | QMessageBox::Cancel, &m_window);
        box.setInformativeText(u"The inputs changed since the design was last saved or opened."_s);
        // Enter presses Cancel and Escape counts as Cancel, so changes are dropped only by
        // choosing Discard.
        box.setDefaultButton(QMessageBox::Cancel);
        return box.exec() == QMessageBox::Discard;
    };

    // Ctrl+O and Ctrl+S on every desktop, also where the theme names other keys.
    m_open = action(this, &window, u"&Open design\u2026"_s, "OpenDesignAction",
                    QKeySequence(Qt::CTRL | Qt::Key_O));
    m_save = action(this, &window, u"&Save design"_s, "SaveDesignAction",
                    QKeySequence(Qt::CTRL | Qt::Key_S));
    m_saveAs = action(this, &window, u"Save design &as\u2026"_s, "SaveDesignAsAction",
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QMenu *file = window.fileMenu();
    // Each insertion goes before the entry that was first, so the menu reads open, save, save as,
    // separator, then the earlier entries. In an empty menu `first` is null and Qt appends
    // instead.
    QAction *first = file->actions().value(0);
    file->insertActions(first, { m_open, m_save, m_saveAs });
    file->insertSeparator(first);
    connect(m_open, &QAction::triggered, this, &DesignFileActions::openDesign);
    connect(m_save, &QAction::triggered, this, &DesignFileActions::saveDesign);
    connect(m_saveAs, &QAction::triggered, this, &DesignFileActions::saveDesignAs);

    // The baseline of inputsChanged before any file is used. No extra is registered yet, so it
    // holds only what the window itself provides.
    m_savedInputs = windowDesign();
}

DesignFile DesignFileActions::windowDesign() const
{
    DesignFile design;
    design.network = networkKind(m_window.design());
    design.texts = m_window.inputTexts();
    design.currentUnit = CurrentUnit(m_window.RGr0->itemIndex());
    for (const DesignFileExtra &extra : m_extras)
        extra.store(design);
    return design;
}

bool DesignFileActions::inputsChanged() const
{
    // The network kind is not compared, so pressing another design button is no change by itself.
    // Coils count only while the window has some.
    const DesignFile now = windowDesign();
    return now.texts != m_savedInputs.texts || now.currentUnit != m_savedInputs.currentUnit
        || (!now.coils.empty() && now.coils != m_savedInputs.coils)
        || now.losses != m_savedInputs.losses;
}

void DesignFileActions::openDesign()
{
    if (inputsChanged() && !m_dialogs.confirmDiscard())
        return;
    const QString fileName = m_dialogs.chooseFileToOpen();
    if (!fileName.isEmpty())
        openDesignFile(fileName);
}

void DesignFileActions::saveDesign()
{
    if (m_fileName.isEmpty())
        saveDesignAs();
    else
        saveDesignFile(m_fileName);
}

void DesignFileActions::saveDesignAs()
{
    const QString suggested
        = m_fileName.isEmpty() ? QDir(m_folder).filePath(u"design.tav4"_s) : m_fileName;
    const QString fileName = m_dialogs.chooseFileToSave(suggested);
    if (!fileName.isEmpty())
        saveDesignFile(fileName);
}

bool DesignFileActions::openDesignFile(const QString &fileName)
{
    DesignFile design;
    // The file is read into a local record and its network checked before any control is touched,
    // so a refused file leaves the window as it was. The check also guards the dereference of
    // fourthOrderDesign further down.
    try {
        const std::string path = QFile::encodeName(fileName).toStdString();
        design = readDesignFile(path);
        // The main window designs the 4th-order networks; the others have their subcommand.
        if (!fourthOrderDesign(design.network))
            throw DesignFileError(otherNetworkMessage(path, design.network, "tav4 design"));
    } catch (const DesignFileError &error) {
        reportUtf8Fault(error.message());
        return false;
    }
    m_window.setInputTexts(design.texts);
    m_window.RGr0->setItemIndex(int(design.currentUnit));
    // A text equal to the one before changes nothing on screen, yet the design state no
    // longer belongs to the inputs of a file.
    m_window.EL2Exit();

    m_window.setDesign(*fourthOrderDesign(design.network));
    for (const DesignFileExtra &extra : m_extras)
        extra.load(design);
    // What the window holds now, should an edit field have taken a text differently.
    m_savedInputs = windowDesign();
    fileNameChanged(fileName);
    return true;
}

bool DesignFileActions::saveDesignFile(const QString &fileName)
{
    const DesignFile design = windowDesign();
    // The results go with the inputs only while they belong to them.
    const bool withResults = m_window.currentDesign() == fourthOrderDesign(design.network);
    // currentDesign is empty once an input was edited. If a low-pass run completed and a
    // symmetrical run then failed, it still names low-pass while the record says symmetrical, so a
    // null state goes to the writer and only the inputs are saved.
    try {
        writeDesignFile(QFile::encodeName(fileName).toStdString(), design,
                        withResults ? &m_state : nullptr);
    } catch (const DesignFileError &error) {
        reportUtf8Fault(error.message());
        return false;
    }
    // Updated only after the write succeeded, so a failed save leaves unsaved changes counted as
    // changes.
    m_savedInputs = design;
    fileNameChanged(fileName);
    return true;
}

void DesignFileActions::fileNameChanged(const QString &fileName)
{
    m_fileName = fileName;
    // Kept as an absolute path for the next dialog that has no better suggestion.
    m_folder = QFileInfo(fileName).absolutePath();
    // The caption stays as it is; the file shows where it changes no layout.
    const QString note = u"Design file: %1"_s.arg(QFileInfo(fileName).absoluteFilePath());
    m_window.fileMenu()->menuAction()->setToolTip(note);
    m_window.setAboutNote(note);
}
