// SPDX-License-Identifier: GPL-3.0-or-later
// Cross-check of the response for arbitrary element values with the circuit simulator: each
// designed network, with its elements changed by a few percent, simulated by ngspice from the
// mode's initial state must follow the closed-form response and reach the same efficiency; the
// higher-order networks (their response from the modes of the state matrix) with and without
// losses as well.
#include "designednetwork.h"
#include "designedrealnetwork.h"
#include "efficiency.h"
#include "higherorderefficiency.h"
#include "ngspice.h"
#include "response.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>

using namespace Qt::StringLiterals;
#include <cmath>
#include <vector>

namespace {

// The multipliers k and l of the two natural frequencies. The pairs started from C1 differ by one,
// those started from L1 by two.
struct Pair
{
    int k;
    int l;
};

// One set of element errors, applied to a finished design. Each entry scales its element by 1 +
// change, so 0 leaves the element as designed.
struct Perturbation
{
    const char *tag;
    // Indexed with size_t(element), so the entries must stay in the order of the Element
    // enumerators. An entry for an element that elementsOf() does not list for the network has no
    // effect.
    std::array<double, 6> change; // relative, by Element: C1, L1, L2, C2, C3, k12
};

// clang-format off
const Pair pairsEnergyInC1[] = { {1, 2}, {3, 4} };
const Pair pairsEnergyInL1[] = { {1, 3}, {3, 5} };
// "C2 -20% L2 +10%" multiplies C2 by 0.80 and L2 by 1.10. Of the four sets, "all mixed" is the one
// that moves C3 and k12.
const Perturbation perturbations[] = {
    { "C2 +5%",         {  0,     0,     0,     0.05,  0,     0     } },
    { "L1 -3% C1 +4%",  {  0.04, -0.03,  0,     0,     0,     0     } },
    { "all mixed",      { -0.05,  0.04,  0.03, -0.02,  0.05, -0.02  } },
    { "C2 -20% L2 +10%", {  0,     0,     0.10, -0.20,  0,     0     } },
};
// clang-format on

const double initialVoltage = 1000; // V on C1 (and C2 in the capacitive networks)
// The netlist and the closed form must start from the same value: elements() writes these
// constants into the initial conditions and response() scales its prediction with them.
const double initialCurrent = 1; // A in L1

// The simulator's vectors, in the order of NodeState's fields.
const QStringList vectors = { "v(1)", "i(l1)", "v(2)", "i(l2)" };
const char *const traceNames[] = { "v1", "i1", "v2", "i2" };

// The closed-form counterpart of a simulated column: trace, 0 to 3, counts in the order of
// `vectors`, so one index picks the same quantity from NodeState and from the table.
double field(const NodeState &s, int trace)
{
    const double fields[] = { s.v1, s.i1, s.v2, s.i2 };
    return fields[trace];
}

// A case is filled in stages by initTestCase(): first tag and network, then run, and after the
// simulation table and failure. The test functions just read it.
struct Case
{
    QString tag;
    RealNetwork network;
    bool higher = false; // a higher-order network: its node voltages v(1) .. v(n) are simulated
    spice::TransientRun run;
    spice::Table table;
    // Empty when the simulation ran and its table could be read; otherwise the message with which
    // the case's row fails.
    QString failure;
};

// Builds the netlist lines of a two-resonator network, each with its initial voltage or current.
// With the energy in L1 all voltages start at 0 and L1 carries the current; otherwise L1 starts
// without current and the capacitors at node 1 are charged.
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
        // C2 bridges nodes 1 and 2 and starts charged to the same voltage as C1, which puts node 2
        // at 0 V. That agrees with the zero initial voltage of C3; an uncharged C2 would
        // contradict it.
        lines << spice::element("C2", "1", "2", n.value(Element::C2), v1)
              << spice::element("L2", "2", "0", n.value(Element::L2), 0);
        // A C3 of zero means the design has none, so it gets no line in the netlist.
        if (n.value(Element::C3) != 0)
            lines << spice::element("C3", "2", "0", n.value(Element::C3), 0);
        break;
    case DesignKind::Transformer:
        // The coupling is written with 17 significant digits, enough for a double to be read back
        // unchanged.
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
        // In these two networks C1 and C2 both start at the initial voltage, so both count towards
        // the initial energy.
        const bool capacitive
            = n.kind == DesignKind::Asymmetrical || n.kind == DesignKind::Symmetrical;
        initial = 0.5 * (capacitive ? C1 + C2 : C1) * initialVoltage * initialVoltage;
    }
    // C2 alone is the output of the low-pass and transformer networks. The asymmetrical one counts
    // C3 plus C1 and C2 in series (2 nF and 2 nF add 1 nF); the symmetrical one takes C2 at its
    // own voltage v1 - v2, which needs the simulated v1 as well.
    double output = 0.5 * C2 * v2 * v2;
    if (n.kind == DesignKind::Asymmetrical)
        output = 0.5 * (C3 + C1 * C2 / (C1 + C2)) * v2 * v2;
    else if (n.kind == DesignKind::Symmetrical)
        output = 0.5 * (C2 * (v1 - v2) * (v1 - v2) + C3 * v2 * v2);
    return output / initial;
}

