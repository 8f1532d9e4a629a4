// SPDX-License-Identifier: GPL-3.0-or-later
// Cross-check of the lossy analysis with the circuit simulator: the exported lossy netlist of
// each design and mode (the 4th-order designs and the higher-order networks), run by ngspice with
// tight tolerances, must reach the peaks of the output share and the zeros of the C1 current at the
// instants and with the shares that the closed form gives.
#include "designs.h"
#include "higherorder.h"
#include "higherorderlosses.h"
#include "higherordernetlist.h"
#include "lossanalysis.h"
#include "lossyresponse.h"
#include "lossywaveforms.h"
#include "netlist.h"
#include "ngspice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>
#include <functional>
#include <utility>

namespace {

// The digits the simulator reaches at a step of T / 100000 with the trapezoidal rule and
// relative tolerances of 1e-12: about ten in the shares, and in the instants of the low-pass
// and transformer networks; in the capacitive transformers, whose three capacitors form a
// loop, its instants scatter by up to 1e-7 of T with the step and the tolerance, as they do in
// every network at a relative tolerance of 1e-10.
constexpr double shareTolerance = 2e-9; // of E0

double timeTolerance(DesignKind kind, double reltol)
{
    return capacitiveDesign(kind) || reltol > 1e-12 ? 1e-7 : 2e-9; // of T
}

struct Case
{
    QString tag;
    DesignKind kind;
    double timeTolerance = 0; // of T
    LossyNetwork network;
    long double initial = 0; // V on C1 or A in L1, as the netlist starts
    spice::TransientRun run;
    spice::Table table;
    QString failure;
};

// A higher-order network: its run writes v(n1) .. v(nN), i(l1) .. i(lN), then the currents
// of C1 and of the output capacitor CN.
struct HigherCase
{
    QString tag;
    HigherOrderDesign design;
    HigherOrderLossyNetwork network;
    double timeTolerance = 0; // of T
    spice::TransientRun run;
    spice::Table table;
    QString failure;
};

NetworkLossInputs higherLosses(std::array<double, 4> Q, long double load, long double streamer)
{
    NetworkLossInputs in;
    for (size_t j = 0; j < Q.size(); ++j)
        if (Q[j] > 0)
            in.Q[j] = Q[j];
    if (load > 0)
        in.rload = load;
    in.streamer = streamer;
    return in;
}

// Q 0: a lossless coil.
LossInputs lossesOf(long double Q1, long double Q2, long double load, long double streamer)
{
    LossInputs in;
    if (Q1 > 0)
        in.Q1 = Q1;
    if (Q2 > 0)
        in.Q2 = Q2;
    if (load > 0)
        in.rload = load;
    in.streamer = streamer;
    return in;
}

// Columns of the run's table.
enum Column { V1, V2, I1, I2, IC1, IC2, IC3 };

// The exported netlist with tight tolerances (a relative tolerance of `reltol`), steps of at
// most T / 100000 over 1.5 T, and a control block that writes the simulator's own time points
// with the capacitor currents.
QString tightened(QString netlist, double T, const QStringList &vectors, double reltol = 1e-12)
{
    const double tStop = 1.5 * T;
    netlist.replace(QRegularExpression(QStringLiteral("\\.tran [^\\n]*\\n")),
                    QStringLiteral(".options reltol=%4 abstol=1e-9 vntol=1e-9 chgtol=1e-18 "
                                   "method=trap\n.tran %1 %2 0 %3 uic\n")
                        .arg(tStop / 1000, 0, 'g', 17)
                        .arg(tStop, 0, 'g', 17)
                        .arg(T / 1e5, 0, 'g', 17)
                        .arg(reltol));
    netlist.replace(QRegularExpression(QStringLiteral("\\.four [^\\n]*\\n")), QString());
    const QString list = vectors.join(' ');
    netlist.replace(QStringLiteral(".end\n"),
                    QStringLiteral(".control\nsave %1\nset wr_singlescale\nset wr_vecnames\n"
                                   "option numdgt=17\nrun\nwrdata %2 %1\nquit\n.endc\n.end\n")
                        .arg(list, spice::transientTableName));
    return netlist;
}

// The simulator's coils get the resistances of their quality factors as the options define
// them, R = sqrt(L / C) / Q: L1 with C1; L2 with C2, or in the capacitive transformers with
// what lies across L2 when L1 is open, C3 beside C2 in series with C1 (never the streamers).
LossInputs asResistances(const DesignState &state, DesignKind kind, LossInputs losses)
{
    const long double C1 = state.C1.value(), C2 = state.C2.value();
    const long double across = capacitiveDesign(kind) ? state.C3.value() + C1 * C2 / (C1 + C2) : C2;
    if (losses.Q1)
        losses.R1 = std::sqrt(state.L1.value() / C1) / *std::exchange(losses.Q1, std::nullopt);
    if (losses.Q2)
        losses.R2 = std::sqrt(state.L2.value() / across) / *std::exchange(losses.Q2, std::nullopt);
    return losses;
}

QString netlistOf(const DesignState &state, DesignKind kind, const LossInputs &losses, double T,
                  const QStringList &vectors, double reltol)
{
    const LossInputs simulated = asResistances(state, kind, losses);
    return tightened(QString::fromStdString(
                         spiceNetlist(state, kind, {}, netlistLosses(state, kind, simulated))),
                     T, vectors, reltol);
}

// Four-point Lagrange interpolation of column(row) around rows first..first+3 at t.
double interpolate(const spice::Table &table, size_t first, const std::function<double(size_t)> &y,
                   double t)
{
    double sum = 0;
    for (size_t i = first; i < first + 4; ++i) {
        double weight = 1;
        for (size_t j = first; j < first + 4; ++j)
            if (j != i)
                weight *= (t - table.time[j]) / (table.time[i] - table.time[j]);
        sum += weight * y(i);
    }
    return sum;
}

// The sign change of f in the simulator's points nearest to `near`, located on the cubic
// through the four points around it; NaN when none lies within `reach`.
double crossingNear(const spice::Table &table, const std::function<double(size_t)> &f, double near,
                    double reach)
{
    double best = NAN;
    for (size_t k = 1; k + 2 < table.time.size(); ++k) {
        if (std::abs(table.time[k] - near) > reach || (f(k) < 0) == (f(k + 1) < 0))
            continue;
        double low = table.time[k], high = table.time[k + 1];
        const bool negativeLow = f(k) < 0;
        for (int iteration = 0; iteration < 200 && low < high; ++iteration) {
            const double mid = (low + high) / 2;
            if (mid == low || mid == high)
                break;
            ((interpolate(table, k - 1, f, mid) < 0) == negativeLow ? low : high) = mid;
        }
        if (std::isnan(best) || std::abs(low - near) < std::abs(best - near))
            best = low;
    }
    return best;
}

// The simulator's sign changes of f after the first thousandth of the run (where the slopes
// start from zero and only rounding gives them a sign); `falling`: from positive to negative
// only.
size_t signChanges(const spice::Table &table, const std::function<double(size_t)> &f, bool falling)
{
    size_t count = 0;
    const double start = table.time.back() / 1000;
    for (size_t k = 0; k + 1 < table.time.size(); ++k)
        if (table.time[k] > start && (f(k) < 0) != (f(k + 1) < 0) && (!falling || f(k + 1) < 0))
            ++count;
    return count;
}

// The row before which t lies, so that rows first..first+3 surround it.
size_t surrounding(const spice::Table &table, double t)
{
    const auto it = std::lower_bound(table.time.begin(), table.time.end(), t);
    const size_t index = size_t(it - table.time.begin());
    return std::clamp<size_t>(index, 2, table.time.size() - 2) - 2;
}

LossyState stateAt(const spice::Table &table, double t)
{
    const size_t first = surrounding(table, t);
    const auto column = [&](int c) {
        return interpolate(
            table, first, [&](size_t row) { return table.columns[size_t(c)][row]; }, t);
    };
    return { column(V1), column(I1), column(V2), column(I2) };
}

HigherOrderLossyState higherStateAt(const spice::Table &table, size_t nodes, double t)
{
    const size_t first = surrounding(table, t);
    HigherOrderLossyState x;
    for (size_t c = 0; c < 2 * nodes; ++c)
        x.x[c] = interpolate(
            table, first, [&](size_t row) { return table.columns[c][row]; }, t);
    return x;
}

// The simulator's own time points as wrdata wrote them (its first point lies a first step
// after 0 when capacitor currents are saved): a header, then rows of numbers.
QString readPoints(const spice::TransientRun &run, spice::Table &table)
{
    QFile file(QDir(run.directory).filePath(spice::transientTableName));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("ngspice wrote no table:\n") + spice::readLog(run);
    table = {};
    table.columns.resize(size_t(run.vectors.size()));
    file.readLine();
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() != run.vectors.size() + 1)
            continue;
        table.time.push_back(fields[0].toDouble());
        for (qsizetype c = 0; c < run.vectors.size(); ++c)
            table.columns[size_t(c)].push_back(fields[c + 1].toDouble());
    }
    if (table.time.size() < 8 || table.time.back() < run.tStop * (1 - 1e-9))
        return QStringLiteral("the table does not reach %1 s").arg(run.tStop);
    return {};
}

} // namespace

