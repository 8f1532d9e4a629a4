// SPDX-License-Identifier: GPL-3.0-or-later
// Cross-check of the response for arbitrary element values with the circuit simulator: each
// designed network, with its elements changed by a few percent, simulated by ngspice from the
// mode's initial state must follow the closed-form response and reach the same efficiency.
#include "designedrealnetwork.h"
#include "efficiency.h"
#include "ngspice.h"
#include "response.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Pair
{
    int k;
    int l;
};

struct Perturbation
{
    const char *tag;
    std::array<double, 6> change; // relative, by Element: C1, L1, L2, C2, C3, k12
};

// clang-format off
const Pair pairsEnergyInC1[] = { {1, 2}, {3, 4} };
const Pair pairsEnergyInL1[] = { {1, 3}, {3, 5} };
const Perturbation perturbations[] = {
    { "C2 +5%",         {  0,     0,     0,     0.05,  0,     0     } },
    { "L1 -3% C1 +4%",  {  0.04, -0.03,  0,     0,     0,     0     } },
    { "all mixed",      { -0.05,  0.04,  0.03, -0.02,  0.05, -0.02  } },
    { "C2 -20% L2 +10%", {  0,     0,     0.10, -0.20,  0,     0     } },
};
// clang-format on

const double initialVoltage = 1000; // V on C1 (and C2 in the capacitive networks)
const double initialCurrent = 1; // A in L1

// The simulator's vectors, in the order of NodeState's fields.
const QStringList vectors = { "v(1)", "i(l1)", "v(2)", "i(l2)" };
const char *const traceNames[] = { "v1", "i1", "v2", "i2" };

double field(const NodeState &s, int trace)
{
    const double fields[] = { s.v1, s.i1, s.v2, s.i2 };
    return fields[trace];
}

struct Case
{
    QString tag;
    RealNetwork network;
    spice::TransientRun run;
    spice::Table table;
    QString failure;
};

QStringList elements(const RealNetwork &n)
{
    const double v1 = n.energyInL1 ? 0 : initialVoltage;
    const double i1 = n.energyInL1 ? initialCurrent : 0;
    QStringList lines = {
        spice::element("C1", "1", "0", n.value(Element::C1), v1),
        spice::element("L1", "1", "0", n.value(Element::L1), i1),
    };
    switch (n.kind) {
    case DesignKind::LowPass:
        lines << spice::element("L2", "1", "2", n.value(Element::L2), 0)
              << spice::element("C2", "2", "0", n.value(Element::C2), 0);
        break;
    case DesignKind::Asymmetrical:
    case DesignKind::Symmetrical:
        lines << spice::element("C2", "1", "2", n.value(Element::C2), v1)
              << spice::element("L2", "2", "0", n.value(Element::L2), 0);
        if (n.value(Element::C3) != 0)
            lines << spice::element("C3", "2", "0", n.value(Element::C3), 0);
        break;
    case DesignKind::Transformer:
        lines << spice::element("L2", "2", "0", n.value(Element::L2), 0)
              << spice::element("C2", "2", "0", n.value(Element::C2), 0)
              << QStringLiteral("K12 L1 L2 %1").arg(n.value(Element::k12), 0, 'g', 17);
        break;
    }
    return lines;
}

// The share of the initial energy in the output capacitance, from the simulated voltages.
double simulatedShare(const RealNetwork &n, double v1, double v2)
{
    const double C1 = n.value(Element::C1), C2 = n.value(Element::C2), C3 = n.value(Element::C3);
    double initial = 0.5 * n.value(Element::L1) * initialCurrent * initialCurrent;
    if (!n.energyInL1) {
        const bool capacitive
            = n.kind == DesignKind::Asymmetrical || n.kind == DesignKind::Symmetrical;
        initial = 0.5 * (capacitive ? C1 + C2 : C1) * initialVoltage * initialVoltage;
    }
    double output = 0.5 * C2 * v2 * v2;
    if (n.kind == DesignKind::Asymmetrical)
        output = 0.5 * (C3 + C1 * C2 / (C1 + C2)) * v2 * v2;
    else if (n.kind == DesignKind::Symmetrical)
        output = 0.5 * (C2 * (v1 - v2) * (v1 - v2) + C3 * v2 * v2);
    return output / initial;
}

} // namespace

class TestPartsSpice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void response_data();
    void response();

private:
    QTemporaryDir m_dir;
    std::vector<Case> m_cases;
    double m_worstDeviation = 0; // of the current case: a share of the trace's peak
};

