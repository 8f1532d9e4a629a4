// SPDX-License-Identifier: GPL-3.0-or-later
#include "coilsaction.h"

#include "coilsdialog.h"
#include "mainwindow.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

using namespace Qt::StringLiterals;

// m_design starts from the window's current design, so a dialog built before the first follow()
// still receives one.
CoilsAction::CoilsAction(TFtav &window, const DesignState &state)
    : QObject(&window)
    , m_window(window)
    , m_state(state)
    , m_design(window.currentDesign())
{
    m_action = window.toolsMenu()->addAction(u"C&oils\u2026"_s);
    m_action->setObjectName(u"CoilsAction"_s);
    connect(m_action, &QAction::triggered, this, &CoilsAction::open);
}

// The design is remembered even while there is no dialog; makeDialog hands it over later.
void CoilsAction::follow(std::optional<DesignKind> design)
{
    m_design = design;
    if (m_dialog)
        m_dialog->setDesign(design);
}

CoilTexts CoilsAction::coilTexts() const
{
    return m_dialog ? m_dialog->inputTexts() : CoilTexts {};
}

void CoilsAction::setCoilTexts(const CoilTexts &texts)
{
    // Empty texts neither build the dialog nor clear one that exists.
    if (!texts.empty())
        makeDialog()->setInputTexts(texts);
}

void CoilsAction::open()
{
    makeDialog();
    m_dialog->show();
    // The dialog may already be visible behind other windows, where show() alone would not bring
    // it forward.
    m_dialog->raise();
    m_dialog->activateWindow();
}

CoilsDialog *CoilsAction::makeDialog()
{
    // Built on first need and then reused. The connection is made in here so that it exists once;
    // a second would apply every choice twice.
    if (!m_dialog) {
        m_dialog = new CoilsDialog(m_state, &m_window);
        m_dialog->setDesign(m_design);
        // Passed as a function, so each call reads the window's inputs as they are then.
        m_dialog->setDesignInputs([this] { return m_window.inputTexts(); });
        // The texts go in as if typed: the window's own change handling follows.
        connect(m_dialog, &CoilsDialog::elementsChosen, this,
                [this](const QString &L2, const QString &C2) {
                    // Starting from all the current inputs keeps the other fields as they are.
                    InputTexts texts = m_window.inputTexts();
                    texts.L2 = L2.toLatin1().toStdString();
                    texts.C2 = C2.toLatin1().toStdString();
                    m_window.setInputTexts(texts);
                });
    }
    return m_dialog;
}
