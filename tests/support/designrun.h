// SPDX-License-Identifier: GPL-3.0-or-later
// The design tests' runner: one design run with its log and outcome, the inputs of a
// multiplier pair, the list pairs each mode takes, and the bytes of a file.
#pragma once

#include "designs.h"
#include "filebytes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

struct DesignRunResult
{
    DesignState state; // as the run left it, fault or not
    QList<QByteArray> lines; // the log lines as the design gives them (Latin-1)
    bool completed = false; // false: refused, or stopped by a fault
    QString fault; // the fault box text, empty when no fault ended the run
    bool floatingPointFault = false; // the fault was a FloatFault (not a file error)

    QStringList log() const;
};

// Runs the design from `before`, with the value file where `destination` says, catching
// a fault as its box text.
DesignRunResult runDesign(DesignKind kind, const InputTexts &texts, const DesignState &before = {},
                          const ValueFileDestination &destination = {});

// The main window's defaults with the given mode and multiplier texts.
InputTexts pairInputs(TransferMode mode, const std::string &k, const std::string &l);
InputTexts pairInputs(TransferMode mode, int k, int l);

// The pairs of the multiplier lists (k 1 to 20, l 2 to 21) that the mode accepts.
std::vector<std::pair<int, int>> listedPairs(TransferMode mode);
