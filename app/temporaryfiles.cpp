// SPDX-License-Identifier: GPL-3.0-or-later
#include "temporaryfiles.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {

enum SlotState : int { Free, Filling, Held };

// One slot per temporary file written at the same time; writes beyond them are not guarded.
struct Slot
{
    std::atomic<int> state { Free };
    char path[PATH_MAX] {};
};

// Zero at compile time, so that the 64 KiB stay untouched until a file is written: a start
// that wrote them would fault in every page.
constinit std::array<Slot, 16> slots;

constexpr std::array<int, 4> endingSignals { SIGINT, SIGTERM, SIGHUP, SIGXFSZ };

// Async-signal-safe: unlink, sigaction and raise only. The signal is blocked while the handler
// runs, so the raised one ends the program with its default action as the handler returns.
void removeAndEnd(int signal)
{
    const int savedErrno = errno;
    for (Slot &slot : slots) {
        if (slot.state.load() == Held)
            ::unlink(slot.path);
    }
    struct sigaction action
    {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
    errno = savedErrno;
}

} // namespace

void removeTemporaryFilesOnSignals()
{
    for (const int signal : endingSignals) {
        struct sigaction current
        {
        };
        if (::sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO)
            || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction action
        {
        };
        action.sa_handler = removeAndEnd;
        sigfillset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

TemporaryFileGuard::TemporaryFileGuard(const std::string &path)
    : m_slot(-1)
{
    static std::once_flag installed;
    std::call_once(installed, removeTemporaryFilesOnSignals);
    if (path.size() >= PATH_MAX)
        return;
    for (size_t i = 0; i < slots.size(); ++i) {
        int expected = Free;
        if (slots[i].state.compare_exchange_strong(expected, Filling)) {
            std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
            slots[i].state.store(Held);
            m_slot = int(i);
            return;
        }
    }
}

TemporaryFileGuard::~TemporaryFileGuard()
{
    if (m_slot >= 0)
        slots[size_t(m_slot)].state.store(Free);
}
