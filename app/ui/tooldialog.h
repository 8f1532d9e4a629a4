// SPDX-License-Identifier: GPL-3.0-or-later
// ToolDialog: the base of the Tools dialogs beside the main window: their names, the design
// on screen they follow, and the one rule for their figures.
#pragma once

#include "designkinds.h"
#include "designstate.h"

#include <QDialog>

#include <optional>

class DesignLosses;
class QLabel;
class TFtav;

// Whether a tool's figures come from the design on screen: its action is then enabled only
// while Plot is.
enum class ToolNeeds { Nothing, CompletedDesign };

// What names a tool: the Tools menu's item (with its mnemonic), the object names of the
// action and of the dialog, the dialog's caption.
struct ToolFacts
{
    const char16_t *menuText;
    const char *actionName;
    const char *dialogName;
    const char16_t *caption;
    ToolNeeds needs;
};

// What every tool is given: the main window (its inputs, its menus and the design on screen),
// the design state it ran, and the one loss set of the design on screen.
struct ToolContext
{
    TFtav &window;
    const DesignState &state;
    DesignLosses &losses;
};

// The rule for every figure a tool shows: it always belongs to the design on screen and the
// dialog's inputs as they are now. Whenever one of them changes (a run completes, an input of
// the main window is edited after it, a design file is opened, the losses or one of the
// dialog's own inputs change) refresh() computes every figure at once, or, when the design
// is not there or an input cannot be used, clears them all and says why in the status line.
class ToolDialog : public QDialog
{
    Q_OBJECT

public:
    ToolDialog(const ToolContext &context, const ToolFacts &facts);

    // The design on screen while its results belong to the inputs (Plot enabled), none
    // otherwise; the dialog refreshes.
    void follow(std::optional<DesignKind> design);
    std::optional<DesignKind> design() const { return m_design; }
    const ToolFacts &facts() const { return m_facts; }

    // The design the figures are of ("Low-pass design, energy in C1 (v1 = 5.000 kV), mode
    // 1,2; energy transfer time 15.83 µs"), or that there is none.
    QLabel *designLabel;
    // What the figures were computed with, or why there are none (in red for a refused input).
    QLabel *statusLabel;

public slots:
    void refresh();

protected:
    // Called by follow() before the refresh, for a dialog whose inputs take something of the
    // design on screen.
    virtual void designFollowed(std::optional<DesignKind> design) { (void)design; }
    // Shows every figure and the status line; throws whatever refuses the inputs (its message
    // is shown).
    virtual void compute() = 0;
    // Empties every figure.
    virtual void clearResults() = 0;

    void showStatus(const QString &text);
    void showRefusal(const QString &text);

    TFtav &window() const { return m_context.window; }
    const DesignState &state() const { return m_context.state; }
    DesignLosses &losses() const { return m_context.losses; }

private:
    void showDesign();
    QString noDesignReason() const;

    ToolContext m_context;
    ToolFacts m_facts;
    std::optional<DesignKind> m_design;
};

// The heading of a completed design of `kind` in `state`, as every tool shows it.
QString designHeading(DesignKind kind, const DesignState &state);
