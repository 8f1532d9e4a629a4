// SPDX-License-Identifier: GPL-3.0-or-later
// The higher-order networks with losses: without losses the state matrix gives the design's
// closed forms; with losses the energy balances the dissipation integrated exactly from the
// modes; the losses are refused at their exact limits; the breakout in the bang lies where a
// dense sampling of the output voltage first reaches it.
#include "breakout.h"
#include "higherorder.h"
#include "higherorderlosses.h"
#include "higherorderwaves.h"

#include <QTest>

#include <cmath>
#include <complex>

namespace {

using Real = long double;

HigherOrderDesign designOf(HigherOrderNetwork network, TransferMode mode)
{
    return designHigherOrder(defaultHigherOrderInputs(network, mode));
}

// Sets the fourth coil's Q as well. Callers clear Q[3] for a three-node network, where a loss
// given for the absent L4 is refused.
NetworkLossInputs qualities(Real Q)
{
    NetworkLossInputs in;
    for (auto &q : in.Q)
        q = Q;
    return in;
}

// Crosses every network with both starts. The column names and types have to match the QFETCH
// lines in rowDesign().
void addNetworkRows()
{
    QTest::addColumn<int>("network");
    QTest::addColumn<bool>("fromL1");
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks)
        for (const bool fromL1 : { false, true })
            QTest::addRow("%s %s", facts.name, fromL1 ? "l1" : "c1")
                << int(facts.network) << fromL1;
}

// QFETCH reads the row now running, so this works only from a test slot whose data function adds
// both the network and fromL1 columns.
HigherOrderDesign rowDesign()
{
    QFETCH(int, network);
    QFETCH(bool, fromL1);
    return designOf(HigherOrderNetwork(network),
                    fromL1 ? TransferMode::EnergyInL1 : TransferMode::EnergyInC1);
}

// The integral over 0..t of the quadratic form sum_r w_r x_r(t)^2 of the modal response,
// exactly: x_r = Re sum_m a_rm e^(l_m t), so x_r^2 = 1/2 Re sum_mn a_rm a_rn e^((l_m+l_n) t)
// + 1/2 Re sum_mn a_rm conj(a_rn) e^((l_m+conj l_n) t).
Real integratedQuadratic(const HigherOrderLossyResponse &r, const std::vector<Real> &weights,
                         Real t)
{
    using Complex = std::complex<Real>;
    // The integral of e^(mu s) over 0..t. For mu near 0 the quotient becomes 0/0 and loses its
    // digits, so its limit t is used; below the threshold that is off by about mu t / 2, under
    // 1e-12 relative. An undamped mode paired with its own conjugate gives such a mu.
    const auto integral = [t](Complex mu) {
        return std::abs(mu) * t < 1e-12L ? Complex(t) : (std::exp(mu * t) - Real(1)) / mu;
    };
    Real total = 0;
    for (size_t row = 0; row < weights.size(); ++row) {
        if (weights[row] == 0)
            continue;
        Complex sum = 0;
        // Both sums run over all ordered pairs, including a mode with itself. For a single mode
        // e^(iwt) of amplitude 1 over one period, the first term gives 0 and the second t, so
        // halving yields t/2, the integral of cos^2.
        for (const auto &m : r.modes())
            for (const auto &n : r.modes()) {
                sum += m.amplitude[row] * n.amplitude[row] * integral(m.lambda + n.lambda);
                sum += m.amplitude[row] * std::conj(n.amplitude[row])
                    * integral(m.lambda + std::conj(n.lambda));
            }
        total += weights[row] * sum.real() / 2;
    }
    return total;
}

} // namespace

