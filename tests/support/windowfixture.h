// SPDX-License-Identifier: GPL-3.0-or-later
// The two windows of the program, wired together as the program wires them, and the fault
// box texts caught in place of the boxes: the parts of WindowTest, the window tests' base.
#pragma once

#include "faultreport.h"
#include "programwindows.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <memory>

class WindowFixture
{
protected:
    // Fresh windows on a fresh design state.
    void openWindows()
    {
        m_windows = std::make_unique<ProgramWindows>();
        m_state = &m_windows->state();
        m_main = &m_windows->mainWindow();
        m_wave = &m_windows->waveWindow();
    }

    void closeWindows()
    {
        m_state = nullptr;
        m_main = nullptr;
        m_wave = nullptr;
        m_windows.reset();
    }

    // Design button 1 to 4 of the main window.
    QPushButton *designButton(int number) const
    {
        QPushButton *const buttons[]
            = { m_main->Button1, m_main->Button2, m_main->Button3, m_main->Button4 };
        return buttons[number - 1];
    }

    // From now on fault texts land in m_faults instead of a box.
    void catchFaults()
    {
        m_previousReporter = setFaultReporter([this](const QString &text) { m_faults << text; });
    }

    void restoreFaultReporter() { setFaultReporter(m_previousReporter); }

    std::unique_ptr<ProgramWindows> m_windows;
    DesignState *m_state = nullptr;
    TFtav *m_main = nullptr;
    TFwave *m_wave = nullptr;
    QStringList m_faults; // the texts of the fault boxes, in order
    FaultReporter m_previousReporter;
};

// While it exists, closes every message box still open after two seconds, so that a test
// that shows a real box never waits for a click; the test fails when it had to close one,
// since nobody expected that box.
class BoxGuard
{
public:
    BoxGuard()
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible()) {
                    m_closed << box->text();
                    box->done(0);
                }
            }
        });
        m_timer.start(2000);
    }
    ~BoxGuard()
    {
        if (!m_closed.isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("a message box nobody expected: \"%1\"")
                                        .arg(m_closed.join(QStringLiteral("\", \"")))),
                         __FILE__, __LINE__);
    }
    BoxGuard(const BoxGuard &) = delete;
    BoxGuard &operator=(const BoxGuard &) = delete;

private:
    QTimer m_timer;
    QStringList m_closed;
};
