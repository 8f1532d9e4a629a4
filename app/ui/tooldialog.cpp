// SPDX-License-Identifier: GPL-3.0-or-later
#include "tooldialog.h"

#include "designlosses.h"
#include "engineering.h"
#include "faults.h"
#include "mainwindow.h"
#include "partstext.h"
#include "valuefile.h"

#include <QLabel>

#include <exception>

using namespace Qt::StringLiterals;

// Keeps a tool's figures in step with the design on screen. A call to follow stores the design,
// updates the heading, lets the subclass react and then refreshes; refresh either has compute fill
// in the figures or clears them and puts the reason in the status line. The constructor does not
// refresh, because compute and clearResults are pure virtual and belong to a subclass not yet
// constructed.
QString designHeading(DesignKind kind, const DesignState &state)
{
    QString title = QString::fromLatin1(networkTitle(kind));
    title[0] = title[0].toUpper();
    const QString start = state.energyInL1
        ? u"L1 (i1 = %1)"_s.arg(
            QString::fromStdString(EngineeringStr(double(state.i1Initial.value()), "A", 4)))
        : u"C1 (v1 = %1)"_s.arg(
            QString::fromStdString(EngineeringStr(double(state.v1Initial.value()), "V", 4)));
    // The first arg call fills %1 and %2 in one pass; each later call fills the lowest number
    // left, so k = 1 and l = 2 give "mode 1,2".
    return u"%1 design, energy in %2, mode %3,%4; energy transfer time %5"_s.arg(title, start)
        .arg(state.k)
        .arg(state.l)
        .arg(QString::fromStdString(
            EngineeringStr(double(energyTransferTime(state).value()), "s", 4)));
}

ToolDialog::ToolDialog(const ToolContext &context, const ToolFacts &facts)
    : QDialog(&context.window)
    , m_context(context)
    , m_facts(facts)
{
    setObjectName(QLatin1String(facts.dialogName));
    setWindowTitle(QString::fromUtf16(facts.caption));
    setModal(false);
    designLabel = new QLabel(this);
    designLabel->setObjectName(u"DesignLabel"_s);
    designLabel->setWordWrap(true);
    designLabel->setVisible(facts.needs == ToolNeeds::CompletedDesign);
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(u"StatusLabel"_s);
    statusLabel->setWordWrap(true);
    statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void ToolDialog::follow(std::optional<DesignKind> design)
{
    // Stored first, because showDesign and refresh read m_design, and so does design() when called
    // from designFollowed.
    m_design = design;
    showDesign();
    designFollowed(design);
    refresh();
}

void ToolDialog::showDesign()
{
    if (m_facts.needs != ToolNeeds::CompletedDesign)
        return;
    designLabel->setText(m_design ? designHeading(*m_design, state())
                                  : u"No completed design on screen."_s);
}

QString ToolDialog::noDesignReason() const
{
    if (window().lastDesign())
        return u"The main window's inputs changed after the last design run: press a design "
               "button to see the figures of the inputs on screen."_s;
    return u"Press a design button in the main window: the figures are of its design."_s;
}

void ToolDialog::refresh()
{
    if (m_facts.needs == ToolNeeds::CompletedDesign && !m_design) {
        clearResults();
        showStatus(noDesignReason());
        return;
    }
    std::string message;
    try {
        compute();
        return;
    } catch (const std::exception &error) {
        // Copied, since the text behind what() may go with the exception when the handler ends.
        message = error.what();
    }
    // Empties whatever compute had already shown before it threw.
    clearResults();
    // The command line's loss options read as the loss fields' names.
    showRefusal(QString::fromStdString(lossFieldMessage(withFullStop(message))));
}

void ToolDialog::showStatus(const QString &text)
{
    statusLabel->setText(text);
    // An empty style sheet removes the red left by an earlier showRefusal.
    statusLabel->setStyleSheet(QString());
}

void ToolDialog::showRefusal(const QString &text)
{
    statusLabel->setText(text);
    statusLabel->setStyleSheet(u"color: #c00000"_s);
}
