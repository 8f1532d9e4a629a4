// SPDX-License-Identifier: GPL-3.0-or-later
// Ending a long computation from another thread: its loops poll a flag and throw Interrupted.
#pragma once

#include <atomic>
#include <stdexcept>

// The computation was asked to end before it completed; it holds no result.
class Interrupted : public std::runtime_error
{
public:
    Interrupted();
};

// While it exists, the computations of the thread that made it end at their next check once
// `flag` is set, from any thread (a Python caller's Ctrl+C). Scopes nest; a computation that
// runs on worker threads of its own hands its flag to them (interruptionFlag).
class InterruptionScope
{
public:
    explicit InterruptionScope(const std::atomic<bool> &flag);
    ~InterruptionScope();
    InterruptionScope(const InterruptionScope &) = delete;
    InterruptionScope &operator=(const InterruptionScope &) = delete;

private:
    const std::atomic<bool> *m_previous;
};

// The flag the current thread's computations poll; null outside every scope.
const std::atomic<bool> *interruptionFlag();

// Throws Interrupted when the flag is set: the current thread's, or the one given. Cheap
// enough for every step of a loop.
void checkInterruption();
inline void checkInterruption(const std::atomic<bool> *flag)
{
    if (flag && flag->load(std::memory_order_relaxed))
        throw Interrupted();
}
