// SPDX-License-Identifier: GPL-3.0-or-later
// The element stress against the circuit simulator: each network's exported netlist run by
// ngspice from the mode's initial state, without losses and with them, the peaks of every
// element's voltage and current and the largest dv/dt over the bang read from the simulated
// waveforms; the 4th-order designs and the higher-order networks alike.
#include "designedrealnetwork.h"
#include "elementstress.h"
#include "higherorder.h"
#include "higherorderlosses.h"
#include "higherordernetlist.h"
#include "lossystress.h"
#include "lossywaveforms.h"
#include "netlist.h"
#include "networkstress.h"
#include "ngspice.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>
#include <vector>

namespace {

struct Case
{
    QString tag;
    DesignKind kind;
    DesignState state;
    LossInputs losses; // none: the lossless design
    std::optional<DesignedNetwork> higher; // a higher-order network, with its losses:
    NetworkLossInputs higherLosses;
    spice::TransientRun run;
    spice::Table table;
    QString failure;
};

// The table's columns, in the order of the exported control block.
enum Column { V1, I1, V2, I2 };

struct Simulated
{
    double vPeak = 0, iPeak = 0, dvdtMax = 0;
};

// Over the samples up to `last`: |v|, |i| (a capacitor's C dv/dt) and |dv/dt|, the slopes
// from central differences, second-order one-sided at the start.
Simulated simulated(const std::vector<double> &v, const std::vector<double> *coilCurrent, double C,
                    double h, size_t last)
{
    Simulated s;
    for (size_t m = 0; m <= last; ++m) {
        const double slope
            = m == 0 ? (-3 * v[0] + 4 * v[1] - v[2]) / (2 * h) : (v[m + 1] - v[m - 1]) / (2 * h);
        s.vPeak = std::max(s.vPeak, std::abs(v[m]));
        s.iPeak = std::max(s.iPeak, std::abs(coilCurrent ? (*coilCurrent)[m] : C * slope));
        s.dvdtMax = std::max(s.dvdtMax, std::abs(slope));
    }
    return s;
}

// The higher-order netlist with its results every 1/6000 of the period of the fastest term and
// steps of at most a quarter of that, fine enough for peaks and slopes to 1e-6.
QString finerNetlist(const HigherOrderDesign &d, const NetworkLossInputs &losses)
{
    std::optional<HigherOrderLossyNetwork> lossy;
    if (losses.any())
        lossy = higherOrderLossyNetwork(d, losses);
    QString netlist = QString::fromStdString(
        higherOrderNetlist(d, spice::transientTableName, lossy ? &*lossy : nullptr));
    const double period = double(2 * 3.14159265358979323846L / d.w0.value());
    const int fastest = *std::max_element(d.inputs.multipliers.begin(), d.inputs.multipliers.end());
    const double step = period / (6000.0 * fastest);
    netlist.replace(QRegularExpression(u"\\.tran [^\\n]*\\n"_qs),
                    u".tran %1 %2 0 %3 uic\n"_qs.arg(step, 0, 'g', 17)
                        .arg(period, 0, 'g', 17)
                        .arg(step / 4, 0, 'g', 17));
    return netlist;
}

} // namespace

class TestStressSpice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void elements_data();
    void elements();

private:
    void higherOrderElements(const Case &c);

    QTemporaryDir m_dir;
    std::vector<Case> m_cases;
};

