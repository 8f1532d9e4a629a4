// SPDX-License-Identifier: GPL-3.0-or-later
#include "interruption.h"

namespace {

// The flag of this thread's innermost scope. Each InterruptionScope saves the previous value and
// puts it back, so nested scopes must end in reverse order of their making.
thread_local const std::atomic<bool> *currentFlag = nullptr;

} // namespace

Interrupted::Interrupted()
    : std::runtime_error("Interrupted")
{
}

InterruptionScope::InterruptionScope(const std::atomic<bool> &flag)
    : m_previous(currentFlag)
{
    currentFlag = &flag;
}

InterruptionScope::~InterruptionScope()
{
    currentFlag = m_previous;
}

const std::atomic<bool> *interruptionFlag()
{
    return currentFlag;
}

void checkInterruption()
{
    checkInterruption(currentFlag);
}
