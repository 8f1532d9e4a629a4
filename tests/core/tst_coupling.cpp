// SPDX-License-Identifier: GPL-3.0-or-later
// Coupling from measurements: the round trip through designed networks, the refusals and the
// retuning, with the split frequencies taken from the network's eigenvalues.
#include "coupling.h"
#include "couplingreport.h"
#include "designs.h"

#include <Eigen/Eigenvalues>

#include <QTest>

#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

struct Network
{
    long double L1, C1, L2, C2, k12;
};

// The natural frequencies (Hz, ascending) of two coupled resonators: w^2 are the eigenvalues
// of C^-1/2 L^-1 C^-1/2, with L the inductance matrix and C the diagonal of C1 and C2.
std::pair<long double, long double> splitFrequencies(const Network &n)
{
    using Matrix = Eigen::Matrix<long double, 2, 2>;
    const long double m = n.k12 * std::sqrt(n.L1 * n.L2);
    Matrix inductance;
    inductance << n.L1, m, m, n.L2;
    const Matrix inverse = inductance.inverse();
    const long double s1 = 1 / std::sqrt(n.C1), s2 = 1 / std::sqrt(n.C2);
    Matrix symmetric;
    symmetric << inverse(0, 0) * s1 * s1, inverse(0, 1) * s1 * s2, inverse(1, 0) * s2 * s1,
        inverse(1, 1) * s2 * s2;
    const Eigen::SelfAdjointEigenSolver<Matrix> solver(symmetric, Eigen::EigenvaluesOnly);
    const long double twoPi = constants::twoPi;
    return { std::sqrt(solver.eigenvalues()(0)) / twoPi,
             std::sqrt(solver.eigenvalues()(1)) / twoPi };
}

long double resonance(long double L, long double C)
{
    return 1 / (constants::twoPi * std::sqrt(L * C));
}

CouplingMeasurement measure(const Network &n, bool energyInL1)
{
    CouplingMeasurement m;
    const auto [fA, fB] = splitFrequencies(n);
    m.f1 = resonance(n.L1, n.C1);
    m.f2 = resonance(n.L2, n.C2);
    m.fA = fA;
    m.fB = fB;
    m.L1 = n.L1;
    m.energyInL1 = energyInL1;
    return m;
}

bool near(Extended value, long double expected, long double tolerance)
{
    return std::fabs(value.value() - expected) <= tolerance;
}

} // namespace

class TestCoupling : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void refusals_data();
    void refusals();
    void retuning_data();
    void retuning();
    void tooStrongForRetuning();
    void elements();
    void report();
};

void TestCoupling::roundTrip_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("C1 to C2") << int(TransferMode::EnergyInC1);
    QTest::newRow("L1 to C2") << int(TransferMode::EnergyInL1);
}

// Every pair of the main window's lists: design it, take the split frequencies of the network
// it built, and read them back. A pair with k > l builds the network of (l, k); a pair with
// a common factor builds that of the reduced pair, seen at a later transfer.
void TestCoupling::roundTrip()
{
    QFETCH(int, mode);
    const bool energyInL1 = mode == int(TransferMode::EnergyInL1);
    int checked = 0;
    for (int k = 1; k <= 20; ++k) {
        for (int l = 2; l <= 21; ++l) {
            if (k == l || !multipliersFit(k, l, energyInL1))
                continue;
            InputTexts texts;
            texts.transferMode = TransferMode(mode);
            texts.k = std::to_string(k);
            texts.l = std::to_string(l);
            DesignState s;
            QVERIFY(runTransformerDesign(s, texts, [](const std::string &) {}, { false, {} }));
            const Network network { s.L1.value(), s.C1.value(), s.L2.value(), s.C2.value(),
                                    s.k12.value() };
            const CouplingResult result = couplingFromMeasurements(measure(network, energyInL1));
            const QByteArray where = QByteArray::number(k) + "," + QByteArray::number(l);
            QVERIFY2(result.refusal.empty(), result.refusal.c_str());
            const long double k12 = std::fabs(s.k12.value());
            QVERIFY2(near(result.k12, k12, 1e-12L), where);
            QVERIFY2(near(result.sumResidual, 0, 1e-12L), where);
            QVERIFY2(near(result.ratio, std::max(k, l) / (long double)std::min(k, l), 1e-12L),
                     where);

            const int g = std::gcd(k, l);
            const CouplingPair &nearest = result.pairs.front();
            QVERIFY2((nearest.pair == MultiplierPair { std::min(k, l) / g, std::max(k, l) / g }),
                     where);
            QVERIFY2(near(nearest.k12Needed, k12, 1e-12L), where);
            QVERIFY2(near(nearest.ratioDeviation, 0, 1e-12L), where);
            QVERIFY2(near(nearest.k12Deviation, 0, 1e-12L), where);
            QVERIFY2(near(nearest.L1Factor, 1, 1e-12L), where);
            QVERIFY2(near(nearest.L1Needed / s.L1, 1, 1e-12L), where);
            // Already in the mode: the retuning changes nothing.
            QVERIFY2(result.retuning.possible, result.retuning.reason.c_str());
            QVERIFY2(near(result.retuning.factor, 1, 1e-12L), where);
            ++checked;
        }
    }
    QCOMPARE(checked, energyInL1 ? 50 : 200);
}

