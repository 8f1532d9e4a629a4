// SPDX-License-Identifier: GPL-3.0-or-later
// The lossy response of the four designs: its energy balance against the dissipation
// integrated exactly from the modes, its peaks and current zeros against a dense scan, the
// lossless closed forms it must keep, and the inverse answers against their own equations.
#include "breakout.h"
#include "designs.h"
#include "lossanalysis.h"
#include "lossinverse.h"
#include "lossyefficiency.h"
#include "lossyresponse.h"
#include "lossywaveforms.h"
#include "realnetwork.h"
#include "synthesis.h"

#include <QTest>

#include <cmath>
#include <complex>

namespace {

using Complex = std::complex<long double>;

DesignState designed(DesignKind kind, bool energyInL1)
{
    InputTexts texts; // the main window's defaults: 1,2 from C1, 1,3 from L1
    if (energyInL1) {
        texts.transferMode = TransferMode::EnergyInL1;
        texts.l = "3";
    }
    DesignState state;
    if (!designProcedure(kind)(
            state, texts, [](const std::string &) {}, ValueFileDestination { false, {} }))
        qFatal("the design refused its defaults");
    return state;
}

struct LossCase
{
    const char *tag;
    LossInputs inputs;
    bool overdamped = false; // some of its modes are real exponentials on every design
};

LossInputs withQ(long double Q1, long double Q2)
{
    LossInputs in;
    in.Q1 = Q1;
    in.Q2 = Q2;
    return in;
}

const std::vector<LossCase> &lossCases()
{
    static const std::vector<LossCase> cases = [] {
        LossInputs primary;
        primary.Q1 = 50;
        LossInputs loaded = withQ(300, 200);
        loaded.rload = 2e5L;
        loaded.streamer = 8e-12L;
        LossInputs heavy = withQ(5, 8);
        // Coils of Q far below 1/2: every mode decays without oscillating; with one of them
        // so, a real pair of modes beside an oscillating one.
        return std::vector<LossCase> { { "Q 100", withQ(100, 100) },
                                       { "L1 only", primary },
                                       { "load and streamers", loaded },
                                       { "heavy", heavy },
                                       { "overdamped", withQ(0.05L, 0.1L), true },
                                       { "L2 overdamped", withQ(20, 0.1L), true } };
    }();
    return cases;
}

void addCaseRows()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("energyInL1");
    QTest::addColumn<int>("losses");
    for (const DesignNames &design : designKinds)
        for (const bool energyInL1 : { false, true })
            for (size_t i = 0; i < lossCases().size(); ++i)
                QTest::addRow("%s %s %s", design.name, energyInL1 ? "L1" : "C1", lossCases()[i].tag)
                    << int(design.kind) << energyInL1 << int(i);
}

LossyNetwork currentNetwork()
{
    QFETCH(int, kind);
    QFETCH(bool, energyInL1);
    QFETCH(int, losses);
    return lossyNetwork(DesignKind(kind), designed(DesignKind(kind), energyInL1),
                        lossCases()[size_t(losses)].inputs);
}

// The energy dissipated from 0 to t (J): each coordinate is x_r = (1/2) sum_p b_p exp(mu_p t)
// over the modes and their conjugates, so the integral of x_r x_r is a double sum of
// (exp((mu_p + mu_q) t) - 1) / (mu_p + mu_q).
long double dissipated(const LossyResponse &response, long double t)
{
    struct Term
    {
        Complex mu;
        std::array<Complex, 4> b;
    };
    std::vector<Term> terms;
    for (const LossyMode &mode : response.modes()) {
        Term term { mode.lambda, mode.amplitude };
        terms.push_back(term);
        for (Complex &b : term.b)
            b = std::conj(b);
        term.mu = std::conj(mode.lambda);
        terms.push_back(term);
    }
    const LossyNetwork &n = response.network();
    // Weights of v1, i1, v2, i2 in the dissipated power.
    const std::array<long double, 4> weight { 0, n.R1, n.rload > 0 ? 1 / n.rload : 0, n.R2 };
    Complex sum = 0;
    for (const Term &p : terms) {
        for (const Term &q : terms) {
            const Complex z = p.mu + q.mu;
            const Complex integral = std::abs(z * t) < 1e-9L ? t * (1.0L + z * t / 2.0L)
                                                             : (std::exp(z * t) - 1.0L) / z;
            for (size_t r = 0; r < 4; ++r)
                sum += weight[r] * p.b[r] * q.b[r] * integral;
        }
    }
    return sum.real() / 4;
}

} // namespace

