// SPDX-License-Identifier: GPL-3.0-or-later
#include "interruptiblecall.h"

#include "interruption.h"

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace py = pybind11;

// The calling thread and the worker share these locals: the interrupt flag, the caught exception,
// and `done` under the mutex. The caller waits without the GIL and takes it back only to check
// signals. The join comes before either exception is raised, because the worker refers to this
// stack frame.
void runInterruptibly(const std::function<void()> &work)
{
    std::atomic<bool> interrupt { false };
    std::exception_ptr failure;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread worker([&] {
        {
            const InterruptionScope scope(interrupt);
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        }
        const std::lock_guard lock(mutex);
        done = true;
        ended.notify_one();
    });
    bool raised = false; // a signal handler raised: its exception waits in this thread
    {
        py::gil_scoped_release release;
        std::unique_lock lock(mutex);
        while (!ended.wait_for(lock, std::chrono::milliseconds(20), [&] { return done; })) {
            // The handler's exception is already pending, so signals are not checked again; only
            // the end of the work is awaited.
            if (raised)
                continue;
            // The mutex is free while the GIL is awaited, so a finishing worker can still set
            // `done`.
            lock.unlock();
            {
                py::gil_scoped_acquire acquire;
                if (PyErr_CheckSignals() != 0) {
                    raised = true;
                    interrupt = true;
                }
            }
            lock.lock();
        }
    }
    worker.join();
    if (raised)
        throw py::error_already_set();
    if (failure)
        std::rethrow_exception(failure);
}