void TestCoupling::refusals_data()
{
    QTest::addColumn<QString>("f1");
    QTest::addColumn<QString>("f2");
    QTest::addColumn<QString>("fA");
    QTest::addColumn<QString>("fB");
    QTest::addColumn<QString>("refusal");

    const QString band = u"FA <= min(f1, f2) fails: coupling moves the lower frequency below both "
                         "resonances"_s;
    // clang-format off
    QTest::newRow("f1 zero")      << u"0.0"_s << u"100e3"_s << u"80e3"_s << u"150e3"_s << u"f1 > 0 fails: every frequency is positive"_s;
    QTest::newRow("f2 negative")  << u"100e3"_s << u"-1.0"_s << u"80e3"_s << u"150e3"_s << u"f2 > 0 fails: every frequency is positive"_s;
    QTest::newRow("FA zero")      << u"100e3"_s << u"100e3"_s << u"0.0"_s << u"150e3"_s << u"FA > 0 fails: every frequency is positive"_s;
    QTest::newRow("FB not a number") << u"100e3"_s << u"100e3"_s << u"80e3"_s << u"nan"_s << u"FB > 0 fails: every frequency is positive"_s;
    QTest::newRow("FA equal to FB") << u"100e3"_s << u"100e3"_s << u"150e3"_s << u"150e3"_s
        << u"FA < FB fails: FA is the lower of the two split frequencies"_s;
    QTest::newRow("FA above FB")  << u"100e3"_s << u"100e3"_s << u"150e3"_s << u"80e3"_s
        << u"FA < FB fails: FA is the lower of the two split frequencies"_s;
    QTest::newRow("FA above f1")  << u"100e3"_s << u"120e3"_s << u"110e3"_s << u"150e3"_s << band;
    QTest::newRow("FA above f2")  << u"120e3"_s << u"100e3"_s << u"110e3"_s << u"150e3"_s << band;
    QTest::newRow("FB below f2")  << u"100e3"_s << u"160e3"_s << u"80e3"_s << u"150e3"_s
        << u"FB >= max(f1, f2) fails: coupling moves the upper frequency above both resonances"_s;
    // FA = f1 and FB = f2: the product at its least, the two sides uncoupled.
    QTest::newRow("FA*FB equal to f1*f2") << u"100e3"_s << u"200e3"_s << u"100e3"_s << u"200e3"_s << QString();
    QTest::newRow("FA*FB just below f1*f2") << u"100e3"_s << u"200e3"_s << u"99999.9999999"_s << u"200e3"_s
        << u"FA*FB >= f1*f2 fails: 1 - k12^2 = (f1*f2)^2 / (FA*FB)^2 would exceed 1"_s;
    QTest::newRow("k12 squared negative") << u"100e3"_s << u"100e3"_s << u"50e3"_s << u"110e3"_s
        << u"FA*FB >= f1*f2 fails: 1 - k12^2 = (f1*f2)^2 / (FA*FB)^2 would exceed 1"_s;
    QTest::newRow("squares overflow") << u"1e3000"_s << u"1e3000"_s << u"1e2999"_s << u"1e3001"_s << u"Floating point overflow."_s;
    // clang-format on
}