class TestLosses : public QObject
{
    Q_OBJECT

private slots:
    void energyBalance_data() { addCaseRows(); }
    void energyBalance();
    void peaksAndZerosAgainstDenseScan_data() { addCaseRows(); }
    void peaksAndZerosAgainstDenseScan();
    void losslessKeepsTheClosedForms_data();
    void losslessKeepsTheClosedForms();
    void defaultLowPassWithQ100();
    void inverseAnswersMeetTheirTargets();
    void realPartsWithLosses_data() { addCaseRows(); }
    void realPartsWithLosses();
    void refusedInputs_data();
    void refusedInputs();
    void breakoutAgainstTheWaveform_data() { addCaseRows(); }
    void breakoutAgainstTheWaveform();
};

// E0 - E(t) equals the energy dissipated up to t, at the instants the analysis reports and
// across the window.
void TestLosses::energyBalance()
{
    const LossyNetwork network = currentNetwork();
    const LossyResponse response(network);
    const LossAnalysis analysis = analyzeLosses(network);
    QFETCH(int, losses);
    const bool real = std::any_of(response.modes().begin(), response.modes().end(),
                                  [](const LossyMode &mode) { return mode.lambda.imag() == 0; });
    QCOMPARE(real, lossCases()[size_t(losses)].overdamped);
    std::vector<long double> times;
    for (const SharePeak &peak : analysis.peaks)
        times.push_back(peak.time);
    for (const QuenchInstant &zero : analysis.currentZeros)
        times.push_back(zero.time);
    for (int i = 1; i <= 30; ++i)
        times.push_back(network.transferTime * analysisWindow * i / 30);
    const long double E0 = response.initialEnergy();
    for (const long double t : times) {
        const long double balance = E0 - response.storedEnergy(response.at(t));
        const long double lost = dissipated(response, t);
        QVERIFY2(std::abs(balance - lost) <= 1e-14L * E0,
                 qPrintable(QStringLiteral("t = %1: E0 - E = %2, dissipated %3")
                                .arg(double(t))
                                .arg(double(balance / E0), 0, 'g', 17)
                                .arg(double(lost / E0), 0, 'g', 17)));
    }
    // The share left at a current zero is the energy not in C1 over E0.
    for (const QuenchInstant &zero : analysis.currentZeros) {
        const LossyState x = response.at(zero.time);
        QCOMPARE(double(zero.trapped),
                 double((response.storedEnergy(x) - network.C1 * x.v1 * x.v1 / 2) / E0));
    }
}

// Every local maximum of the share and every sign change of the C1 current that a scan of
// 20,000 points sees is reported within one scan step, and no other; each reported peak is
// the maximum of its neighbourhood and each zero a zero of the current to rounding.
void TestLosses::peaksAndZerosAgainstDenseScan()
{
    const LossyNetwork network = currentNetwork();
    const LossyResponse response(network);
    const LossAnalysis analysis = analyzeLosses(network);
    const int points = 20000;
    const long double window = analysisWindow * network.transferTime;
    const long double step = window / points;
    std::vector<long double> share(points + 1), current(points + 1);
    long double largestCurrent = 0;
    for (int i = 0; i <= points; ++i) {
        share[size_t(i)] = response.share(step * i);
        current[size_t(i)] = response.c1Current(step * i)[0];
        largestCurrent = std::max(largestCurrent, std::abs(current[size_t(i)]));
    }
    std::vector<long double> scannedPeaks, scannedZeros;
    for (int i = 1; i < points; ++i)
        if (share[size_t(i)] > share[size_t(i - 1)] && share[size_t(i)] >= share[size_t(i + 1)])
            scannedPeaks.push_back(step * i);
    for (int i = 1; i < points; ++i)
        if ((current[size_t(i)] < 0) != (current[size_t(i + 1)] < 0)
            && std::abs(current[size_t(i)]) > 1e-12L * largestCurrent)
            scannedZeros.push_back(step * (i + 0.5L));
    QCOMPARE(analysis.peaks.size(), scannedPeaks.size());
    for (size_t i = 0; i < scannedPeaks.size(); ++i) {
        const SharePeak &peak = analysis.peaks[i];
        QVERIFY(std::abs(peak.time - scannedPeaks[i]) <= 1.01L * step);
        for (const long double offset : { -1e-7L, 1e-7L })
            QVERIFY(response.share(peak.time + offset * window) <= peak.share);
        QCOMPARE(double(peak.share), double(response.share(peak.time)));
    }
    QCOMPARE(analysis.currentZeros.size(), scannedZeros.size());
    for (size_t i = 0; i < scannedZeros.size(); ++i) {
        const long double t = analysis.currentZeros[i].time;
        QVERIFY(std::abs(t - scannedZeros[i]) <= step);
        QVERIFY(std::abs(response.c1Current(t)[0]) <= 1e-15L * largestCurrent);
    }
    // The best is the largest of the peaks; the first is the first. Overdamped coils may
    // leave no peak in the window, and then neither.
    QCOMPARE(analysis.best.has_value(), !scannedPeaks.empty());
    QCOMPARE(analysis.first.has_value(), !scannedPeaks.empty());
    if (scannedPeaks.empty())
        return;
    QCOMPARE(double(analysis.first->time), double(analysis.peaks.front().time));
    for (const SharePeak &peak : analysis.peaks)
        QVERIFY(peak.share <= analysis.best->share);
    QCOMPARE(double(analysis.peaks[analysis.bestIndex - 1].share), double(analysis.best->share));
}

