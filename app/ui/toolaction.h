// SPDX-License-Identifier: GPL-3.0-or-later
// ToolAction: a Tools menu item of the main window and the one dialog it opens, made on first
// use and following the design on screen from then on.
#pragma once

#include "designkinds.h"
#include "tooldialog.h"

#include <QObject>

#include <functional>
#include <optional>

class QAction;
class TFtav;

// A tool that needs a completed design is enabled exactly while Plot is; every other tool is
// always enabled. Choosing the item makes the dialog (once), shows it, raises it and gives it
// the focus.
class ToolAction : public QObject
{
    Q_OBJECT

public:
    ToolAction(TFtav &window, const ToolFacts &facts, std::function<ToolDialog *()> make);

    QAction *action() const { return m_action; }
    ToolDialog *dialog() const { return m_dialog; } // null until first made
    // The dialog, made hidden if need be, with the design on screen.
    ToolDialog *makeDialog();
    void open();
    // The design on screen while its results belong to the inputs, none otherwise.
    void follow(std::optional<DesignKind> design);

private:
    TFtav &m_window;
    ToolNeeds m_needs;
    std::function<ToolDialog *()> m_make;
    QAction *m_action;
    ToolDialog *m_dialog = nullptr;
};

// The tool of one dialog class, which names it through its `facts` and takes a ToolContext.
template<class Dialog> class Tool : public ToolAction
{
public:
    Tool(const ToolContext &context)
        : ToolAction(context.window, Dialog::facts, [context] { return new Dialog(context); })
    {
    }
    Dialog *dialog() const { return static_cast<Dialog *>(ToolAction::dialog()); }
    Dialog *makeDialog() { return static_cast<Dialog *>(ToolAction::makeDialog()); }
};