// The tests share one layout of the state x: the n node voltages first, then the n coil currents,
// so x[n - 1] is the output voltage and x[n + j] the current of coil j + 1.
class TestHigherOrderLosses : public QObject
{
    Q_OBJECT

private slots:
    void zeroLossesGiveTheClosedForms_data() { addNetworkRows(); }
    void zeroLossesGiveTheClosedForms()
    {
        const HigherOrderDesign d = rowDesign();
        NetworkLossInputs zero;
        for (auto &r : zero.R)
            r = 0;
        // A resistance of 0 still counts as given, so the entry of the absent fourth coil has to
        // be emptied, not zeroed.
        zero.R[3] = d.voltages.size() == 4 ? zero.R[3] : std::nullopt;
        HigherOrderLossyNetwork network = higherOrderLossyNetwork(d, zero);
        QVERIFY(network.lossless());
        const LossAnalysis a = analyzeHigherOrderLosses(network);
        QCOMPARE(a.shareAtT, HigherOrderLossyResponse(network).share(d.transferTime.value()));
        QVERIFY(std::abs(a.shareAtT - 1) < 1e-13L);
        // The best instant is optional and is tested before use. Without losses no instant can
        // beat T, so its share is 1 as well.
        QVERIFY(a.best && std::abs(a.best->share - 1) < 1e-13L);
        for (const ModeFigures &mode : a.modes)
            QVERIFY(std::isinf(mode.quality));
        // The closed forms themselves, and the state matrix of the same elements.
        const HigherOrderLossyResponse closed(network);
        // Dropping the design makes the next response use the state matrix. The closed-form
        // response has to be built before this, or both would be computed the same way and the
        // comparison would show nothing.
        network.designed.reset();
        const HigherOrderLossyResponse matrix(network);
        const std::vector<const ClosedFormWave *> waves = allWaves(d);
        const Real T = d.transferTime.value();
        for (const Real fraction : { 0.1L, 0.37L, 1.0L, 1.5L }) {
            const Real t = fraction * T;
            // Inside this loop a is the closed-form state and hides the analysis of the same name
            // above.
            const auto a = closed.at(t), b = matrix.at(t);
            for (size_t c = 0; c < waves.size(); ++c) {
                const Real expected = waveAt(d, *waves[c], Extended(t)).value();
                // Voltages and currents need scales of their own: from 5000 V on C1 they are 100
                // kV and 50 A, allowing the state matrix errors of 1e-8 V and 5e-12 A.
                const Real scale = c < d.voltages.size() ? std::abs(network.initial) * 20
                                                         : std::abs(network.initial) * 1e-2L;
                // The closed-form response must reproduce the waves as they are; the tolerance
                // below is for the matrix alone.
                QCOMPARE(a.x[c], expected);
                QVERIFY2(std::abs(b.x[c] - expected) <= 1e-13L * scale,
                         qPrintable(QString::fromStdString(waves[c]->name)));
            }
        }
    }

    // E0 - E(t) = the energy dissipated in the coils' resistances and the load up to t;
    // with coils of Q far below 1/2 the modes are real exponentials.
    void energyBalancesTheDissipation_data()
    {
        QTest::addColumn<int>("network");
        QTest::addColumn<bool>("fromL1");
        QTest::addColumn<bool>("overdamped");
        for (const HigherOrderNetworkFacts &facts : higherOrderNetworks)
            for (const bool fromL1 : { false, true })
                for (const bool overdamped : { false, true })
                    QTest::addRow("%s %s%s", facts.name, fromL1 ? "l1" : "c1",
                                  overdamped ? " overdamped" : "")
                        << int(facts.network) << fromL1 << overdamped;
    }
    void energyBalancesTheDissipation()
    {
        QFETCH(bool, overdamped);
        const HigherOrderDesign d = rowDesign();
        NetworkLossInputs in = qualities(overdamped ? 0.05L : 40);
        in.Q[3] = d.voltages.size() == 4 ? in.Q[3] : std::nullopt;
        // The damped case mixes the kinds of loss: L2 is given by resistance, the other coils by
        // Q, with a load and streamers added. Q[1] is emptied first because a coil takes R or Q,
        // not both.
        if (!overdamped) {
            in.Q[1] = std::nullopt;
            in.R[1] = 25;
            in.rload = 2e6L;
            in.streamer = 4e-12L;
        }
        const HigherOrderLossyNetwork network = higherOrderLossyNetwork(d, in);
        const HigherOrderLossyResponse r(network);
        // A real mode means a decay without oscillation. The comparison works both ways: the
        // overdamped rows must have such a mode, the others must not.
        const bool real = std::any_of(
            r.modes().begin(), r.modes().end(),
            [](const HigherOrderLossyResponse::Mode &m) { return m.lambda.imag() == 0; });
        QCOMPARE(real, overdamped);
        const size_t n = network.nodes();
        // The weights make the quadratic form equal to the power lost: R i^2 in each coil, plus
        // v^2/rload at the output. The other voltages keep weight 0.
        std::vector<Real> weights(2 * n, 0);
        for (size_t j = 0; j < n; ++j)
            weights[n + j] = network.R[j];
        // An rload of 0 leaves the load term out and is not divided by.
        if (network.rload > 0)
            weights[n - 1] = 1 / network.rload;
        const Real E0 = r.initialEnergy();
        for (const Real fraction : { 0.3L, 1.0L, 1.5L }) {
            const Real t = fraction * network.transferTime;
            const Real lost = E0 - r.storedEnergy(r.at(t));
            // Requires a real loss, so the balance below cannot pass as 0 = 0.
            QVERIFY(lost > 0.01L * E0);
            QVERIFY2(std::abs(lost - integratedQuadratic(r, weights, t)) < 1e-12L * E0,
                     qPrintable(QString::number(double(lost / E0), 'g', 17)));
        }
        // The lossy table starts at the initial state itself: zeros that are 0 exactly.
        const HigherOrderTable table = sampleLossyHigherOrder(d, network, 10);
        // The conditional compares c with the index of the starting quantity: column 0 for the
        // voltage of C1, column n for the current of L1. That column holds the initial value and
        // the rest hold 0.
        for (size_t c = 0; c < 2 * n; ++c)
            QCOMPARE(table.columns[c][0].value(),
                     c == (network.energyInL1 ? n : 0) ? network.initial : 0.0L);
        // The analysis also runs on overdamped networks and has to return, but the figures below
        // are required of the oscillating ones only.
        const LossAnalysis a = analyzeHigherOrderLosses(network);
        if (overdamped)
            return;
        QVERIFY(a.best && a.best->share < 1 && a.best->share > 0.3L);
        QVERIFY(!a.currentZeros.empty() && a.bestQuench);
        // The 2n states form n conjugate pairs when every mode oscillates, hence n figures.
        QCOMPARE(a.modes.size(), n);
        // Just after a maximum the share changes only to second order, so a step of 1e-9 of the
        // time leaves it within rounding or lower. A share still rising there would fail.
        for (const SharePeak &peak : a.peaks) // a peak is a root of the share's slope
            QVERIFY(std::abs(r.share(peak.time * (1 + 1e-9L)) - peak.share) < 1e-15L
                    || r.share(peak.time * (1 + 1e-9L)) < peak.share);
    }