void TestLosses::losslessKeepsTheClosedForms_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("energyInL1");
    for (const DesignNames &design : designKinds)
        for (const bool energyInL1 : { false, true })
            QTest::addRow("%s %s", design.name, energyInL1 ? "L1" : "C1")
                << int(design.kind) << energyInL1;
}

// R = 0: the waveforms are the synthesis's own, and the whole energy arrives at T. A tiny
// resistance takes the eigen-decomposition instead, which must follow the same waveforms.
void TestLosses::losslessKeepsTheClosedForms()
{
    QFETCH(int, kind);
    QFETCH(bool, energyInL1);
    const DesignState state = designed(DesignKind(kind), energyInL1);
    LossInputs zero;
    zero.R1 = 0;
    zero.R2 = 0;
    const WaveformTable closed = sampleWaveforms(state, 300);
    const WaveformTable lossless = lossyWaveforms(state, DesignKind(kind), zero, 300);
    for (size_t i = 0; i < closed.t.size(); ++i) {
        QCOMPARE(lossless.v1[i].value(), closed.v1[i].value());
        QCOMPARE(lossless.i1[i].value(), closed.i1[i].value());
        QCOMPARE(lossless.v2[i].value(), closed.v2[i].value());
        QCOMPARE(lossless.i2[i].value(), closed.i2[i].value());
    }

    LossInputs tiny;
    tiny.R1 = 1e-12L;
    tiny.R2 = 1e-12L;
    const WaveformTable nearly = lossyWaveforms(state, DesignKind(kind), tiny, 300);
    // At t = 0 the initial state itself: the one value given, and zeros that are 0 exactly.
    const std::vector<Extended> WaveformTable::*given
        = energyInL1 ? &WaveformTable::i1 : &WaveformTable::v1;
    const long double initial = energyInL1 ? state.i1Initial.value() : state.v1Initial.value();
    for (const auto column :
         { &WaveformTable::v1, &WaveformTable::i1, &WaveformTable::v2, &WaveformTable::i2 }) {
        const long double x = (nearly.*column)[0].value();
        if (column == given)
            QCOMPARE(std::abs(x), initial);
        else
            QVERIFY2(x == 0 && !std::signbit(x), qPrintable(QString::number(double(x))));
    }
    const auto peak = [](const std::vector<Extended> &trace) {
        long double largest = 0;
        for (const Extended &x : trace)
            largest = std::max(largest, std::abs(x.value()));
        return largest;
    };
    const std::vector<Extended> WaveformTable::*traces[]
        = { &WaveformTable::v1, &WaveformTable::i1, &WaveformTable::v2, &WaveformTable::i2 };
    for (const auto trace : traces) {
        const long double scale = peak(closed.*trace);
        for (size_t i = 0; i < closed.t.size(); ++i)
            QVERIFY(std::abs((nearly.*trace)[i].value() - (closed.*trace)[i].value())
                    <= 1e-12L * scale);
    }

    const LossAnalysis analysis = analyzeLosses(lossyNetwork(DesignKind(kind), state, zero));
    QVERIFY(std::abs(analysis.shareAtT - 1) <= 1e-15L);
    QVERIFY(analysis.best);
    QVERIFY(std::abs(analysis.best->share - 1) <= 1e-15L);
    QVERIFY(std::abs(analysis.best->time - analysis.transferTime) <= 1e-9L * analysis.transferTime);
    QCOMPARE(int(analysis.modes.size()), 2);
    for (const ModeFigures &mode : analysis.modes)
        QVERIFY(std::isinf(mode.quality));
}

