// SPDX-License-Identifier: GPL-3.0-or-later
// Windows that several benchmarks share: made on first use, deleted before the application.
#pragma once

#include <functional>
#include <memory>

// Runs every registered release, last first; main calls it before QApplication goes.
void releaseSharedWindows();
void onRelease(std::function<void()> release);

// The window of type T and number id, made by make() on first use.
template<typename T, int id, typename Make> T &sharedWindow(Make make)
{
    static std::unique_ptr<T> window;
    if (!window) {
        window = make();
        onRelease([] { window.reset(); });
    }
    return *window;
}