// A higher-order network's elements: C1 and L1 at node 1, each further node j's capacitor and
// coil (the ladders' Lj from node j-1, the magnifier's L2 to ground and L3 from node 2), each
// coil with its series resistance in a node of its own; the magnifier's K12.
QStringList higherOrderElements(const RealNetwork &n)
{
    const double v1 = n.energyInL1 ? 0 : initialVoltage;
    const double i1 = n.energyInL1 ? initialCurrent : 0;
    const bool magnifier = *n.higherOrder == HigherOrderNetwork::Magnifier;
    const Element coils[] = { Element::L1, Element::L2, Element::L3, Element::L4 };
    const Element capacitors[] = { Element::C1, Element::C2, Element::C3, Element::C4 };
    // There is one node per coil, and the coil and capacitor arrays above hold four entries, which
    // is the largest network this loop can serve.
    const size_t nodes = coilCount(n.network());
    QStringList lines;
    for (size_t j = 0; j < nodes; ++j) {
        const QString node = QString::number(j + 1);
        // In a ladder L3 (j = 2) runs from node 2 to node 3. In the magnifier L2 (j = 1) runs from
        // node 2 to ground and L3 from node 2 to node 3. L1 runs from node 1 to ground in both.
        const QString from = j == 0 || (magnifier && j == 1) ? node
            : magnifier && j == 2                            ? u"2"_qs
                                                             : QString::number(j);
        const QString to = j == 0 || (magnifier && j == 1) ? u"0"_qs : node;
        const QString name = QString::fromLatin1(elementName(coils[j]));
        const double R = n.losses.R[j];
        lines << spice::element(QString::fromLatin1(elementName(capacitors[j])), node, u"0"_qs,
                                n.value(capacitors[j]), j == 0 ? v1 : 0);
        // A lossless coil connects straight to its far node. With a resistance, the ladder's L2
        // runs from node 1 to r2 and R2 from r2 to node 2, so that the same current passes through
        // both.
        if (R == 0) {
            lines << spice::element(name, from, to, n.value(coils[j]), j == 0 ? i1 : 0);
        } else {
            lines << spice::element(name, from, u"r"_qs + node, n.value(coils[j]), j == 0 ? i1 : 0)
                  << u"R%1 r%1 %2 %3"_qs.arg(node, to).arg(R, 0, 'g', 17);
        }
    }
    if (magnifier)
        lines << u"K12 L1 L2 %1"_qs.arg(n.value(Element::k12), 0, 'g', 17);
    // Zero stands for no load, not for a short circuit, so the resistor is then left out.
    if (n.losses.rload != 0)
        lines << u"RLOAD %1 0 %2"_qs.arg(nodes).arg(n.losses.rload, 0, 'g', 17);
    return lines;
}

} // namespace

// The simulations all run once in initTestCase(); each data row then compares one stored table
// with the closed forms. Rows carry an index into m_cases, which must therefore keep its order and
// size after the set-up.
class TestPartsSpice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void response_data();
    void response();

private:
    // Called last by response(), because a failing check in here returns from this function alone.
    void higherOrderResponse(const Case &c);

    QTemporaryDir m_dir;
    std::vector<Case> m_cases;
    double m_worstDeviation = 0; // of the current case: a share of the trace's peak
};