// The figures the simulator agrees with to ten digits (see the simulator's test).
void TestLosses::defaultLowPassWithQ100()
{
    const DesignState state = designed(DesignKind::LowPass, false);
    const LossAnalysis a = analyzeLosses(lossyNetwork(DesignKind::LowPass, state, withQ(100, 100)));
    QVERIFY(a.best);
    QCOMPARE(a.bestIndex, size_t(2));
    QVERIFY(std::abs(a.best->share - 0.9562821414L) < 1e-10L);
    QVERIFY(std::abs(a.best->time - 15.827057141e-6L) < 1e-14L);
    QVERIFY(a.bestQuench);
    QVERIFY(std::abs(a.bestQuench->time - 15.832614390e-6L) < 1e-14L);
    QCOMPARE(int(a.peaks.size()), 2);
    QCOMPARE(int(a.currentZeros.size()), 3);
}

// The smallest Q2 reaches the target and a slightly smaller one does not; the halving load
// halves; an unreachable target has no answer.
void TestLosses::inverseAnswersMeetTheirTargets()
{
    const DesignState state = designed(DesignKind::LowPass, false);
    LossInputs primary;
    primary.Q1 = 200;
    const LossyNetwork network = lossyNetwork(DesignKind::LowPass, state, primary);
    const InverseAnswers answers = inverseAnswers(network, 0.9L);
    QVERIFY(answers.smallestOutputQ && answers.smallestEqualQ && answers.halvingLoad);
    const auto bestWith = [&](long double Q1, long double Q2, long double load) {
        LossyNetwork n = network;
        if (Q1 > 0)
            n.R1 = resistanceOfQ(n.L1, n.C1, Q1);
        n.R2 = resistanceOfQ(n.L2, q2Capacitance(n), Q2);
        n.rload = load;
        return bestShare(n);
    };
    QVERIFY(bestWith(0, *answers.smallestOutputQ, 0) >= 0.9L);
    QVERIFY(bestWith(0, *answers.smallestOutputQ * (1 - 1e-9L), 0) < 0.9L);
    QVERIFY(bestWith(*answers.smallestEqualQ, *answers.smallestEqualQ, 0) >= 0.9L);
    QVERIFY(
        bestWith(*answers.smallestEqualQ * (1 - 1e-9L), *answers.smallestEqualQ * (1 - 1e-9L), 0)
        < 0.9L);
    LossyNetwork loaded = network;
    loaded.rload = *answers.halvingLoad;
    QVERIFY(std::abs(bestShare(loaded) - answers.unloadedShare / 2) < 1e-9L);

    LossInputs poor;
    poor.Q1 = 3;
    const InverseAnswers none
        = inverseAnswers(lossyNetwork(DesignKind::LowPass, state, poor), 0.99L);
    QVERIFY(!none.smallestOutputQ);
    QVERIFY(none.smallestEqualQ);
    QVERIFY_THROWS_EXCEPTION(LossInputError, inverseAnswers(network, 1.01L));
}

// The efficiency of real parts with losses (double precision, its own grid) is the best peak
// of the lossy analysis within 0.5 to 1.5 T, for the network with its elements changed.
void TestLosses::realPartsWithLosses()
{
    QFETCH(int, kind);
    QFETCH(bool, energyInL1);
    QFETCH(int, losses);
    RealNetwork real = networkFromDesign(DesignKind(kind), designed(DesignKind(kind), energyInL1));
    real.losses = realLosses(real, lossCases()[size_t(losses)].inputs);
    real.value(Element::C2) *= 1.03;
    real.value(Element::L1) *= 0.98;
    const TransferEfficiency efficiency = lossyTransferEfficiency(real);
    const LossAnalysis analysis = analyzeLosses(lossyNetworkOf(real));
    SharePeak best { 0, -1 };
    for (const SharePeak &peak : analysis.peaks)
        if (peak.time >= 0.5L * analysis.transferTime && peak.share > best.share)
            best = peak;
    // A window end that the share still rises to (or falls from) is the window's best.
    for (const long double end : { 0.5L, 1.5L }) {
        const long double t = end * analysis.transferTime;
        const long double share = LossyResponse(lossyNetworkOf(real)).share(t);
        if (share > best.share)
            best = { t, share };
    }
    QVERIFY(std::abs(efficiency.efficiency - double(best.share)) <= 1e-12);
    QVERIFY(std::abs(efficiency.time - double(best.time)) <= 1e-9 * double(analysis.transferTime));
}