void TestStressSpice::initTestCase()
{
    if (spice::program().isEmpty())
        QSKIP("ngspice is not installed");
    QVERIFY(m_dir.isValid());
    // Each design and mode without losses, and from C1 with lossy coils, a load and
    // streamers (the exported netlist then holds R1, R2, RLOAD and CS), and with coils of Q
    // far below 1/2, whose modes decay without oscillating.
    LossInputs lossy;
    lossy.Q1 = 50;
    lossy.Q2 = 100;
    lossy.rload = 1e6L;
    lossy.streamer = 2e-12L;
    LossInputs overdamped;
    overdamped.Q1 = 0.2L;
    overdamped.Q2 = 0.2L;
    for (const DesignNames &design : designKinds) {
        for (const int variant : { 0, 1, 2, 3 }) {
            const bool inL1 = variant == 1;
            Case c;
            c.kind = design.kind;
            const char *const variants[]
                = { "C1 1:2", "L1 1:3", "C1 1:2 lossy", "C1 1:2 overdamped" };
            c.tag = QStringLiteral("%1 %2").arg(design.name, variants[variant]);
            c.state = designedState(design.kind, inL1, 1, inL1 ? 3 : 2);
            if (variant == 2)
                c.losses = lossy;
            if (variant == 3) {
                c.losses = overdamped;
                const LossyResponse response(lossyNetwork(c.kind, c.state, c.losses));
                QVERIFY(std::any_of(response.modes().begin(), response.modes().end(),
                                    [](const LossyMode &m) { return m.lambda.imag() == 0; }));
            }
            c.run.directory = m_dir.filePath(QString::number(m_cases.size()));
            QVERIFY(QDir().mkpath(c.run.directory));
            c.run.netlist = QString::fromStdString(
                spiceNetlist(c.state, c.kind, { true, spice::transientTableName },
                             netlistLosses(c.state, c.kind, c.losses)));
            c.run.vectors = { "v(in)", "i(l1)", "v(out)", "i(l2)" };
            c.run.tStop = double(2 * 3.14159265358979323846L / c.state.w0.value());
            m_cases.push_back(std::move(c));
        }
    }
    // Each higher-order network from C1 and from L1 without losses, and from C1 with a Q on
    // every coil, a load and streamers.
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks) {
        for (const int variant : { 0, 1, 2 }) {
            const TransferMode mode
                = variant == 1 ? TransferMode::EnergyInL1 : TransferMode::EnergyInC1;
            Case c;
            c.kind = DesignKind::LowPass;
            c.tag = QStringLiteral("%1 %2").arg(facts.name,
                                                variant == 0       ? "C1"
                                                    : variant == 1 ? "L1"
                                                                   : "C1 lossy");
            DesignDescription description;
            description.network = networkKind(facts.network);
            description.higherOrder = defaultHigherOrderTexts(mode);
            c.higher = designNetwork(description);
            if (variant == 2) {
                for (size_t j = 0; j < size_t(facts.nodes); ++j)
                    c.higherLosses.Q[j] = 40 + 30 * j;
                c.higherLosses.rload = 1e6L;
                c.higherLosses.streamer = 2e-12L;
            }
            const HigherOrderDesign &d = *c.higher->higherOrder;
            c.run.directory = m_dir.filePath(QString::number(m_cases.size()));
            QVERIFY(QDir().mkpath(c.run.directory));
            c.run.netlist = finerNetlist(d, c.higherLosses);
            for (int j = 1; j <= facts.nodes; ++j)
                c.run.vectors << u"v(n%1)"_qs.arg(j);
            for (int j = 1; j <= facts.nodes; ++j)
                c.run.vectors << u"i(l%1)"_qs.arg(j);
            c.run.tStop = double(2 * 3.14159265358979323846L / d.w0.value());
            m_cases.push_back(std::move(c));
        }
    }
    std::vector<spice::TransientRun> runs;
    for (const Case &c : m_cases)
        runs.push_back(c.run);
    const QStringList errors = spice::runAll(runs, QThread::idealThreadCount(), 60000);
    for (size_t n = 0; n < m_cases.size(); ++n) {
        m_cases[n].failure = errors[qsizetype(n)];
        if (m_cases[n].failure.isEmpty())
            m_cases[n].failure = spice::readTable(m_cases[n].run, m_cases[n].table);
    }
}

void TestStressSpice::elements_data()
{
    QTest::addColumn<int>("index");
    for (size_t n = 0; n < m_cases.size(); ++n)
        QTest::newRow(qPrintable(m_cases[n].tag)) << int(n);
}