    // Each loss at its limit is taken, the next number beyond it is refused naming the option.
    void breakoutAgainstSampling_data() { addNetworkRows(); }
    // The first instant the output voltage reaches three fifths of its largest sampled value
    // lies between the first two samples that bracket it, after as many zeros as they show.
    void breakoutAgainstSampling()
    {
        const HigherOrderDesign d = rowDesign();
        NetworkLossInputs in = qualities(80);
        in.Q[3] = d.voltages.size() == 4 ? in.Q[3] : std::nullopt;
        const HigherOrderLossyNetwork network = higherOrderLossyNetwork(d, in);
        const HigherOrderLossyResponse r(network);
        const size_t out = network.nodes() - 1;
        const Real window = analysisWindow * network.transferTime;
        const int samples = 20000;
        std::vector<Real> v(samples + 1);
        Real largest = 0;
        // Both ends of the window are sampled, hence samples + 1 entries.
        for (int i = 0; i <= samples; ++i) {
            v[size_t(i)] = r.at(window * i / samples).x[out];
            largest = std::max(largest, std::fabs(v[size_t(i)]));
        }
        // The threshold is a fraction of the largest sample, so at least one sample reaches it.
        // This is also why the search loop below needs no upper bound.
        const Breakout b
            = breakoutOfResponse(r, network.transferTime, 0.6L * largest,
                                 [out](const HigherOrderLossyState &x) { return x.x[out]; });
        QVERIFY(b.first);
        // The sign changes of the samples beyond rounding (the output leaves 0 slowly).
        size_t i = 1;
        size_t zeros = 0;
        int sign = 0;
        // Stops at the first sample to reach the threshold; i - 1 and i then bracket the crossing.
        for (; std::fabs(v[i]) < 0.6L * largest; ++i) {
            if (std::fabs(v[i]) < 1e-9L * largest)
                continue;
            const int now = v[i] < 0 ? -1 : 1;
            // A sign of 0 means none seen yet, so the first clear sample counts no zero. Signs +,
            // +, -, -, + give 2 zeros, which puts the breakout in half cycle 3.
            zeros += sign != 0 && now != sign;
            sign = now;
        }
        QVERIFY(b.first->time >= window * Real(i - 1) / samples);
        QVERIFY(b.first->time <= window * Real(i) / samples);
        QCOMPARE(b.first->halfCycle, zeros + 1);
        // Sampling can miss the true maximum slightly, so this tolerance is far wider than that of
        // the energy, which is evaluated at the same instant.
        QVERIFY(std::fabs(b.largest / largest - 1) < 1e-6L);
        QVERIFY(std::fabs(b.first->outputEnergy / r.outputEnergy(r.at(b.first->time)) - 1)
                < 1e-15L);
    }