void TestLosses::refusedInputs_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("option");
    QTest::newRow("negative R1") << 0 << -1.0 << "--R1";
    QTest::newRow("NaN R2") << 2 << double(NAN) << "--R2";
    QTest::newRow("Q1 = 0") << 1 << 0.0 << "--Q1";
    QTest::newRow("negative Q2") << 3 << -5.0 << "--Q2";
    QTest::newRow("infinite Q1") << 1 << double(INFINITY) << "--Q1";
    QTest::newRow("load 0") << 4 << 0.0 << "--rload";
    QTest::newRow("negative streamers") << 5 << -1e-12 << "--streamer";
}

void TestLosses::refusedInputs()
{
    QFETCH(int, field);
    QFETCH(double, value);
    QFETCH(QString, option);
    LossInputs in;
    std::optional<long double> *fields[] = { &in.R1, &in.Q1, &in.R2, &in.Q2, &in.rload };
    if (field < 5)
        *fields[field] = value;
    else
        in.streamer = value;
    try {
        checkLossInputs(in);
        QFAIL("accepted");
    } catch (const LossInputError &error) {
        QCOMPARE(QString::fromStdString(error.option()), option);
    }
}

// The first instant |v2| reaches a breakout voltage (three fifths of its largest sampled value)
// lies between the first two samples of the lossy waveform that bracket it, after as many zeros
// of v2 as the samples show; the output energy then, with no streamers, is C_out V^2 / 2.
void TestLosses::breakoutAgainstTheWaveform()
{
    QFETCH(int, kind);
    QFETCH(bool, energyInL1);
    QFETCH(int, losses);
    const DesignState state = designed(DesignKind(kind), energyInL1);
    const LossInputs &inputs = lossCases()[size_t(losses)].inputs;
    const LossyNetwork network = lossyNetwork(DesignKind(kind), state, inputs);
    const WaveformTable table = lossyWaveforms(state, DesignKind(kind), inputs, 20000);
    const long double initial = energyInL1 ? state.i1Initial.value() : state.v1Initial.value();
    // The table's scale against the bang started from `initial`.
    const long double scale = std::fabs((energyInL1 ? table.i1 : table.v1)[0].value()) / initial;
    const long double window = analysisWindow * network.transferTime;
    long double largest = 0;
    size_t samples = 0;
    while (samples < table.t.size() && table.t[samples].value() <= window)
        largest = std::max(largest, std::fabs(table.v2[samples++].value()));
    const long double voltage = 0.6L * largest / scale;
    const Breakout breakout = breakoutOf(network, initial, voltage);
    QVERIFY(breakout.first);
    size_t i = 1;
    size_t zeros = 0;
    while (std::fabs(table.v2[i].value()) < voltage * scale) {
        if ((table.v2[i].value() < 0) != (table.v2[i - 1].value() < 0) && i > 1)
            ++zeros;
        ++i;
    }
    const BreakoutInstant &at = *breakout.first;
    QVERIFY2(at.time >= table.t[i - 1].value() && at.time <= table.t[i].value(),
             qPrintable(QString::number(double(at.time))));
    QCOMPARE(at.halfCycle, zeros + 1);
    QVERIFY(std::fabs(std::fabs(at.v2) / voltage - 1) < 1e-12L);
    if (inputs.streamer == 0 && !capacitiveDesign(DesignKind(kind)))
        QVERIFY(std::fabs(at.outputEnergy / (network.C2 * voltage * voltage / 2) - 1) < 1e-9L);
    // The largest at an extreme, which the samples meet to the second order of their step, or
    // at the window's end, where an overdamped output still rises and the samples stop short.
    if (breakout.timeOfLargest < window) {
        QVERIFY(std::fabs(breakout.largest * scale / largest - 1) < 1e-6L);
    } else {
        const long double end = std::fabs(LossyResponse(network, initial).at(window).v2);
        QVERIFY(std::fabs(breakout.largest / end - 1) < 1e-15L);
        QVERIFY(largest <= breakout.largest * scale * (1 + 1e-15L));
    }
    // A voltage above the largest is never reached.
    QVERIFY(!breakoutOf(network, initial, 1.01L * breakout.largest).first);
}

QTEST_GUILESS_MAIN(TestLosses)
#include "tst_losses.moc"