class TestLossesSpice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void peaksAndQuench_data();
    void peaksAndQuench();
    void higherOrderPeaksAndQuench_data();
    void higherOrderPeaksAndQuench();

private:
    std::vector<spice::TransientRun> higherOrderRuns();

    QTemporaryDir m_dir;
    std::vector<Case> m_cases;
    std::vector<HigherCase> m_higher;
    double m_worstTime = 0;
    double m_worstShare = 0;
};

void TestLossesSpice::initTestCase()
{
    if (spice::program().isEmpty())
        QSKIP("ngspice is not installed");
    QVERIFY(m_dir.isValid());
    struct Row
    {
        DesignKind kind;
        bool energyInL1;
        const char *tag;
        LossInputs losses;
        double reltol = 1e-12;
    };
    std::vector<Row> rows;
    for (const DesignNames &design : designKinds)
        for (const bool energyInL1 : { false, true })
            rows.push_back({ design.kind, energyInL1, "Q 100", lossesOf(100, 100, 0, 0) });
    // Coils of Q far below 1/2 on every design: modes that decay without oscillating. The
    // simulator takes them at a relative tolerance of 1e-10 (at 1e-12 it finds no step when
    // the capacitive transformers' loop of capacitors starts charged); their shares are small.
    for (const DesignNames &design : designKinds)
        for (const bool energyInL1 : { false, true })
            rows.push_back(
                { design.kind, energyInL1, "overdamped", lossesOf(0.05L, 0.1L, 0, 0), 1e-10 });
    rows.push_back(
        { DesignKind::LowPass, false, "load and streamers", lossesOf(150, 300, 2e5L, 10e-12L) });
    rows.push_back({ DesignKind::Transformer, true, "load", lossesOf(60, 250, 5e4L, 0) });
    rows.push_back({ DesignKind::Symmetrical, false, "heavy", lossesOf(8, 12, 0, 0) });
    rows.push_back({ DesignKind::Asymmetrical, true, "heavy", lossesOf(6, 9, 0, 0) });
    // The output coil's Q alone, with a load and streamers, in both capacitive transformers.
    rows.push_back({ DesignKind::Asymmetrical, false, "Q2 loaded", lossesOf(0, 40, 1e5L, 5e-12L) });
    rows.push_back({ DesignKind::Asymmetrical, true, "Q2 loaded", lossesOf(0, 40, 1e5L, 5e-12L) });
    rows.push_back({ DesignKind::Symmetrical, false, "Q2 loaded", lossesOf(0, 40, 1e5L, 0) });

    std::vector<spice::TransientRun> runs;
    for (const Row &row : rows) {
        InputTexts texts;
        if (row.energyInL1) {
            texts.transferMode = TransferMode::EnergyInL1;
            texts.l = "3";
        }
        DesignState state;
        QVERIFY(designProcedure(row.kind)(
            state, texts, [](const std::string &) {}, ValueFileDestination { false, {} }));
        Case c;
        c.kind = row.kind;
        c.timeTolerance = timeTolerance(row.kind, row.reltol);
        c.tag = QStringLiteral("%1 %2 %3")
                    .arg(designNames(row.kind).name, row.energyInL1 ? "L1" : "C1", row.tag);
        c.network = lossyNetwork(row.kind, state, row.losses);
        c.initial = row.energyInL1 ? state.i1Initial.value() : state.v1Initial.value();
        const double T = double(c.network.transferTime);
        c.run.directory = m_dir.filePath(QString::number(m_cases.size()));
        QVERIFY(QDir().mkpath(c.run.directory));
        c.run.vectors = { "v(in)", "v(out)", "i(l1)", "i(l2)", "@c1[i]", "@c2[i]" };
        if (capacitiveDesign(row.kind))
            c.run.vectors << "@c3[i]";
        c.run.netlist = netlistOf(state, row.kind, row.losses, T, c.run.vectors, row.reltol);
        c.run.tStop = 1.5 * T;
        runs.push_back(c.run);
        m_cases.push_back(c);
    }
    for (spice::TransientRun &run : higherOrderRuns())
        runs.push_back(std::move(run));
    QElapsedTimer timer;
    timer.start();
    const QStringList errors = spice::runAll(runs, QThread::idealThreadCount(), 120000);
    qInfo("ngspice: %zu lossy runs in %.1f s", runs.size(), timer.elapsed() / 1000.0);
    for (size_t i = 0; i < m_cases.size(); ++i) {
        m_cases[i].failure = errors[qsizetype(i)];
        if (m_cases[i].failure.isEmpty())
            m_cases[i].failure = readPoints(m_cases[i].run, m_cases[i].table);
    }
    for (size_t i = 0; i < m_higher.size(); ++i) {
        HigherCase &c = m_higher[i];
        c.failure = errors[qsizetype(m_cases.size() + i)];
        if (c.failure.isEmpty())
            c.failure = readPoints(c.run, c.table);
    }
}

