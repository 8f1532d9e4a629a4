// SPDX-License-Identifier: GPL-3.0-or-later
// InPlaceWorker: the secondary in place computed off the window's thread, one computation at a
// time, so that an edit never waits for it.
#pragma once

#include "insitu.h"

#include <QObject>
#include <QString>

#include <optional>
#include <thread>

// A request while a computation runs waits, replacing any request that waited before; only the
// answer to the latest request is given, on the window's thread.
class InPlaceWorker : public QObject
{
    Q_OBJECT

public:
    explicit InPlaceWorker(QObject *parent = nullptr);
    ~InPlaceWorker() override; // waits for the computation that runs

    // A request for the secondary last requested (and not cancelled) is none.
    void request(const SecondaryInPlace &secondary);
    // Forgets the request that waits and the answer of the one that runs.
    void cancel();
    // A request not answered yet.
    bool pending() const { return m_running && m_answered < m_latest; }

signals:
    void computed(const InPlaceFigures &figures);
    void refused(const QString &message); // the secondary cannot be computed in place

private:
    struct Answer
    {
        std::optional<InPlaceFigures> figures;
        QString message;
    };
    void start(const SecondaryInPlace &secondary, unsigned long long request);
    void finish(const Answer &answer, unsigned long long request);

    std::jthread m_thread;
    bool m_running = false;
    std::optional<SecondaryInPlace> m_waiting;
    std::optional<SecondaryInPlace> m_requested; // the latest request
    unsigned long long m_latest = 0; // the number of the latest request
    unsigned long long m_answered = 0;
};
