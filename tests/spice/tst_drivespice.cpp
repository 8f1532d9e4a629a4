// SPDX-License-Identifier: GPL-3.0-or-later
// Cross-check of the driven burst with the circuit simulator: the exported netlist, whose
// behavioural bridge follows the sign of i1 by itself, run by ngspice with tight tolerances,
// must reach the peaks of |i1| and |v2| in every half cycle and the end state that the closed
// form gives.
#include "drivecase.h"
#include "drivenetlist.h"
#include "ngspice.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>
#include <functional>

namespace {

// The simulator's steps of at most 1/50000 of the shortest half cycle with relative
// tolerances of 1e-12 reach seven to eight digits of the peaks and of the end state (its
// switchings at weak zeros of i1, as the tap's last half cycles have, move most); its table,
// resampled at that step, meets each peak within (pi / 50000)^2 / 2 of it.
constexpr double tolerance = 1e-6; // of the burst's largest |i1|, |v2| or |v1|

using Setup = std::function<void(DriveRequest &)>;

struct Case
{
    QString tag;
    DriveAnalysis analysis;
    spice::TransientRun run;
    spice::Table table;
    QString failure;
};

QString tightened(QString netlist, const DriveAnalysis &a)
{
    double shortest = double(a.burst.endTime());
    for (const DriveHalfCycle &h : a.burst.halfCycles)
        shortest = std::min(shortest, double(h.end - h.start));
    const double end = double(a.burst.endTime());
    // A whole number of steps to the end, so that the resampled table ends there.
    const double step = end / std::ceil(end / (shortest / 50000));
    netlist.replace(QRegularExpression(QStringLiteral("\\.tran [^\\n]*\\n")),
                    QStringLiteral(".options reltol=1e-12 abstol=1e-9 vntol=1e-9 chgtol=1e-18 "
                                   "method=trap\n.tran %1 %2 0 %1 uic\n")
                        .arg(step, 0, 'g', 17)
                        .arg(end, 0, 'g', 17));
    netlist.replace(QStringLiteral(".end\n"),
                    QStringLiteral(".control\nset wr_singlescale\nset wr_vecnames\n"
                                   "option numdgt=17\nrun\nlinearize v(in) i(vs) v(out) i(l2)\n"
                                   "wrdata %1 v(in) i(vs) v(out) i(l2)\n"
                                   "quit\n.endc\n.end\n")
                        .arg(spice::transientTableName));
    return netlist;
}

} // namespace

class TestDriveSpice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void burst_data();
    void burst();

private:
    QTemporaryDir m_dir;
    std::vector<Case> m_cases;
};

// Every case's netlist at once, in parallel.
void TestDriveSpice::initTestCase()
{
    if (spice::program().isEmpty())
        QSKIP("ngspice is not installed");
    QVERIFY(m_dir.isValid());
    const std::vector<std::pair<QString, Setup>> rows {
        { "lossless", [](DriveRequest &) {} },
        { "lossy, load, streamers",
          [](DriveRequest &r) {
              r.losses.Q1 = 60;
              r.losses.Q2 = 150;
              r.losses.rload = 3e5L;
              r.losses.streamer = 2e-10L;
              r.settings.halfCycles = 14;
          } },
        { "half bridge, detuned",
          [](DriveRequest &r) {
              r.settings.bridge = Bridge::Half;
              r.L1 = 120e-6L;
          } },
        { "ramped bus",
          [](DriveRequest &r) {
              r.settings.halfCycles.reset();
              r.settings.onTime = 320e-6L;
              r.settings.qcwStart = 20;
          } },
        { "open-loop start",
          [](DriveRequest &r) {
              r.settings.start = OpenLoopStart { 17e3L, 3 };
          } },
        { "lead, tight coupling",
          [](DriveRequest &r) {
              r.k12 = 0.45L;
              r.settings.lead = 8e-7L;
          } },
        { "tap solved",
          [](DriveRequest &r) {
              r.L1 = 0;
              r.solveL1 = true;
          } },
    };
    for (const auto &[tag, setup] : rows) {
        DriveRequest r = exampleDrive();
        setup(r);
        Case c;
        c.tag = tag;
        c.analysis = analyzeDrive(r);
        c.run.directory = m_dir.filePath(QString::number(m_cases.size()));
        QVERIFY(QDir().mkpath(c.run.directory));
        c.run.vectors = { "v(in)", "i(vs)", "v(out)", "i(l2)" };
        c.run.tStop = double(c.analysis.burst.endTime());
        c.run.netlist = tightened(QString::fromStdString(driveNetlist(c.analysis)), c.analysis);
        m_cases.push_back(std::move(c));
    }
    std::vector<spice::TransientRun> runs;
    for (const Case &c : m_cases)
        runs.push_back(c.run);
    const QStringList errors = spice::runAll(runs, QThread::idealThreadCount(), 300000);
    for (size_t i = 0; i < m_cases.size(); ++i) {
        m_cases[i].failure = errors[qsizetype(i)];
        if (m_cases[i].failure.isEmpty())
            m_cases[i].failure = spice::readTable(m_cases[i].run, m_cases[i].table);
    }
}