// Every higher-order network from C1 and from L1 with lossy coils, and with a load and
// streamers, as tav4 design NETWORK --netlist exports them.
std::vector<spice::TransientRun> TestLossesSpice::higherOrderRuns()
{
    struct Row
    {
        HigherOrderNetwork network;
        TransferMode mode;
        const char *tag;
        NetworkLossInputs losses;
        double reltol = 1e-12;
    };
    std::vector<Row> rows;
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks)
        for (const TransferMode mode : { TransferMode::EnergyInC1, TransferMode::EnergyInL1 })
            rows.push_back({ facts.network, mode, "Q", higherLosses({ 80, 200, 300, 150 }, 0, 0) });
    rows.push_back({ HigherOrderNetwork::Magnifier, TransferMode::EnergyInC1, "load and streamers",
                     higherLosses({ 60, 150, 250, 0 }, 1e6L, 5e-12L) });
    rows.push_back({ HigherOrderNetwork::Ladder6, TransferMode::EnergyInC1, "load and R2",
                     higherLosses({ 100, 0, 400, 0 }, 5e5L, 0) });
    rows.back().losses.R[1] = 30;
    rows.push_back({ HigherOrderNetwork::Ladder8, TransferMode::EnergyInL1, "heavy",
                     higherLosses({ 10, 15, 20, 25 }, 0, 0) });
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks)
        rows.push_back({ facts.network,
                         facts.network == HigherOrderNetwork::Ladder6 ? TransferMode::EnergyInL1
                                                                      : TransferMode::EnergyInC1,
                         "overdamped", higherLosses({ 0.05, 0.1, 0.05, 0.1 }, 0, 0), 1e-10 });
    std::vector<spice::TransientRun> runs;
    for (const Row &row : rows) {
        HigherCase c;
        const size_t nodes = size_t(higherOrderFacts(row.network).nodes);
        NetworkLossInputs losses = row.losses;
        if (nodes == 3)
            losses.Q[3] = losses.R[3] = std::nullopt;
        c.design = designHigherOrder(defaultHigherOrderInputs(row.network, row.mode));
        c.network = higherOrderLossyNetwork(c.design, losses);
        c.tag = QStringLiteral("%1 %2 %3")
                    .arg(higherOrderFacts(row.network).name,
                         row.mode == TransferMode::EnergyInL1 ? "L1" : "C1", row.tag);
        const double T = double(c.network.transferTime);
        c.run.directory = m_dir.filePath(QStringLiteral("h%1").arg(m_higher.size()));
        if (!QDir().mkpath(c.run.directory))
            qFatal("no scratch folder");
        for (size_t j = 1; j <= nodes; ++j)
            c.run.vectors << QStringLiteral("v(n%1)").arg(j);
        for (size_t j = 1; j <= nodes; ++j)
            c.run.vectors << QStringLiteral("i(l%1)").arg(j);
        c.run.vectors << QStringLiteral("@c1[i]") << QStringLiteral("@c%1[i]").arg(nodes);
        c.run.netlist
            = tightened(QString::fromStdString(higherOrderNetlist(c.design, {}, &c.network)), T,
                        c.run.vectors, row.reltol);
        c.timeTolerance = row.reltol > 1e-12 ? 1e-7 : 5e-8;
        c.run.tStop = 1.5 * T;
        runs.push_back(c.run);
        m_higher.push_back(std::move(c));
    }
    return runs;
}

