// SPDX-License-Identifier: GPL-3.0-or-later
// Cross-check of the four designs with the circuit simulator ngspice: the designed network,
// simulated from its initial state, must follow the closed forms that the waveform window plots.
#include "designs.h"
#include "faults.h"
#include "ngspice.h"
#include "synthesis.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>
#include <map>
#include <vector>

namespace {

enum class Topology { LowPass, Capacitive, Transformer };

struct Design
{
    const char *name;
    DesignRun run;
    Topology topology;
    // The capacitance that ends up holding the energy, as the design's gain takes it (F).
    long double (*outputCapacitance)(const DesignState &state);
};

const Design designs[] = {
    { "low-pass", runLowPassDesign, Topology::LowPass,
      [](const DesignState &s) { return s.C2.value(); } },
    { "asymmetrical", runAsymmetricalDesign, Topology::Capacitive,
      [](const DesignState &s) {
          return s.C3.value() + s.C2.value() * s.C1.value() / (s.C2.value() + s.C1.value());
      } },
    { "symmetrical", runSymmetricalDesign, Topology::Capacitive,
      [](const DesignState &s) { return s.C3.value() + s.C2.value(); } },
    { "transformer", runTransformerDesign, Topology::Transformer,
      [](const DesignState &s) { return s.C2.value(); } },
};

struct Pair
{
    int k;
    int l;
};

// clang-format off
const std::vector<Pair> pairsEnergyInC1 = { {1, 2}, {2, 3}, {1, 4}, {3, 4}, {9, 10}, {19, 20}, {20, 21} };
const std::vector<Pair> pairsEnergyInL1 = { {1, 3}, {3, 5}, {1, 7}, {17, 19}, {19, 21} };
// clang-format on
const QStringList fractionsInC3 = { "0", "0.5", "0.9" }; // texts of Ea

// The simulator's vectors, in this order. Node 1 carries v1 and node 2 carries v2. i(l1) is
// the current in L1 from node 1 to ground, the direction of the closed-form i1 in every
// network (the integral of v1/L1, or -C1 dv1/dt). i(l2) is the current in L2 in the direction
// of the closed-form i2: from node 2 to ground in the capacitive and transformer networks,
// from node 2 back to node 1 in the low-pass network (there i2 = -C2 dv2/dt).
const QStringList vectors = { "v(1)", "i(l1)", "v(2)", "i(l2)" };
const char *const traceNames[] = { "v1", "i1", "v2", "i2" };

const WaveformSamples &closedTrace(const WaveformSet &set, int trace)
{
    const WaveformSamples *traces[] = { &set.v1, &set.i1, &set.v2, &set.i2 };
    return *traces[trace];
}

struct Case
{
    const Design *design = nullptr;
    bool energyInL1 = false;
    Pair pair {};
    QString a; // text of the C3 share, capacitive designs only
    QString tag;

    QString failure; // why the case has no simulation to compare
    DesignState state;
    WaveformSet closed;
    std::vector<std::string> log;
    spice::TransientRun run;
    spice::Table table;
};

// The initial state the mode names: C1 charged to v1 (in the capacitive networks C2 too,
// with v2 = 0), or the current i1 in L1; everything else at rest.
QStringList elements(const Case &c)
{
    const DesignState &s = c.state;
    const double v1 = c.energyInL1 ? 0 : double(s.v1Initial.value());
    const double i1 = c.energyInL1 ? double(s.i1Initial.value()) : 0;
    QStringList lines = {
        spice::element("C1", "1", "0", double(s.C1.value()), v1),
        spice::element("L1", "1", "0", double(s.L1.value()), i1),
    };
    switch (c.design->topology) {
    case Topology::LowPass:
        lines << spice::element("L2", "2", "1", double(s.L2.value()), 0)
              << spice::element("C2", "2", "0", double(s.C2.value()), 0);
        break;
    case Topology::Capacitive:
        lines << spice::element("C2", "1", "2", double(s.C2.value()), v1)
              << spice::element("L2", "2", "0", double(s.L2.value()), 0);
        if (s.C3 != 0)
            lines << spice::element("C3", "2", "0", double(s.C3.value()), 0);
        break;
    case Topology::Transformer:
        lines << spice::element("L2", "2", "0", double(s.L2.value()), 0)
              << spice::element("C2", "2", "0", double(s.C2.value()), 0)
              << QStringLiteral("K12 L1 L2 %1").arg(double(s.k12.value()), 0, 'g', 17);
        break;
    }
    return lines;
}

// The closed forms end the transfer with v2 = +gain x initial value, so they start from
// +v1 (or +i1) or from its opposite, by the parities of k and l. The network is linear: the
// simulation from +v1 is compared with the closed forms times this sign.
double closedSign(const Case &c)
{
    const long double start = c.energyInL1 ? c.closed.i1[0].value() : c.closed.v1[0].value();
    return start < 0 ? -1 : 1;
}

double sampleTime(const WaveformSet &set, int sample)
{
    return double(set.tEnd.value()) * sample / waveformIntervals;
}

struct Worst
{
    double value = 0;
    QString where;

