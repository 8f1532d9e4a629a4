// SPDX-License-Identifier: GPL-3.0-or-later
// Ends a start-up benchmark program once its main window has been shown and painted.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

// Install right after window.show(): the window's first expose paints it (synchronously),
// and the event loop quits as soon as that has returned.
class QuitAfterFirstExpose : public QObject
{
public:
    explicit QuitAfterFirstExpose(QWidget &window)
    {
        QWindow *handle = window.windowHandle();
        if (handle && handle->isExposed())
            quitSoon();
        else if (handle)
            handle->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !m_quitting)
            quitSoon();
        return false;
    }

private:
    void quitSoon()
    {
        m_quitting = true;
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }

    bool m_quitting = false;
};
