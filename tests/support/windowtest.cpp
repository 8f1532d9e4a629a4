// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowtest.h"

#include <QDir>
#include <QTest>

#include <utility>

// Brackets the whole test program with a scratch folder and caught faults, and each test with a
// box guard and, if asked for, fresh windows. The setUp hooks run last on the way in, the tearDown
// hooks first on the way out.
WindowTest::WindowTest(PerTest perTest)
    : m_perTest(perTest)
{
}

WindowTest::~WindowTest() = default;

QStringList WindowTest::takeFaults()
{
    // Leaves the list empty, so cleanup sees only the faults a test did not take.
    return std::exchange(m_faults, {});
}

void WindowTest::initTestCase()
{
    QVERIFY(m_scratch.isValid());
    m_previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_scratch.path()));
    catchFaults();
    setUpTestCase();
}

void WindowTest::cleanupTestCase()
{
    tearDownTestCase();
    restoreFaultReporter();
    QDir::setCurrent(m_previousFolder);
}

void WindowTest::init()
{
    m_faults.clear();
    m_boxGuard = std::make_unique<BoxGuard>();
    if (m_perTest == PerTest::FreshWindows)
        openWindows();
    setUp();
}

void WindowTest::cleanup()
{
    tearDown();
    closeWindows();
    m_boxGuard.reset(); // fails the test when it had to close a box
    const QStringList untaken = takeFaults();
    if (!untaken.isEmpty())
        QFAIL(qPrintable(QStringLiteral("a fault box the test did not take: \"%1\"")
                             .arg(untaken.join(QStringLiteral("\", \"")))));
}