// Every element's |v| and |i| peaks and largest |dv/dt| within 0.01 % of the simulated ones
// (they agree to about 1e-5: the simulator's steps and its resampling).
void TestStressSpice::elements()
{
    QFETCH(int, index);
    const Case &c = m_cases[size_t(index)];
    QVERIFY2(c.failure.isEmpty(), qPrintable(c.failure));
    if (c.higher)
        return higherOrderElements(c);
    const StressResult stress = lossyDesignStress(c.kind, c.state, c.losses, {});
    const spice::Table &t = c.table;
    // The table is resampled on equal steps; the bang ends at one of them.
    const double h = t.time[1] - t.time[0];
    const size_t last = size_t(std::lround(stress.duration / h));
    QVERIFY(std::abs(t.time[last] - stress.duration) <= 1e-6 * stress.duration);
    std::vector<double> across(t.time.size());
    for (size_t m = 0; m < across.size(); ++m)
        across[m] = t.columns[V1][m] - t.columns[V2][m];

    const bool lowPass = c.kind == DesignKind::LowPass;
    const bool capacitive = c.kind == DesignKind::Asymmetrical || c.kind == DesignKind::Symmetrical;
    for (const ElementStress &s : stress.elements) {
        const std::vector<double> *v = &t.columns[V1], *i = nullptr;
        double C = s.value;
        switch (s.element) {
        case Element::L1:
            i = &t.columns[I1];
            break;
        case Element::L2:
            v = lowPass ? &across : &t.columns[V2];
            i = &t.columns[I2];
            break;
        case Element::C2:
            v = capacitive ? &across : &t.columns[V2];
            break;
        case Element::C3:
            v = &t.columns[V2];
            break;
        case Element::C1:
        case Element::k12:
        case Element::L3:
        case Element::L4:
        case Element::C4:
            break;
        }
        const Simulated sim = simulated(*v, i, C, h, last);
        const auto near = [&s](const char *what, double exact, double spice) {
            QVERIFY2(std::abs(exact - spice) <= 1e-4 * exact,
                     qPrintable(QStringLiteral("%1 %2: %3, the simulator %4")
                                    .arg(elementName(s.element), what)
                                    .arg(exact, 0, 'g', 10)
                                    .arg(spice, 0, 'g', 10)));
        };
        near("|v| peak", s.vPeak, sim.vPeak);
        near("|i| peak", s.iPeak, sim.iPeak);
        near("|dv/dt|", s.dvdtMax, sim.dvdtMax);
    }
}

// The same for a higher-order network: node voltages v1 .. vn and coil currents in the
// table's columns; a coil's voltage is that between its nodes (the ladders' Lj from node j-1 to
// node j, the magnifier's L2 from node 2 to ground and L3 from node 2 to node 3).
void TestStressSpice::higherOrderElements(const Case &c)
{
    const StressResult stress = networkStress(*c.higher, c.higherLosses, {});
    const spice::Table &t = c.table;
    const double h = t.time[1] - t.time[0];
    const size_t last = size_t(std::lround(stress.duration / h));
    QVERIFY(std::abs(t.time[last] - stress.duration) <= 1e-6 * stress.duration);
    const size_t nodes = c.run.vectors.size() / 2;
    const bool magnifier = c.higher->kind() == NetworkKind::Magnifier;
    QCOMPARE(stress.elements.size(), 2 * nodes);
    std::vector<std::vector<double>> across(nodes);
    for (size_t j = 1; j < nodes; ++j) {
        const size_t from = magnifier && j == 2 ? 1 : j - 1;
        across[j].resize(t.time.size());
        for (size_t m = 0; m < t.time.size(); ++m)
            across[j][m]
                = magnifier && j == 1 ? t.columns[1][m] : t.columns[from][m] - t.columns[j][m];
    }
    for (size_t e = 0; e < stress.elements.size(); ++e) {
        const ElementStress &s = stress.elements[e];
        // C1, L1, then each further node's coil and capacitor.
        const size_t node = e / 2;
        const bool capacitor = isCapacitor(s.element);
        const std::vector<double> &v = capacitor || node == 0 ? t.columns[node] : across[node];
        const Simulated sim
            = simulated(v, capacitor ? nullptr : &t.columns[nodes + node], s.value, h, last);
        const auto near = [&s](const char *what, double exact, double spice) {
            QVERIFY2(std::abs(exact - spice) <= 1e-4 * exact,
                     qPrintable(QStringLiteral("%1 %2: %3, the simulator %4")
                                    .arg(elementName(s.element), what)
                                    .arg(exact, 0, 'g', 10)
                                    .arg(spice, 0, 'g', 10)));
        };
        near("|v| peak", s.vPeak, sim.vPeak);
        near("|i| peak", s.iPeak, sim.iPeak);
        near("|dv/dt|", s.dvdtMax, sim.dvdtMax);
    }
    // What the coils and the load dissipate is what the network lost: an energy balance.
    if (c.higherLosses.any()) {
        double dissipated = stress.loadDissipated.value_or(0);
        for (const ElementStress &s : stress.elements)
            dissipated += s.dissipated.value_or(0);
        const HigherOrderLossyResponse response(
            higherOrderLossyNetwork(*c.higher->higherOrder, c.higherLosses));
        const double left = double(response.storedEnergy(response.at(stress.duration)));
        QVERIFY(std::abs(stress.initialEnergy - left - dissipated) <= 1e-12 * stress.initialEnergy);
    }
}

QTEST_GUILESS_MAIN(TestStressSpice)
#include "tst_stressspice.moc"