void TestLossesSpice::peaksAndQuench_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < m_cases.size(); ++i)
        QTest::newRow(m_cases[i].tag.toLatin1().constData()) << int(i);
}

// Each peak and each current zero of the closed form has the simulator's at the same
// instant, with the same share.
void TestLossesSpice::peaksAndQuench()
{
    QFETCH(int, index);
    const Case &c = m_cases[size_t(index)];
    QVERIFY2(c.failure.isEmpty(), qPrintable(c.failure));
    const LossyNetwork &n = c.network;
    const LossyResponse response(n, c.initial);
    const LossAnalysis analysis = analyzeLosses(n);
    const spice::Table &table = c.table;
    const double T = double(n.transferTime);
    const double E0 = double(response.initialEnergy());
    const auto col = [&](int column, size_t row) { return table.columns[size_t(column)][row]; };
    // The slope of the output energy from the capacitor currents: C v' = i.
    const auto slope = [&](size_t row) {
        const double v1 = col(V1, row), v2 = col(V2, row);
        switch (c.kind) {
        case DesignKind::Asymmetrical:
            return v2 * col(IC3, row);
        case DesignKind::Symmetrical:
            return (v1 - v2) * col(IC2, row) + v2 * col(IC3, row);
        case DesignKind::LowPass:
        case DesignKind::Transformer:
            break;
        }
        return v2 * col(IC2, row);
    };
    // As many peaks and current zeros as the simulator's, none of them missed (an overdamped
    // network may have none in the window).
    QCOMPARE(analysis.peaks.size(), signChanges(table, slope, true));
    for (const SharePeak &peak : analysis.peaks) {
        const double t = crossingNear(table, slope, double(peak.time), T / 200);
        QVERIFY2(!std::isnan(t), "the simulator has no peak there");
        const double share = double(response.outputEnergy(stateAt(table, t))) / E0;
        m_worstTime = std::max(m_worstTime, std::abs(t - double(peak.time)) / T);
        m_worstShare = std::max(m_worstShare, std::abs(share - double(peak.share)));
        QVERIFY2(std::abs(t - double(peak.time)) <= c.timeTolerance * T,
                 qPrintable(QStringLiteral("peak at %1 s, simulated %2 s")
                                .arg(double(peak.time), 0, 'g', 12)
                                .arg(t, 0, 'g', 12)));
        QVERIFY2(std::abs(share - double(peak.share)) <= shareTolerance,
                 qPrintable(QStringLiteral("share %1, simulated %2")
                                .arg(double(peak.share), 0, 'g', 12)
                                .arg(share, 0, 'g', 12)));
    }
    const auto current = [&](size_t row) { return col(IC1, row); };
    QCOMPARE(analysis.currentZeros.size(), signChanges(table, current, false));
    for (const QuenchInstant &zero : analysis.currentZeros) {
        const double t = crossingNear(table, current, double(zero.time), T / 200);
        QVERIFY2(!std::isnan(t), "the simulator's C1 current passes no zero there");
        const LossyState x = stateAt(table, t);
        const double trapped = double(response.storedEnergy(x) - response.c1Energy(x)) / E0;
        m_worstTime = std::max(m_worstTime, std::abs(t - double(zero.time)) / T);
        m_worstShare = std::max(m_worstShare, std::abs(trapped - double(zero.trapped)));
        QVERIFY2(std::abs(t - double(zero.time)) <= c.timeTolerance * T,
                 qPrintable(QStringLiteral("zero at %1 s, simulated %2 s")
                                .arg(double(zero.time), 0, 'g', 12)
                                .arg(t, 0, 'g', 12)));
        // The trapped share falls at the dissipated power over E0 (C1's energy stands still
        // at a zero of its current), so the instant's tolerance carries into it.
        const double fall = double(response.dissipation(response.at(zero.time))) / E0;
        QVERIFY2(std::abs(trapped - double(zero.trapped))
                     <= shareTolerance + fall * c.timeTolerance * T,
                 qPrintable(QStringLiteral("trapped %1, simulated %2")
                                .arg(double(zero.trapped), 0, 'g', 12)
                                .arg(trapped, 0, 'g', 12)));
    }
    if (index + 1 == int(m_cases.size()))
        qInfo("worst agreement: instants %.2g of T, shares %.2g of E0", m_worstTime, m_worstShare);
}