void TestCoupling::refusals()
{
    QFETCH(QString, f1);
    QFETCH(QString, f2);
    QFETCH(QString, fA);
    QFETCH(QString, fB);
    QFETCH(QString, refusal);
    // strtold reads "nan" and values beyond the range of double.
    const auto value = [](const QString &text) {
        return Extended(std::strtold(text.toLatin1().constData(), nullptr));
    };
    CouplingMeasurement m;
    m.f1 = value(f1);
    m.f2 = value(f2);
    m.fA = value(fA);
    m.fB = value(fB);
    const CouplingResult result = couplingFromMeasurements(m);
    QCOMPARE(QString::fromStdString(result.refusal), refusal);
    QCOMPARE(result.faulted, refusal.startsWith(u"Floating point"_s));
    if (refusal.isEmpty()) { // accepted at the boundary
        QCOMPARE(result.k12.value(), 0.0L);
        QCOMPARE(result.sumResidual.value(), 0.0L);
        QVERIFY(!result.pairs.empty());
    } else {
        QVERIFY(result.pairs.empty());
    }
}

void TestCoupling::retuning_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("L1");
    QTest::addColumn<double>("k12");

    // A coil of L2 = 28.2 mH with C2 = 15 pF and C1 = 1 nF, wound with various couplings and
    // primaries.
    // clang-format off
    QTest::newRow("Tesla coil, loose, tuned alike")  << int(TransferMode::EnergyInC1) << 423e-6 << 0.2;
    QTest::newRow("Tesla coil, tight, primary high") << int(TransferMode::EnergyInC1) << 500e-6 << 0.55;
    QTest::newRow("Tesla coil, primary low")         << int(TransferMode::EnergyInC1) << 300e-6 << 0.35;
    QTest::newRow("induction coil")                  << int(TransferMode::EnergyInL1) << 180e-6 << 0.7;
    QTest::newRow("induction coil, loose")           << int(TransferMode::EnergyInL1) << 100e-6 << 0.3;
    // clang-format on
}

// The retuned network (L1 times the factor) has its split frequencies exactly in the ratio of
// the nearest pair, at the frequencies the retuning gives.
void TestCoupling::retuning()
{
    QFETCH(int, mode);
    QFETCH(double, L1);
    QFETCH(double, k12);
    const bool energyInL1 = mode == int(TransferMode::EnergyInL1);
    const Network built { L1, 1e-9L, 28.2e-3L, 15e-12L, k12 };
    const CouplingResult result = couplingFromMeasurements(measure(built, energyInL1));
    QVERIFY2(result.refusal.empty(), result.refusal.c_str());
    QVERIFY(near(result.k12, k12, 1e-15L));
    QCOMPARE(result.pairs.size(), size_t(5));
    for (size_t i = 1; i < result.pairs.size(); ++i) {
        const auto distance = [&](size_t j) {
            return std::fabs(std::log1p(result.pairs[j].ratioDeviation.value()));
        };
        QVERIFY(distance(i - 1) <= distance(i));
        QVERIFY(multipliersFit(result.pairs[i].pair.k, result.pairs[i].pair.l, energyInL1));
    }

    const Retuning &r = result.retuning;
    QVERIFY2(r.possible, r.reason.c_str());
    const MultiplierPair pair = result.pairs.front().pair;
    Network retuned = built;
    retuned.L1 = (Extended((long double)L1) * r.factor).value();
    QVERIFY(near(r.L1 / retuned.L1, 1, 1e-15L));
    const auto [fA, fB] = splitFrequencies(retuned);
    QVERIFY(near(Extended(fB / fA), pair.l / (long double)pair.k, 1e-12L));
    QVERIFY(near(r.fA / fA, 1, 1e-12L));
    QVERIFY(near(r.fB / fB, 1, 1e-12L));
    QVERIFY(near(r.f1 / resonance(retuned.L1, retuned.C1), 1, 1e-12L));
    // Of the two tunings that fit, the one nearer to the primary as built.
    // The two tunings that fit are x and 1/x, x = (f1/f2)^2.
    const long double f2 = resonance(built.L2, built.C2);
    const long double present = std::log(std::pow(resonance(built.L1, built.C1) / f2, 2));
    const long double chosen = std::log(std::pow(r.f1.value() / f2, 2));
    QVERIFY(std::fabs(present - chosen) <= std::fabs(present + chosen));
}

