// SPDX-License-Identifier: GPL-3.0-or-later
// DesignLosses: the one set of losses of the design on screen, as typed, which every Tools
// dialog that takes losses edits and shows, and which the design file keeps.
#pragma once

#include "designfile.h"
#include "lossynetwork.h"

#include <QObject>

// The losses belong to the design on screen as its inputs do: they stay when another design
// button is pressed, and a design file opened brings its own (none: lossless). The set starts
// lossless.
class DesignLosses : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const LossTexts &texts() const { return m_texts; }
    // Takes the texts (blanks around them dropped, an empty text is none) and emits changed()
    // when they differ from those held.
    void setTexts(const LossTexts &texts);

    // The losses read and checked as the command line reads its loss options, so that a text
    // means the same in every dialog and in `tav4 losses`. Throws DesignInputError for a text
    // that is no number and LossInputError for a value no network can have; both name the
    // option ("--Q1").
    LossInputs inputs() const;

signals:
    void changed();

private:
    LossTexts m_texts;
};

// A message that names the command line's loss options ("--Q1 \"x\": ...", "--rload: ...") in
// the words of the loss fields ("Q1 \"x\": ...", "Load: ..."); any other message as it is.
std::string lossFieldMessage(const std::string &message);
