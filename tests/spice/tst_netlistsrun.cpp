// SPDX-License-Identifier: GPL-3.0-or-later
// Every network's exported netlist runs in the circuit simulator as written: "ngspice -b
// FILE" without a control block runs the transient and prints the Fourier analysis of its
// nodes at the harmonics of w0, whose strongest are the network's natural frequencies.
#include "designednetwork.h"
#include "networkexports.h"
#include "ngspice.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace {

struct Case
{
    QString tag;
    DesignedNetwork network;
    NetworkLossInputs losses;
    spice::TransientRun run;
    QString failure;
};

// The multipliers of the natural frequencies: k and l, or those of the higher-order network.
std::set<int> multipliersOf(const DesignedNetwork &network)
{
    if (network.higherOrder)
        return std::set<int>(network.higherOrder->inputs.multipliers.begin(),
                             network.higherOrder->inputs.multipliers.end());
    return { network.state.k, network.state.l };
}

} // namespace

class TestNetlistsRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printsItsFigures_data();
    void printsItsFigures();

private:
    QTemporaryDir m_dir;
    std::vector<Case> m_cases;
};

void TestNetlistsRun::initTestCase()
{
    if (spice::program().isEmpty())
        QSKIP("ngspice is not installed");
    QVERIFY(m_dir.isValid());
    for (const NetworkKind kind : networkKinds) {
        for (const bool lossy : { false, true }) {
            Case c;
            c.tag = QString::fromLatin1(networkName(kind)) + (lossy ? u" with losses"_s : u""_s);
            DesignDescription description;
            description.network = kind;
            c.network = designNetwork(description);
            if (lossy) {
                for (size_t j = 0; j < coilCount(kind); ++j)
                    c.losses.Q[j] = 100;
                c.losses.rload = 1e7L;
            }
            c.run.directory = m_dir.filePath(QString::number(m_cases.size()));
            QVERIFY(QDir().mkpath(c.run.directory));
            c.run.netlist = QString::fromStdString(networkNetlist(c.network, c.losses));
            m_cases.push_back(std::move(c));
        }
    }
    std::vector<spice::TransientRun> runs;
    for (const Case &c : m_cases)
        runs.push_back(c.run);
    const QStringList errors = spice::runAll(runs, QThread::idealThreadCount(), 60000);
    for (size_t n = 0; n < m_cases.size(); ++n)
        m_cases[n].failure = errors[qsizetype(n)];
}

void TestNetlistsRun::printsItsFigures_data()
{
    QTest::addColumn<int>("index");
    for (size_t n = 0; n < m_cases.size(); ++n)
        QTest::newRow(qPrintable(m_cases[n].tag)) << int(n);
}

// A Fourier table for every node the netlist names, whose harmonics beyond 1 % of the largest
// are the multipliers of the natural frequencies (10 % with losses: the damped waves spread
// into the harmonics around them).
void TestNetlistsRun::printsItsFigures()
{
    QFETCH(int, index);
    const Case &c = m_cases[size_t(index)];
    QVERIFY2(c.failure.isEmpty(), qPrintable(c.failure));
    QVERIFY(!c.run.netlist.contains(u".control"_s));
    const QString log = spice::readLog(c.run);
    QVERIFY2(!log.contains(u"no simulations run"_s), qPrintable(log));
    const QStringList tables = log.split(u"Fourier analysis for "_s).mid(1);
    const size_t nodes = c.network.higherOrder ? coilCount(c.network.kind()) : 2;
    QCOMPARE(size_t(tables.size()), nodes);
    static const QRegularExpression row(uR"(^\s*(\d+)\s+(\S+)\s+(\S+)\s)"_s);
    for (const QString &table : tables) {
        std::vector<double> magnitudes;
        for (const QString &line : table.split(u'\n')) {
            const QRegularExpressionMatch m = row.match(line);
            if (m.hasMatch() && m.captured(1).toInt() == int(magnitudes.size()))
                magnitudes.push_back(m.captured(3).toDouble());
        }
        QVERIFY2(magnitudes.size() > size_t(*multipliersOf(c.network).rbegin()),
                 qPrintable(table.left(200)));
        const double largest = *std::max_element(magnitudes.begin(), magnitudes.end());
        std::set<int> strong;
        for (size_t h = 0; h < magnitudes.size(); ++h) {
            if (magnitudes[h] > (c.losses.any() ? 0.1 : 0.01) * largest)
                strong.insert(int(h));
        }
        // A node may lack a frequency (the middle node of 1:2:3 holds none of 2 w0).
        const std::set<int> expected = multipliersOf(c.network);
        QVERIFY2(std::includes(expected.begin(), expected.end(), strong.begin(), strong.end()),
                 qPrintable(table.left(600)));
    }
}

QTEST_GUILESS_MAIN(TestNetlistsRun)
#include "tst_netlistsrun.moc"