void TestCoupling::tooStrongForRetuning()
{
    // Tuned alike with a coupling a little above 0.6: the ratio 2.01 is nearest to 1,2, which
    // no tuning reaches at this coupling.
    const long double ratio = 2.01L;
    const long double k12 = (ratio * ratio - 1) / (ratio * ratio + 1);
    const CouplingResult result
        = couplingFromMeasurements(measure({ 423e-6L, 1e-9L, 28.2e-3L, 15e-12L, k12 }, false));
    QVERIFY(result.refusal.empty());
    QCOMPARE(result.pairs.front().pair, (MultiplierPair { 1, 2 }));
    QVERIFY(!result.retuning.possible);
    QCOMPARE(result.retuning.reason,
             std::string("k12 <= (l^2 - k^2)/(l^2 + k^2) = 0.600000 fails for 1,2: no tuning of "
                         "the primary splits the frequencies in the ratio l/k"));
    QCOMPARE(result.retuning.k12Largest, Extended(0.6L));
}

void TestCoupling::elements()
{
    CouplingMeasurement m;
    QCOMPARE(setResonancesFromElements(m, 423e-6L, 1e-9L, 28.2e-3L, 15e-12L), std::string());
    QVERIFY(near(m.f1 / resonance(423e-6L, 1e-9L), 1, 1e-18L));
    QVERIFY(near(m.f2 / resonance(28.2e-3L, 15e-12L), 1, 1e-18L));
    QCOMPARE(m.L1, Extended(423e-6L));
    QCOMPARE(setResonancesFromElements(m, -423e-6L, 1e-9L, 28.2e-3L, 15e-12L),
             std::string("L1*C1 > 0 fails: the primary has no resonance"));
    QCOMPARE(setResonancesFromElements(m, 423e-6L, 1e-9L, 28.2e-3L, 0),
             std::string("L2*C2 > 0 fails: the secondary has no resonance"));
}

// A Tesla coil as wound: the primary a little high, the coupling a little loose for 1,2.
void TestCoupling::report()
{
    CouplingMeasurement m;
    m.f1 = 250.1e3L;
    m.f2 = 244.7e3L;
    m.fA = 196.1e3L;
    m.fB = 386.4e3L;
    m.L1 = 405e-6L;
    QStringList lines;
    for (const std::string &line : couplingReport(m, couplingFromMeasurements(m)))
        lines << QString::fromStdString(line);
    // clang-format off
    QCOMPARE(lines, QStringList({
        u"k12 = 0.589637"_s,
        u"Sum relation (FA^2 + FB^2)(1 - k12^2) / (f1^2 + f2^2) - 1 = 4.34E-0004"_s,
        u"FB/FA = 1.970423"_s,
        u"Nearest pairs, energy in C1:"_s,
        u"  1,2: FB/FA off by -1.4788 %, k12 needed 0.600000 (off by -0.010363), f1 needed 244.7000 kHz, L1 x 1.044623 = 423.0722 \u00b5H"_s,
        u"  10,19: FB/FA off by 3.7065 %, k12 needed 0.566161 (off by +0.023477), f1 needed 244.7000 kHz, L1 x 1.044623 = 423.0722 \u00b5H"_s,
        u"  8,15: FB/FA off by 5.0892 %, k12 needed 0.557093 (off by +0.032544), f1 needed 244.7000 kHz, L1 x 1.044623 = 423.0722 \u00b5H"_s,
        u"  10,21: FB/FA off by -6.1703 %, k12 needed 0.630314 (off by -0.040677), f1 needed 244.7000 kHz, L1 x 1.044623 = 423.0722 \u00b5H"_s,
        u"  6,11: FB/FA off by 7.4776 %, k12 needed 0.541401 (off by +0.048236), f1 needed 244.7000 kHz, L1 x 1.044623 = 423.0722 \u00b5H"_s,
        u"Retuning for 1,2: L1 (or C1) x 0.792124, L1 = 320.8102 \u00b5H, f1 = 281.0070 kHz; then FA = 206.3213 kHz, FB = 412.6426 kHz"_s,
    }));
    // clang-format on

    m.fA = 260e3L;
    lines.clear();
    for (const std::string &line : couplingReport(m, couplingFromMeasurements(m)))
        lines << QString::fromStdString(line);
    QCOMPARE(lines,
             QStringList { u"Inconsistent measurements: FA <= min(f1, f2) fails: coupling "
                           "moves the lower frequency below both resonances"_s });
}

QTEST_GUILESS_MAIN(TestCoupling)
#include "tst_coupling.moc"