void TestPartsSpice::initTestCase()
{
    if (spice::program().isEmpty())
        QFAIL("ngspice is not installed; the circuit-simulator cross-check needs it "
              "(Debian package ngspice, installed by tools/install-deps.sh test)");
    QVERIFY(m_dir.isValid());
    for (const DesignNames &design : designKinds) {
        for (const bool energyInL1 : { false, true }) {
            for (const Pair pair : energyInL1
                     ? std::vector<Pair>(std::begin(pairsEnergyInL1), std::end(pairsEnergyInL1))
                     : std::vector<Pair>(std::begin(pairsEnergyInC1), std::end(pairsEnergyInC1))) {
                for (const Perturbation &perturbation : perturbations) {
                    Case c;
                    c.tag = QStringLiteral("%1 %2 %3,%4 %5")
                                .arg(design.name, energyInL1 ? "L1" : "C1")
                                .arg(pair.k)
                                .arg(pair.l)
                                .arg(perturbation.tag);
                    c.network = designedNetwork(design.kind, energyInL1, pair.k, pair.l);
                    for (const Element element : elementsOf(c.network))
                        c.network.value(element) *= 1 + perturbation.change[size_t(element)];
                    m_cases.push_back(c);
                }
            }
        }
    }

    std::vector<spice::TransientRun> runs;
    for (size_t index = 0; index < m_cases.size(); ++index) {
        Case &c = m_cases[index];
        spice::TransientRun &run = c.run;
        run.directory = m_dir.filePath(QString::number(index));
        QVERIFY(QDir().mkpath(run.directory));
        run.title = QStringLiteral("* %1").arg(c.tag);
        run.vectors = vectors;
        run.elements = elements(c.network);
        // The whole window of the efficiency, 0.5 to 1.5 transfer times; at least 4000
        // simulator steps per cycle of the faster mode.
        const NetworkResponse response(c.network);
        const double fastest
            = std::max(response.angularFrequencies()[0], response.angularFrequencies()[1]);
        run.tStop = 1.5 * c.network.transferTime;
        const double longestStep = 2 * 3.14159265358979323846 / fastest / 4000;
        run.tStep = run.tStop / std::ceil(run.tStop / longestStep);
        run.tMax = run.tStep;
        runs.push_back(run);
    }
    QElapsedTimer timer;
    timer.start();
    const QStringList errors = spice::runAll(runs, QThread::idealThreadCount(), 60000);
    qInfo("ngspice: %zu transient runs in %.1f s", runs.size(), timer.elapsed() / 1000.0);
    for (size_t index = 0; index < m_cases.size(); ++index) {
        Case &c = m_cases[index];
        c.failure = errors[qsizetype(index)];
        if (c.failure.isEmpty())
            c.failure = spice::readTable(c.run, c.table);
    }
}

void TestPartsSpice::response_data()
{
    QTest::addColumn<int>("index");
    for (size_t index = 0; index < m_cases.size(); ++index)
        QTest::newRow(m_cases[index].tag.toLatin1().constData()) << int(index);
}

// Each trace within 0.1 % of its peak at 600 times over the window's span, and the largest
// simulated output share within the window within 1e-4 of the efficiency.
void TestPartsSpice::response()
{
    QFETCH(int, index);
    const Case &c = m_cases[size_t(index)];
    QVERIFY2(c.failure.isEmpty(), qPrintable(c.failure));
    const double initial = c.network.energyInL1 ? initialCurrent : initialVoltage;
    const NetworkResponse response(c.network, initial);
    const double tEnd = 1.5 * c.network.transferTime;
    const int samples = 600;
    m_worstDeviation = 0;
    for (int trace = 0; trace < 4; ++trace) {
        double peak = 0, worst = 0, worstAt = 0;
        for (int n = 0; n <= samples; ++n) {
            const double t = tEnd * n / samples;
            const double closed = field(response.at(t), trace);
            peak = std::max(peak, std::abs(closed));
            const double deviation = std::abs(c.table.at(trace, t) - closed);
            if (deviation > worst) {
                worst = deviation;
                worstAt = t;
            }
        }
        m_worstDeviation = std::max(m_worstDeviation, worst / peak);
        QVERIFY2(worst <= 1e-3 * peak,
                 qPrintable(QStringLiteral("%1 deviates by %2 % of its peak at %3 s")
                                .arg(traceNames[trace])
                                .arg(100 * worst / peak)
                                .arg(worstAt)));
    }

    double simulated = 0;
    for (size_t n = 0; n < c.table.time.size(); ++n) {
        const double t = c.table.time[n];
        if (t >= 0.5 * c.network.transferTime && t <= tEnd)
            simulated = std::max(
                simulated, simulatedShare(c.network, c.table.columns[0][n], c.table.columns[2][n]));
    }
    const TransferEfficiency closed = transferEfficiency(c.network);
    qInfo("efficiency %.7f, simulated %.7f; worst trace deviation %.5f %% of its peak",
          closed.efficiency, simulated, 100 * m_worstDeviation);
    QVERIFY2(std::abs(simulated - closed.efficiency) <= 1e-4,
             qPrintable(QStringLiteral("simulated %1, closed form %2")
                            .arg(simulated, 0, 'f', 7)
                            .arg(closed.efficiency, 0, 'f', 7)));
}

QTEST_GUILESS_MAIN(TestPartsSpice)
#include "tst_partsspice.moc"