// Builds the cases, derives a run from each, simulates them in parallel and reads the tables. A
// failure here stops Qt Test from running the rows, whereas an error of a single simulation is
// kept in its case and fails just that row.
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
                    // The elements change after the design is made, so transferTime remains that
                    // of the unperturbed design and the simulated window does not move with the
                    // errors.
                    for (const Element element : elementsOf(c.network))
                        c.network.value(element) *= 1 + perturbation.change[size_t(element)];
                    m_cases.push_back(c);
                }
            }
        }
    }

    // Each higher-order network from C1 and from L1, every element changed, and with resistances
    // in its coils and a load.
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks) {
        // Variant 0 starts from C1 without losses, 1 from L1 without losses, and 2 from C1 with
        // losses.
        for (const int variant : { 0, 1, 2 }) {
            DesignDescription description;
            description.network = networkKind(facts.network);
            description.higherOrder = defaultHigherOrderTexts(
                variant == 1 ? TransferMode::EnergyInL1 : TransferMode::EnergyInC1);
            Case c;
            c.higher = true;
            c.tag = QStringLiteral("%1 %2 all mixed%3")
                        .arg(facts.name, variant == 1 ? "L1" : "C1", variant == 2 ? " lossy" : "");
            c.network = networkFromDesign(*designNetwork(description).higherOrder);
            double change = -0.04;
            for (const Element element : elementsOf(c.network)) {
                c.network.value(element) *= 1 + change;
                // The sign alternates and the size varies, so that errors do not scale all
                // elements alike: the first five changes are -4 %, +2 %, -5 %, +1 % and -6 %.
                change = change < 0 ? 0.06 + change : change - 0.07;
            }
            if (variant == 2) {
                // Coil resistances of 5, 10, 15 ... ohms, different for each coil so that a mix-up
                // of coils would show. They are added after the design, which stays the lossless
                // one.
                for (size_t j = 0; j < coilCount(c.network.network()); ++j)
                    c.network.losses.R[j] = 5.0 * double(j + 1);
                c.network.losses.rload = 2e6;
            }
            m_cases.push_back(c);
        }
    }

    // Each case adds exactly one run, in the order of m_cases, so that errors[index] below belongs
    // to m_cases[index].
    std::vector<spice::TransientRun> runs;
    for (size_t index = 0; index < m_cases.size(); ++index) {
        Case &c = m_cases[index];
        spice::TransientRun &run = c.run;
        // A directory of its own for each run keeps the parallel simulations from overwriting each
        // other's files.
        run.directory = m_dir.filePath(QString::number(index));
        QVERIFY(QDir().mkpath(run.directory));
        run.title = QStringLiteral("* %1").arg(c.tag);
        if (c.higher) {
            const size_t nodes = coilCount(c.network.network());
            // higherOrderResponse() relies on this order: column 0 is v1, column 1 the voltage of
            // the last node.
            run.vectors = { u"v(1)"_qs, u"v(%1)"_qs.arg(nodes) };
            run.elements = higherOrderElements(c.network);
            const HigherOrderLossyResponse response(higherOrderNetworkOf(c.network));
            // The imaginary part of a mode's eigenvalue is its angular frequency; the largest one
            // sets the time step.
            long double fastest = 0;
            for (const HigherOrderLossyMode &mode : response.modes())
                fastest = std::max(fastest, std::abs(mode.lambda.imag()));
            run.tStop = 1.5 * c.network.transferTime;
            const double longestStep = 2 * 3.14159265358979323846 / double(fastest) / 4000;
            // Rounding the number of steps up makes them fill tStop exactly without exceeding
            // longestStep: 10 µs at no more than 3 ns gives 3334 steps of about 2.9994 ns.
            run.tStep = run.tStop / std::ceil(run.tStop / longestStep);
            // The step limit holds the simulator's internal steps to the same length; left to
            // itself it could choose longer ones and lose accuracy.
            run.tMax = run.tStep;
            runs.push_back(run);
            continue;
        }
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
        // The table is read only after a successful run, and a reading error takes the same path
        // to the row's failure.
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
    // The higher-order table has two columns instead of four, so the checks below do not apply to
    // it.
    if (c.higher)
        return higherOrderResponse(c);
    const double initial = c.network.energyInL1 ? initialCurrent : initialVoltage;
    const NetworkResponse response(c.network, initial);
    const double tEnd = 1.5 * c.network.transferTime;
    const int samples = 600;
    // The member outlives a row, so it is cleared here for the current case.
    m_worstDeviation = 0;
    for (int trace = 0; trace < 4; ++trace) {
        double peak = 0, worst = 0, worstAt = 0;
        for (int n = 0; n <= samples; ++n) {
            // The 601 times include both ends: n = 200 falls on 0.5 transfer times, the start of
            // the efficiency window, and n = 600 on its end at 1.5.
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

    // The maximum is taken over the simulator's own time points, which are denser than the 600
    // samples. Points before 0.5 transfer times are passed over, as they lie outside the window of
    // the efficiency.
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
    // The tolerance is absolute: a closed-form efficiency of 0.9500 accepts simulated shares from
    // 0.9499 to 0.9501.
    QVERIFY2(std::abs(simulated - closed.efficiency) <= 1e-4,
             qPrintable(QStringLiteral("simulated %1, closed form %2")
                            .arg(simulated, 0, 'f', 7)
                            .arg(closed.efficiency, 0, 'f', 7)));
}

// v1 and the output voltage within 0.1 % of their peaks at 600 times over the window's span,
// and the largest simulated output share within the window within 1e-4 of the efficiency.
void TestPartsSpice::higherOrderResponse(const Case &c)
{
    const HigherOrderLossyResponse response(higherOrderNetworkOf(c.network));
    const double initial = c.network.energyInL1 ? initialCurrent : initialVoltage;
    const size_t out = coilCount(c.network.network()) - 1;
    const double tEnd = 1.5 * c.network.transferTime;
    // Column counts in the simulated table, row in the state vector x, whose entry row is the
    // voltage of node row + 1. With three coils the pairs are (0, 0) and (1, 2), that is v1 and
    // v3.
    for (const auto &[column, row] : { std::pair(0, size_t(0)), { 1, out } }) {
        double peak = 0, worst = 0;
        for (int n = 0; n <= 600; ++n) {
            const double t = tEnd * n / 600;
            // The response is scaled by the initial value, which is enough because the network is
            // linear.
            const double closed = initial * double(response.at(t).x[row]);
            peak = std::max(peak, std::abs(closed));
            worst = std::max(worst, std::abs(c.table.at(column, t) - closed));
        }
        QVERIFY2(worst <= 1e-3 * peak,
                 qPrintable(
                     u"v%1 deviates by %2 % of its peak"_qs.arg(row + 1).arg(100 * worst / peak)));
    }
    // The output capacitor is the one at the last node: C4 with four nodes, otherwise C3.
    const double Cout = c.network.value(out == 3 ? Element::C4 : Element::C3);
    // C1 is the one charged capacitor in these networks, so it holds the whole initial energy. In
    // the lossy cases the share still refers to that energy, so what the resistances consume
    // lowers it.
    const double energy = c.network.energyInL1
        ? 0.5 * c.network.value(Element::L1) * initialCurrent * initialCurrent
        : 0.5 * c.network.value(Element::C1) * initialVoltage * initialVoltage;
    double simulated = 0;
    for (size_t n = 0; n < c.table.time.size(); ++n) {
        const double t = c.table.time[n];
        if (t >= 0.5 * c.network.transferTime && t <= tEnd)
            simulated = std::max(
                simulated, 0.5 * Cout * c.table.columns[1][n] * c.table.columns[1][n] / energy);
    }
    const TransferEfficiency closed = transferEfficiency(c.network);
    qInfo("efficiency %.7f, simulated %.7f", closed.efficiency, simulated);
    QVERIFY2(std::abs(simulated - closed.efficiency) <= 1e-4,
             qPrintable(QStringLiteral("simulated %1, closed form %2")
                            .arg(simulated, 0, 'f', 7)
                            .arg(closed.efficiency, 0, 'f', 7)));
}

QTEST_GUILESS_MAIN(TestPartsSpice)
#include "tst_partsspice.moc"
