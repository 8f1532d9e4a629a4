// SPDX-License-Identifier: GPL-3.0-or-later
// WindowTest: the base of every window test, with the usual Qt Test slots.
#pragma once

#include "windowfixture.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// For the whole test case the current folder is a scratch folder (value files land there)
// and fault boxes become texts in m_faults. Every test function gets the program's windows
// fresh (unless made with PerTest::NoWindows) and a BoxGuard, and fails in cleanup() on a fault box
// it did not take: a test that expects faults takes them with takeFaults().
//
// A test adds its own steps through the hooks, never by slots of the same names: the base's
// slots run the hooks inside them (setUp after the windows open, tearDown before they close).
class WindowTest : public QObject, protected WindowFixture
{
    Q_OBJECT

public:
    enum class PerTest { FreshWindows, NoWindows };
    explicit WindowTest(PerTest perTest = PerTest::FreshWindows);
    ~WindowTest() override;

protected:
    // The fault texts since the test began or the last take, in order; they count as taken.
    QStringList takeFaults();
    // The current folder of the test case.
    QString scratchFolder() const { return m_scratch.path(); }

    virtual void setUpTestCase() { }
    virtual void tearDownTestCase() { }
    virtual void setUp() { }
    virtual void tearDown() { }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

private:
    PerTest m_perTest;
    QTemporaryDir m_scratch;
    QString m_previousFolder;
    std::unique_ptr<BoxGuard> m_boxGuard;
};