    void take(double candidate, const QString &at)
    {
        if (candidate >= value) {
            value = candidate;
            where = at;
        }
    }
};

} // namespace

class TestSpice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void waveforms_data();
    void waveforms();
    void energyTransfer_data();
    void energyTransfer();
    void cleanupTestCase();

private:
    void addRows();
    const Case &currentCase();

    QTemporaryDir m_dir;
    QString m_previousDir;
    std::vector<Case> m_cases;
    // Per "design, mode": the worst waveform deviation (fraction of the trace's peak) and the
    // worst departure of the output energy from the initial energy (fraction).
    std::map<std::pair<const Design *, bool>, Worst> m_worstDeviation;
    std::map<std::pair<const Design *, bool>, Worst> m_worstEnergy;
};

void TestSpice::initTestCase()
{
    if (spice::program().isEmpty())
        QFAIL("ngspice is not installed; the circuit-simulator cross-check needs it "
              "(Debian package ngspice, installed by tools/install-deps.sh test)");
    QVERIFY(m_dir.isValid());
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path())); // the designs write their value files here

    for (const Design &design : designs) {
        const bool capacitive = design.topology == Topology::Capacitive;
        for (const bool energyInL1 : { false, true }) {
            for (const Pair pair : energyInL1 ? pairsEnergyInL1 : pairsEnergyInC1) {
                for (const QString &a : capacitive ? fractionsInC3 : QStringList { QString() }) {
                    Case c;
                    c.design = &design;
                    c.energyInL1 = energyInL1;
                    c.pair = pair;
                    c.a = a;
                    c.tag = QStringLiteral("%1 %2 %3,%4")
                                .arg(design.name, energyInL1 ? "L1" : "C1")
                                .arg(pair.k)
                                .arg(pair.l);
                    if (capacitive)
                        c.tag += QStringLiteral(" a=%1").arg(a);
                    m_cases.push_back(c);
                }
            }
        }
    }

    for (size_t index = 0; index < m_cases.size(); ++index) {
        Case &c = m_cases[index];
        InputTexts texts; // the main window's defaults
        texts.k = std::to_string(c.pair.k);
        texts.l = std::to_string(c.pair.l);
        texts.transferMode = c.energyInL1 ? TransferMode::EnergyInL1 : TransferMode::EnergyInC1;
        if (!c.a.isEmpty())
            texts.a = c.a.toStdString();
        try {
            if (!c.design->run(c.state, texts,
                               [&c](const std::string &line) { c.log.push_back(line); }, {}))
                c.failure = QStringLiteral("the design did not complete: \"%1\"")
                                .arg(c.log.empty() ? QString() : QString::fromLatin1(c.log.back()));
            else
                c.closed = synthesizeWaveforms(c.state, CurrentUnit::Amperes);
        } catch (const Fault &fault) {
            c.failure = QStringLiteral("the design faulted: %1")
                            .arg(QString::fromStdString(fault.message()));
        }

        spice::TransientRun &run = c.run;
        run.directory = m_dir.filePath(QString::number(index));
        QVERIFY(QDir().mkpath(run.directory));
        run.title = QStringLiteral("* %1").arg(c.tag);
        run.vectors = vectors;
        if (c.failure.isEmpty()) {
            // One period of w0; at least 2000 simulator steps per cycle of the faster term.
            run.elements = elements(c);
            run.tStop = double(c.closed.tEnd.value());
            run.tStep = run.tStop / (10 * waveformIntervals);
            run.tMax = run.tStop / (2000 * std::max(std::abs(c.pair.k), std::abs(c.pair.l)));
        }
    }

    QElapsedTimer timer;
    timer.start();
    std::vector<size_t> simulated;
    std::vector<spice::TransientRun> toRun;
    for (size_t index = 0; index < m_cases.size(); ++index) {
        if (m_cases[index].failure.isEmpty()) {
            simulated.push_back(index);
            toRun.push_back(m_cases[index].run);
        }
    }
    const QStringList errors = spice::runAll(toRun, QThread::idealThreadCount(), 60000);
    qInfo("ngspice: %zu transient runs in %.1f s", toRun.size(), timer.elapsed() / 1000.0);
    for (size_t n = 0; n < simulated.size(); ++n) {
        Case &c = m_cases[simulated[n]];
        c.failure = errors[qsizetype(n)];
        if (c.failure.isEmpty())
            c.failure = spice::readTable(c.run, c.table);
    }
}

void TestSpice::addRows()
{
    QTest::addColumn<int>("index");
    for (size_t index = 0; index < m_cases.size(); ++index)
        QTest::newRow(m_cases[index].tag.toLatin1().constData()) << int(index);
}

const Case &TestSpice::currentCase()
{
    QFETCH(int, index);
    return m_cases[size_t(index)];
}

void TestSpice::waveforms_data()
{
    addRows();
}

