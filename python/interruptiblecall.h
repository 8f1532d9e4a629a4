// SPDX-License-Identifier: GPL-3.0-or-later
// A computation of the module that Ctrl+C ends.
#pragma once

#include <functional>

// Runs `work` on a thread of its own with the interpreter lock released, while the calling
// thread looks for signals every 20 ms (Python runs its handlers there: SIGINT raises
// KeyboardInterrupt). When a handler raises, the work is asked to end (its loops throw
// Interrupted, see interruption.h), and once it has ended the handler's exception is raised;
// otherwise an exception of the work is rethrown.
void runInterruptibly(const std::function<void()> &work);
