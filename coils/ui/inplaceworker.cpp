// SPDX-License-Identifier: GPL-3.0-or-later
#include "inplaceworker.h"

#include "faults.h"

#include <exception>

// Runs one computation at a time on its own thread and reports the outcome by signal. Each
// accepted request raises m_latest, and finish, queued back to this object's thread, emits only if
// its number is still the latest. The computation works on its own copy of the secondary and
// leaves the members alone.
InPlaceWorker::InPlaceWorker(QObject *parent)
    : QObject(parent)
{
}

InPlaceWorker::~InPlaceWorker() = default;

void InPlaceWorker::request(const SecondaryInPlace &secondary)
{
    if (m_requested == secondary)
        return;
    m_requested = secondary;
    ++m_latest;
    if (m_running)
        m_waiting = secondary;
    else
        start(secondary, m_latest);
}

void InPlaceWorker::cancel()
{
    m_waiting.reset();
    m_requested.reset();
    // The new number makes the running answer stale, and counting it as answered ends pending() at
    // once.
    m_answered = ++m_latest;
}

void InPlaceWorker::start(const SecondaryInPlace &secondary, unsigned long long request)
{
    m_running = true;
    m_thread = std::jthread([this, secondary, request] {
        Answer answer;
        try {
            answer.figures = secondaryInPlace(secondary);
        } catch (const Fault &fault) {
            answer.message = QString::fromStdString(fault.message());
        } catch (const std::exception &error) {
            answer.message = QString::fromLocal8Bit(error.what());
        }
        // The destructor joins this thread before the object goes, so `this` is still there;
        // an answer posted then is dropped with the object.
        QMetaObject::invokeMethod(
            this, [this, answer, request] { finish(answer, request); }, Qt::QueuedConnection);
    });
}

void InPlaceWorker::finish(const Answer &answer, unsigned long long request)
{
    m_thread.join();
    m_running = false;
    if (m_waiting) {
        const SecondaryInPlace next = *m_waiting;
        m_waiting.reset();
        // The request that waited was the last one accepted, so m_latest is its number.
        start(next, m_latest);
        return;
    }
    if (request != m_latest)
        return;
    m_answered = request;
    if (answer.figures)
        emit computed(*answer.figures);
    else
        emit refused(answer.message);
}