// Every trace within 0.1 % of its peak at all 301 sample times of the plot.
void TestSpice::waveforms()
{
    const Case &c = currentCase();
    QVERIFY2(c.failure.isEmpty(), qPrintable(c.failure));
    const double sign = closedSign(c);
    const auto key = std::make_pair(c.design, c.energyInL1);
    for (int trace = 0; trace < 4; ++trace) {
        const WaveformSamples &closed = closedTrace(c.closed, trace);
        double peak = 0;
        for (const Extended sample : closed)
            peak = std::max(peak, double(std::abs(sample.value())));
        QVERIFY2(peak > 0, traceNames[trace]);
        double worst = 0;
        int worstSample = 0;
        for (int sample = 0; sample <= waveformIntervals; ++sample) {
            const double simulated = sign * c.table.at(trace, sampleTime(c.closed, sample));
            const double deviation = std::abs(simulated - double(closed[size_t(sample)].value()));
            if (deviation > worst) {
                worst = deviation;
                worstSample = sample;
            }
        }
        m_worstDeviation[key].take(worst / peak,
                                   QStringLiteral("%1 %2").arg(c.tag, traceNames[trace]));
        QVERIFY2(worst <= 1e-3 * peak,
                 qPrintable(QStringLiteral("%1 deviates by %2 % of its peak %3 at sample %4 "
                                           "(simulated %5, closed form %6)")
                                .arg(traceNames[trace])
                                .arg(100 * worst / peak)
                                .arg(peak)
                                .arg(worstSample)
                                .arg(sign * c.table.at(trace, sampleTime(c.closed, worstSample)))
                                .arg(double(closed[size_t(worstSample)].value()))));
    }
}

void TestSpice::energyTransfer_data()
{
    addRows();
}

// At the reported energy transfer time the output capacitance of the gain holds the initial
// energy, and v2 is the gain times the initial value.
void TestSpice::energyTransfer()
{
    const Case &c = currentCase();
    QVERIFY2(c.failure.isEmpty(), qPrintable(c.failure));
    const DesignState &s = c.state;

    const std::string prefix = "Energy transfer time: ";
    const std::string suffix = " \xb5s";
    double reported = -1; // seconds
    for (const std::string &line : c.log) {
        if (line.starts_with(prefix) && line.ends_with(suffix))
            reported = QByteArray::fromStdString(
                           line.substr(prefix.size(), line.size() - prefix.size() - suffix.size()))
                           .trimmed()
                           .toDouble()
                * 1e-6;
    }
    // The closed forms reach v2 = +gain x initial at sample 150 (energy in C1) or 75 (in L1);
    // the report rounds that time to 0.1 ns.
    const double expected = sampleTime(c.closed, c.energyInL1 ? 75 : 150);
    QVERIFY2(
        std::abs(reported - expected) <= 0.51e-10,
        qPrintable(QStringLiteral("reported %1 s, expected %2 s").arg(reported).arg(expected)));

    const double v2 = c.table.at(2, reported);
    const double initial = double(c.energyInL1 ? s.i1Initial.value() : s.v1Initial.value());
    const double gain
        = double(c.energyInL1 ? s.transresistanceGain.value() : s.voltageGain.value());
    double initialEnergy = 0; // joules
    if (c.energyInL1)
        initialEnergy = 0.5 * double(s.L1.value()) * initial * initial;
    else if (c.design->topology == Topology::Capacitive)
        initialEnergy = 0.5 * double((s.C1 + s.C2).value()) * initial * initial;
    else
        initialEnergy = 0.5 * double(s.C1.value()) * initial * initial;
    const double outputEnergy = 0.5 * double(c.design->outputCapacitance(s)) * v2 * v2;
    const double share = outputEnergy / initialEnergy;

    const auto key = std::make_pair(c.design, c.energyInL1);
    m_worstEnergy[key].take(std::abs(1 - share), c.tag);
    QVERIFY2(share >= 0.999 && share <= 1.001,
             qPrintable(QStringLiteral("the output holds %1 % of the initial energy")
                            .arg(100 * share, 0, 'f', 4)));
    QVERIFY2(
        std::abs(std::abs(v2) - gain * initial) <= 1e-3 * gain * initial,
        qPrintable(
            QStringLiteral("v2 = %1 V, gain x initial value = %2 V").arg(v2).arg(gain * initial)));
}

void TestSpice::cleanupTestCase()
{
    for (const Design &design : designs) {
        for (const bool energyInL1 : { false, true }) {
            const auto key = std::make_pair(&design, energyInL1);
            const Worst &deviation = m_worstDeviation[key];
            const Worst &energy = m_worstEnergy[key];
            if (deviation.where.isEmpty()) {
                qInfo("%s, energy in %s: nothing compared", design.name, energyInL1 ? "L1" : "C1");
                continue;
            }
            qInfo("%s, energy in %s: worst deviation %.5f %% of the trace's peak (%s); output "
                  "energy within %.5f %% of the initial energy (%s)",
                  design.name, energyInL1 ? "L1" : "C1", 100 * deviation.value,
                  qPrintable(deviation.where), 100 * energy.value, qPrintable(energy.where));
        }
    }
    if (!m_previousDir.isEmpty())
        QDir::setCurrent(m_previousDir);
}

QTEST_GUILESS_MAIN(TestSpice)
#include "tst_spice.moc"