void TestLossesSpice::higherOrderPeaksAndQuench_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < m_higher.size(); ++i)
        QTest::newRow(m_higher[i].tag.toLatin1().constData()) << int(i);
}

// The same of the higher-order networks. The simulator's zeros of the C1 current, where it
// turns slowly among three or four modes, move by up to 3e-8 of T at its step of T / 100000
// (at T / 1000000 they agree within 2e-9 of T, as its peaks do here).
void TestLossesSpice::higherOrderPeaksAndQuench()
{
    QFETCH(int, index);
    const HigherCase &c = m_higher[size_t(index)];
    if (index == 0)
        m_worstTime = m_worstShare = 0; // the figures of these networks apart
    QVERIFY2(c.failure.isEmpty(), qPrintable(c.failure));
    const HigherOrderLossyResponse response(c.network);
    const LossAnalysis analysis = analyzeHigherOrderLosses(c.network);
    const spice::Table &table = c.table;
    const size_t n = c.network.nodes();
    const double T = double(c.network.transferTime);
    const double E0 = double(response.initialEnergy());
    const double tolerance = c.timeTolerance * T;
    const auto col = [&](size_t column, size_t row) { return table.columns[column][row]; };
    const auto slope = [&](size_t row) { return col(n - 1, row) * col(2 * n + 1, row); };
    QCOMPARE(analysis.peaks.size(), signChanges(table, slope, true));
    for (const SharePeak &peak : analysis.peaks) {
        const double t = crossingNear(table, slope, double(peak.time), T / 200);
        QVERIFY2(!std::isnan(t), "the simulator has no peak there");
        const double share = double(response.outputEnergy(higherStateAt(table, n, t))) / E0;
        m_worstTime = std::max(m_worstTime, std::abs(t - double(peak.time)) / T);
        m_worstShare = std::max(m_worstShare, std::abs(share - double(peak.share)));
        QVERIFY2(std::abs(t - double(peak.time)) <= tolerance,
                 qPrintable(QStringLiteral("peak at %1 s, simulated %2 s")
                                .arg(double(peak.time), 0, 'g', 12)
                                .arg(t, 0, 'g', 12)));
        QVERIFY2(std::abs(share - double(peak.share)) <= shareTolerance,
                 qPrintable(QStringLiteral("share %1, simulated %2")
                                .arg(double(peak.share), 0, 'g', 12)
                                .arg(share, 0, 'g', 12)));
    }
    const auto current = [&](size_t row) { return col(2 * n, row); };
    QCOMPARE(analysis.currentZeros.size(), signChanges(table, current, false));
    for (const QuenchInstant &zero : analysis.currentZeros) {
        const double t = crossingNear(table, current, double(zero.time), T / 200);
        QVERIFY2(!std::isnan(t), "the simulator's C1 current passes no zero there");
        const HigherOrderLossyState x = higherStateAt(table, n, t);
        const double trapped = double(response.storedEnergy(x) - response.c1Energy(x)) / E0;
        m_worstTime = std::max(m_worstTime, std::abs(t - double(zero.time)) / T);
        m_worstShare = std::max(m_worstShare, std::abs(trapped - double(zero.trapped)));
        QVERIFY2(std::abs(t - double(zero.time)) <= tolerance,
                 qPrintable(QStringLiteral("zero at %1 s, simulated %2 s")
                                .arg(double(zero.time), 0, 'g', 12)
                                .arg(t, 0, 'g', 12)));
        const double fall = double(response.dissipation(response.at(zero.time))) / E0;
        QVERIFY2(std::abs(trapped - double(zero.trapped)) <= shareTolerance + fall * tolerance,
                 qPrintable(QStringLiteral("trapped %1, simulated %2")
                                .arg(double(zero.trapped), 0, 'g', 12)
                                .arg(trapped, 0, 'g', 12)));
    }
    if (index + 1 == int(m_higher.size()))
        qInfo("worst agreement: instants %.2g of T, shares %.2g of E0", m_worstTime, m_worstShare);
}

QTEST_GUILESS_MAIN(TestLossesSpice)
#include "tst_lossesspice.moc"
