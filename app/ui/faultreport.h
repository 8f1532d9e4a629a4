// SPDX-License-Identifier: GPL-3.0-or-later
// The fault box: how a fault that ended an event handler reaches the user.
#pragma once

#include "faults.h"

#include <QString>

#include <functional>

// Receives the box text (the message with its full stop). Tests install one to capture it.
using FaultReporter = std::function<void(const QString &text)>;

// Shows the modal box captioned "tav4" with the error icon and one OK button, or hands the
// text to the installed reporter.
void reportFault(const std::string &message);

// The same for a UTF-8 message (one that holds a file name or a file's own text).
void reportUtf8Fault(const std::string &message);

// Installs a reporter in place of the box; an empty one restores the box. Returns the old one.
FaultReporter setFaultReporter(FaultReporter reporter);

// Runs one event handler; a Fault ends it and is reported. The one catch of an event.
void runGuarded(const std::function<void()> &handler);
