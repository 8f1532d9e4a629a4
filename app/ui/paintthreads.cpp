// SPDX-License-Identifier: GPL-3.0-or-later
#include "paintthreads.h"

#include <QThreadPool>

#include <algorithm>
#include <latch>
#include <memory>

void startPaintThreads()
{
    constexpr int maxPaintThreads = 4;
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1); // idle threads stay
    pool->setMaxThreadCount(std::clamp(pool->maxThreadCount(), 1, maxPaintThreads));
    const int threads = pool->maxThreadCount() - pool->activeThreadCount();
    if (threads <= 0)
        return;
    // Each task holds its thread until all have started: the pool starts one thread per task
    // instead of running them one after another on one thread. The latches live as long as
    // the last task that uses them.
    struct Latches
    {
        explicit Latches(int count)
            : started(count)
            , done(count)
        {
        }
        std::latch started;
        std::latch done;
    };
    const auto latches = std::make_shared<Latches>(threads);
    for (int i = 0; i < threads; ++i) {
        pool->start([latches] {
            latches->started.arrive_and_wait();
            latches->done.count_down();
        });
    }
    latches->done.wait();
}