    // limits() picks its inputs by comparing these row names, so a name changed here must be
    // changed there. A row without a branch of its own would run the last one, R2 and Q2. The
    // message is only a part of the full text.
    void limits_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("message");
        QTest::newRow("R3 negative") << "--R3"
                                     << "the resistance must be a finite number of ohms from 0";
        QTest::newRow("Q2 zero") << "--Q2"
                                 << "the quality factor must be a finite number above 0";
        QTest::newRow("R1 huge") << "--R1"
                                 << "the loss of L1 lies beyond what the analysis resolves";
        QTest::newRow("Q3 tiny") << "--Q3"
                                 << "the loss of L3 lies beyond what the analysis resolves";
        QTest::newRow("rload") << "--rload"
                               << "the load shorts the output";
        QTest::newRow("streamer") << "--streamer"
                                  << "the streamers exceed a million times";
        QTest::newRow("R4 of three coils") << "--R4"
                                           << "the network has no coil L4";
        QTest::newRow("R2 and Q2") << "--Q2"
                                   << "give R2 or Q2, not both";
    }
    void limits()
    {
        QFETCH(QString, option);
        QFETCH(QString, message);
        const HigherOrderDesign d
            = designOf(HigherOrderNetwork::Magnifier, TransferMode::EnergyInC1);
        const Real C1 = d.value("C1").value(), L1 = d.value("L1").value();
        const Real L3 = d.value("L3").value(), C3 = d.value("C3").value();
        // The limits are a million times a characteristic impedance or capacitance. With the
        // magnifier's 28.2 mH and 15 pF, Z3 is about 43.4 kilohms, so the smallest load is about
        // 0.043 ohms and the largest streamer capacitance 15 µF.
        const Real Z1 = std::sqrt(L1 / C1), Z3 = std::sqrt(L3 / C3);
        const Real inf = std::numeric_limits<Real>::infinity();
        // {accepted, refused} of the row.
        std::pair<NetworkLossInputs, NetworkLossInputs> cases;
        auto &[ok, bad] = cases;
        const QString tag = QTest::currentDataTag();
        if (tag == "R3 negative") {
            ok.R[2] = 0;
            bad.R[2] = -std::numeric_limits<Real>::denorm_min();
        } else if (tag == "Q2 zero") {
            ok.Q[1] = 1e-3L;
            bad.Q[1] = 0;
        } else if (tag == "R1 huge") {
            ok.R[0] = 1e6L * Z1;
            // The accepted and the refused value are neighbouring long doubles, so this product
            // must round exactly as the checked limit does. Upper limits step towards infinity,
            // lower ones towards 0.
            bad.R[0] = std::nextafter(1e6L * Z1, inf);
        } else if (tag == "Q3 tiny") {
            ok.Q[2] = 1e-6L;
            bad.Q[2] = std::nextafter(1e-6L, Real(0));
        } else if (tag == "rload") {
            ok.rload = Z3 / 1e6L;
            bad.rload = std::nextafter(Z3 / 1e6L, Real(0));
        } else if (tag == "streamer") {
            ok.streamer = 1e6L * C3;
            bad.streamer = std::nextafter(1e6L * C3, inf);
        } else if (tag == "R4 of three coils") {
            // The accepted side stays empty: giving no losses at all is valid.
            bad.R[3] = 1;
        } else {
            ok.R[1] = 1;
            bad.R[1] = 1;
            bad.Q[1] = 100;
        }
        // Called outside the try block, so a refusal of the accepted inputs fails the test instead
        // of being taken for the expected one.
        higherOrderLossyNetwork(d, ok);
        try {
            higherOrderLossyNetwork(d, bad);
            QFAIL("refused losses were taken");
        } catch (const LossInputError &error) {
            QCOMPARE(QString::fromStdString(error.option()), option);
            QVERIFY2(QString(error.what()).contains(message), error.what());
        }
    }
};

// The tests are plain arithmetic and run without an application object.
QTEST_APPLESS_MAIN(TestHigherOrderLosses)
#include "tst_higherorderlosses.moc"