void TestDriveSpice::burst_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < m_cases.size(); ++i)
        QTest::newRow(qPrintable(m_cases[i].tag)) << int(i);
}

void TestDriveSpice::burst()
{
    QFETCH(int, index);
    const Case &c = m_cases[size_t(index)];
    QVERIFY2(c.failure.isEmpty(), qPrintable(c.failure));
    const DriveBurst &b = c.analysis.burst;
    const spice::Table &t = c.table;
    double v1Scale = 0;
    for (const DriveHalfCycle &h : b.halfCycles)
        v1Scale = std::max(v1Scale, std::abs(double(h.state[V1])));
    // The simulator's largest |i1| and |v2| over each half cycle.
    size_t row = 0;
    double worst = 0;
    for (const DriveHalfCycle &h : b.halfCycles) {
        double i1 = 0, v2 = 0;
        for (; row < t.time.size() && t.time[row] <= double(h.end); ++row) {
            i1 = std::max(i1, std::abs(t.columns[I1][row]));
            v2 = std::max(v2, std::abs(t.columns[V2][row]));
        }
        // A peak at a switching itself, between two rows.
        v2 = std::max(
            { v2, std::abs(t.at(V2, double(h.start))), std::abs(t.at(V2, double(h.end))) });
        const double di1 = std::abs(i1 - double(h.i1Peak.value)) / double(b.i1Peak.value);
        const double dv2 = std::abs(v2 - double(h.v2Peak.value)) / double(b.v2Peak.value);
        worst = std::max({ worst, di1, dv2 });
        QVERIFY2(di1 <= tolerance && dv2 <= tolerance,
                 qPrintable(QStringLiteral("half cycle ending at %1 s: |i1| %2 against %3, |v2| "
                                           "%4 against %5")
                                .arg(double(h.end))
                                .arg(i1)
                                .arg(double(h.i1Peak.value))
                                .arg(v2)
                                .arg(double(h.v2Peak.value))));
    }
    const DriveState &x = b.end();
    const double end = double(b.endTime());
    const double scales[]
        = { v1Scale, double(b.i1Peak.value), double(b.v2Peak.value),
            double(b.v2Peak.value) * double(c.analysis.network.C2)
                / std::sqrt(double(c.analysis.network.L2 * c.analysis.network.C2)) };
    // The table's columns are v1, i1, v2, i2, in the order of the state.
    for (const DriveRow column : { V1, I1, V2, I2 }) {
        const double deviation
            = std::abs(t.at(column, end) - double(x[size_t(column)])) / scales[column];
        worst = std::max(worst, deviation);
        QVERIFY2(deviation <= tolerance,
                 qPrintable(QStringLiteral("end state %1: %2 against %3")
                                .arg(int(column))
                                .arg(t.at(column, end))
                                .arg(double(x[size_t(column)]))));
    }
    qInfo("%s: worst deviation %.2g", qPrintable(c.tag), worst);
}

QTEST_GUILESS_MAIN(TestDriveSpice)
#include "tst_drivespice.moc"
