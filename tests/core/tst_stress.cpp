// SPDX-License-Identifier: GPL-3.0-or-later
// The element stress and the bank planner: extremes and integrals of closed-form sums against
// dense sampling and exact cases, every design's element stress against its waveforms sampled
// densely, the planner against every string up to the size limit, and the refused inputs.
#include "bankplan.h"
#include "designedrealnetwork.h"
#include "efficiency.h"
#include "elementstress.h"
#include "lossystress.h"
#include "stresserror.h"
#include "synthesis.h"

#include <QTest>

#include <cmath>
#include <map>
#include <random>

using Complex = std::complex<long double>;

namespace {

constexpr long double pi = 3.141592653589793238462643383279502884L;

// The largest |f| and the integrals of f^2 and |f| over [a, b] from n + 1 samples (Simpson's
// rule for the integrals).
struct Sampled
{
    long double largest = 0, square = 0, magnitude = 0;
};

Sampled sampled(const ExponentialSum &f, long double a, long double b, int n)
{
    Sampled s;
    const long double h = (b - a) / n;
    for (int i = 0; i <= n; ++i) {
        const long double v = f.at(a + i * h);
        const long double weight = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
        s.largest = std::max(s.largest, std::abs(v));
        s.square += weight * v * v * h / 3;
        s.magnitude += weight * std::abs(v) * h / 3;
    }
    return s;
}

struct Quantity
{
    std::vector<long double> v, i; // over the bang, at the sample times
};

// The element's voltage and current at the sample times of the state's closed forms,
// sampled over a whole period so that the differences run around its ends.
struct BruteForce
{
    long double vPeak = 0, iPeak = 0, dvdtMax = 0, didtMax = 0, charge = 0, square = 0;
};

BruteForce bruteForce(const std::vector<long double> &v, const std::vector<long double> &iCoil,
                      long double C, long double h, size_t last)
{
    // Periodic central differences; a capacitor's current is C dv/dt.
    const size_t n = v.size() - 1; // the last sample repeats the first
    const auto at = [n](const std::vector<long double> &x, long long index) {
        return x[size_t((index % (long long)n + (long long)n) % (long long)n)];
    };
    BruteForce b;
    std::vector<long double> current(last + 1);
    for (size_t m = 0; m <= last; ++m) {
        const long long j = (long long)m;
        const long double dv = (at(v, j + 1) - at(v, j - 1)) / (2 * h);
        const long double ddv = (at(v, j + 1) - 2 * at(v, j) + at(v, j - 1)) / (h * h);
        current[m] = C != 0 ? C * dv : iCoil[m];
        const long double di = C != 0 ? C * ddv : (at(iCoil, j + 1) - at(iCoil, j - 1)) / (2 * h);
        b.vPeak = std::max(b.vPeak, std::abs(v[m]));
        b.iPeak = std::max(b.iPeak, std::abs(current[m]));
        b.dvdtMax = std::max(b.dvdtMax, std::abs(dv));
        b.didtMax = std::max(b.didtMax, std::abs(di));
    }
    for (size_t m = 0; m < last; ++m) {
        b.charge += (std::abs(current[m]) + std::abs(current[m + 1])) * h / 2;
        b.square += (current[m] * current[m] + current[m + 1] * current[m + 1]) * h / 2;
    }
    return b;
}

} // namespace

class TestStress : public QObject
{
    Q_OBJECT

private slots:
    void sums_data();
    void sums();
    void doubleRootAtTheEnds();
    void designs_data();
    void designs();
    void repetitionRate();
    void lossy_data();
    void lossy();
    void settingLimits_data();
    void settingLimits();
    void plannerAgainstEveryString();
    void bankOfUnequalStrings_data();
    void bankOfUnequalStrings();
    void plannerOfDesign();
    void refusedRatings_data();
    void refusedRatings();
};

void TestStress::sums_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<bool>("damped");
    for (int seed = 1; seed <= 4; ++seed) {
        QTest::addRow("sinusoids %d", seed) << seed << false;
        QTest::addRow("damped %d", seed) << seed << true;
    }
}

// Random sums of two to four sinusoids (damped ones with an exponential among them): the
// largest magnitude is at least every sample's and at most a hair above the densest samples;
// the integrals agree with Simpson's rule.
void TestStress::sums()
{
    QFETCH(int, seed);
    QFETCH(bool, damped);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(-1, 1);
    ExponentialSum f;
    const int terms = 2 + seed % 3;
    const long double w0 = 2e5;
    for (int j = 0; j < terms; ++j) {
        const long double w = w0 * (1 + 7 * std::abs(unit(random)));
        const long double decay = damped ? -w0 * 0.1L * std::abs(unit(random)) : 0;
        f.add(Complex(unit(random), unit(random)), Complex(decay, w));
    }
    if (damped)
        f.add(Complex(unit(random), 0), Complex(-w0 * 0.3L, 0));
    const long double b = 3 * pi / w0;
    const Sampled s = sampled(f, 0, b, 50000);
    const Extremum e = f.largestMagnitude(0, b);
    QVERIFY2(e.magnitude >= s.largest * (1 - 1e-15L), "a sample exceeds the largest magnitude");
    QVERIFY2(e.magnitude - s.largest <= 1e-6L * e.magnitude, "the largest magnitude is too large");
    QCOMPARE(double(std::abs(f.at(e.time))), double(e.magnitude));
    QVERIFY(std::abs(f.integralOfSquare(0, b) - s.square) <= 1e-12L * s.square);
    // |f| has kinks at the sign changes, where Simpson's rule is only second order.
    QVERIFY(std::abs(f.integralOfMagnitude(0, b) - s.magnitude) <= 1e-7L * s.magnitude);
    // The sign changes are roots to the last bits, in order.
    long double previous = 0;
    for (const long double t : f.signChanges(0, b)) {
        QVERIFY(t > previous);
        QVERIFY(std::abs(f.at(t)) <= 1e-16L * f.bound(0, b));
        previous = t;
    }
}

// f = sin x - sin(2x) / 2 has triple roots at x = 0 and pi, the ends of the interval: its
// largest value 3 sqrt(3) / 4 at x = 2 pi / 3, and no sign change inside.
void TestStress::doubleRootAtTheEnds()
{
    const long double w = 198497.11L;
    ExponentialSum f;
    f.add(Complex(0, -1), Complex(0, w));
    f.add(Complex(0, 0.5L), Complex(0, 2 * w));
    const Extremum e = f.largestMagnitude(0, pi / w);
    QCOMPARE(double(e.magnitude), double(3 * std::sqrt(3.0L) / 4));
    QVERIFY(std::abs(e.time * w - 2 * pi / 3) <= 1e-15L);
    // Near the ends f is rounding, of either sign.
    for (const long double t : f.signChanges(0, pi / w))
        QVERIFY(t * w < 1e-6L || t * w > pi * (1 - 1e-6L));
    // The integral of f^2 over the half period: (1 + 1/4) pi / 2.
    QVERIFY(std::abs(f.integralOfSquare(0, pi / w) * w - 1.25L * pi / 2) <= 1e-17L);
}

void TestStress::designs_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("energyInL1");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    for (const DesignNames &design : designKinds) {
        for (const auto &[inL1, k, l] : { std::tuple { false, 1, 2 }, std::tuple { false, 3, 4 },
                                          std::tuple { true, 1, 3 }, std::tuple { true, 3, 5 } })
            QTest::addRow("%s %s %d:%d", design.name, inL1 ? "L1" : "C1", k, l)
                << int(design.kind) << inL1 << k << l;
    }
}

// Each element's peaks, dv/dt, di/dt, charge and integral of i^2 against the design's
// waveforms sampled densely over the bang (the synthesis's own closed forms, differences for
// the capacitor currents and the slopes).
void TestStress::designs()
{
    QFETCH(int, kind);
    QFETCH(bool, energyInL1);
    QFETCH(int, k);
    QFETCH(int, l);
    const DesignKind design = DesignKind(kind);
    const DesignState state = designedState(design, energyInL1, k, l);
    const StressResult result = designStress(design, state, {});

    const int intervals = 60000; // per period of w0; the bang is a half or a quarter of it
    const WaveformTable table = sampleWaveforms(state, intervals);
    const auto column = [](const std::vector<Extended> &x) {
        std::vector<long double> values;
        for (const Extended &e : x)
            values.push_back(e.value());
        return values;
    };
    const std::vector<long double> v1 = column(table.v1), v2 = column(table.v2),
                                   i1 = column(table.i1), i2 = column(table.i2);
    std::vector<long double> across(v1.size()); // v1 - v2
    for (size_t m = 0; m < v1.size(); ++m)
        across[m] = v1[m] - v2[m];
    const long double h = table.t[1].value() - table.t[0].value();
    const size_t last = size_t(energyInL1 ? intervals / 4 : intervals / 2);
    QVERIFY(std::abs(table.t[last].value() - result.duration) <= 1e-12L * result.duration);

    const bool lowPass = design == DesignKind::LowPass;
    const bool capacitive = design == DesignKind::Asymmetrical || design == DesignKind::Symmetrical;
    QCOMPARE(int(result.elements.size()), capacitive ? 5 : 4);
    for (const ElementStress &s : result.elements) {
        const std::vector<long double> *v = &v1, *i = &i1;
        long double C = 0;
        switch (s.element) {
        case Element::C1:
            C = state.C1.value();
            break;
        case Element::L1:
            break;
        case Element::L2:
            v = lowPass ? &across : &v2;
            i = &i2;
            break;
        case Element::C2:
            v = capacitive ? &across : &v2;
            C = state.C2.value();
            break;
        case Element::C3:
            v = &v2;
            C = state.C3.value();
            break;
        case Element::k12:
        case Element::L3:
        case Element::L4:
        case Element::C4:
            QFAIL("no element of a 4th-order network's stress");
        }
        const BruteForce b = bruteForce(*v, *i, C, h, last);
        const char *name = elementName(s.element);
        const auto near
            = [name](const char *what, double exact, long double brute, double tolerance) {
                  QVERIFY2(std::abs(exact - brute) <= tolerance * exact,
                           qPrintable(QStringLiteral("%1 %2: %3 against %4 sampled")
                                          .arg(name, what)
                                          .arg(exact, 0, 'g', 17)
                                          .arg(double(brute), 0, 'g', 17)));
              };
        // A sampled maximum falls short of the true one by about (w h)^2 / 8.
        near("|v| peak", s.vPeak, b.vPeak, 1e-7);
        QVERIFY(s.vPeak >= double(b.vPeak) * (1 - 1e-12));
        near("|i| peak", s.iPeak, b.iPeak, 1e-7);
        near("|dv/dt|", s.dvdtMax, b.dvdtMax, 1e-7);
        near("|di/dt|", s.didtMax, b.didtMax, 1e-7);
        near("charge", s.charge, b.charge, 1e-7);
        near("i^2 integral", s.currentSquared, b.square, 1e-7);
        const long double stored
            = C != 0 ? C * s.vPeak * s.vPeak / 2 : s.value * s.iPeak * s.iPeak / 2;
        QCOMPARE(s.energy, double(stored));
    }
    // The source C1 (energy in C1) or L1 (energy in L1) holds the initial energy at the start
    // and never more (in the capacitive networks C2 shares it).
    if (!capacitive) {
        const ElementStress &source = *findStress(result, energyInL1 ? Element::L1 : Element::C1);
        QVERIFY(std::abs(source.energy - result.initialEnergy) <= 1e-12 * result.initialEnergy);
    }
}

// The rms current is the root of the integral of i^2 times the rate; the power is the initial
// energy times the rate; a quench instant shortens the bang.
void TestStress::repetitionRate()
{
    const DesignState state = designedState(DesignKind::LowPass, false, 1, 2);
    const StressResult one = designStress(DesignKind::LowPass, state, {});
    const StressResult at = designStress(DesignKind::LowPass, state, { 250.0L, std::nullopt });
    QCOMPARE(*at.bps, 250.0);
    QCOMPARE(*at.power, 250 * one.initialEnergy);
    for (size_t n = 0; n < at.elements.size(); ++n) {
        QVERIFY(!one.elements[n].iRms);
        QCOMPARE(*at.elements[n].iRms,
                 double(std::sqrt(250 * (long double)one.elements[n].currentSquared)));
    }
    // Quenched at half the transfer time: C1 has not yet given up its energy.
    const StressResult quenched
        = designStress(DesignKind::LowPass, state, { std::nullopt, one.duration / 2 });
    QCOMPARE(quenched.duration, one.duration / 2);
    QVERIFY(quenched.elements[3].vPeak < one.elements[3].vPeak); // C2
    QCOMPARE(quenched.elements[0].vPeak, one.elements[0].vPeak); // C1 at the start
}

void TestStress::lossy_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("energyInL1");
    for (const DesignNames &design : designKinds) {
        for (const bool inL1 : { false, true })
            QTest::addRow("%s %s", design.name, inL1 ? "L1" : "C1") << int(design.kind) << inL1;
    }
}

// With lossy coils, a load and streamers: the energy the coils and the load dissipate in the
// bang (integrals of i^2 and v2^2 of the damped modes) is what the network lost by the end of
// it, and the peaks are those of the lossy response sampled densely.
void TestStress::lossy()
{
    QFETCH(int, kind);
    QFETCH(bool, energyInL1);
    const DesignKind design = DesignKind(kind);
    const DesignState state = designedState(design, energyInL1, 1, energyInL1 ? 3 : 2);
    LossInputs inputs;
    inputs.Q1 = 30;
    inputs.Q2 = 80;
    inputs.rload = 200e3L;
    inputs.streamer = 5e-12L;
    const StressResult result = lossyDesignStress(design, state, inputs, {});
    const LossyNetwork network = lossyNetwork(design, state, inputs);
    const LossyResponse response(network,
                                 energyInL1 ? state.i1Initial.value() : state.v1Initial.value());
    const long double lost
        = response.initialEnergy() - response.storedEnergy(response.at(result.duration));
    long double dissipated = *result.loadDissipated;
    for (const ElementStress &s : result.elements) {
        QCOMPARE(s.dissipated.has_value(), s.element == Element::L1 || s.element == Element::L2);
        if (s.dissipated)
            dissipated += *s.dissipated;
    }
    QVERIFY(lost > 0.01L * response.initialEnergy());
    QVERIFY2(std::abs(dissipated - lost) <= 1e-9L * response.initialEnergy(),
             qPrintable(QStringLiteral("dissipated %1 J, lost %2 J")
                            .arg(double(dissipated), 0, 'g', 15)
                            .arg(double(lost), 0, 'g', 15)));

    long double v1 = 0, i1 = 0, v2 = 0, i2 = 0;
    const int samples = 100000;
    for (int n = 0; n <= samples; ++n) {
        const LossyState x = response.at(result.duration * n / samples);
        v1 = std::max(v1, std::abs(x.v1));
        i1 = std::max(i1, std::abs(x.i1));
        v2 = std::max(v2, std::abs(x.v2));
        i2 = std::max(i2, std::abs(x.i2));
    }
    const auto near = [](double exact, long double sampled) {
        return exact >= double(sampled) * (1 - 1e-12) && exact - sampled <= 1e-7L * exact;
    };
    QVERIFY(near(findStress(result, Element::C1)->vPeak, v1));
    QVERIFY(near(findStress(result, Element::L1)->iPeak, i1));
    QVERIFY(near(findStress(result, Element::L2)->iPeak, i2));
    const bool capacitive = design == DesignKind::Asymmetrical || design == DesignKind::Symmetrical;
    QVERIFY(near(findStress(result, capacitive ? Element::C3 : Element::C2)->vPeak, v2));
}

void TestStress::settingLimits_data()
{
    QTest::addColumn<double>("bps"); // -1: none; -2: none, with v1 = 1e2000 V
    QTest::addColumn<double>("quench"); // 0: none
    QTest::addColumn<QString>("message"); // empty: taken
    const double nan = std::nan("");
    // A bang of 2^-10 s at 1024 bangs per second: each starts as the one before ends.
    const double touching = 1.0 / 1024;
    // clang-format off
    QTest::newRow("bangs touch")     << 1024.0 << touching << "";
    QTest::newRow("bangs just overlap") << std::nextafter(1024.0, 2048.0) << touching << "At this repetition rate the bangs overlap: at most 1024 bangs per second";
    QTest::newRow("the limit shown, typed back") << 63183.5 << 0.0 << "";
    QTest::newRow("zero rate")       << 0.0   << 0.0 << "The repetition rate must be a positive number of bangs per second";
    QTest::newRow("negative rate")   << -5.0  << 0.0 << "The repetition rate must be a positive number of bangs per second";
    QTest::newRow("NaN rate")        << nan   << 0.0 << "The repetition rate must be a positive number of bangs per second";
    QTest::newRow("bangs overlap")   << 1e5   << 0.0 << "At this repetition rate the bangs overlap: at most 63183.5 bangs per second";
    QTest::newRow("negative quench") << 10.0  << -1e-6 << "The quench instant must be a positive time";
    QTest::newRow("beyond the range") << -2.0 << 0.0 << "The energy of the bang is beyond the number range";
    QTest::newRow("quench too late") << -1.0  << 1.0 << "The quench instant lies beyond 100 energy transfer times";
    // clang-format on
}

void TestStress::settingLimits()
{
    QFETCH(double, bps);
    QFETCH(double, quench);
    QFETCH(QString, message);
    DesignState state = designedState(DesignKind::LowPass, false, 1, 2);
    if (bps == -2) { // an initial voltage that the design takes, but no double holds
        state.v1Initial = 1e2000L;
        bps = -1;
    }
    StressSettings settings;
    if (bps != -1)
        settings.bps = bps;
    if (quench != 0)
        settings.quench = quench;
    try {
        const StressResult result = designStress(DesignKind::LowPass, state, settings);
        QVERIFY2(message.isEmpty(), "the settings were taken");
        QCOMPARE(result.bps, std::optional<double>(bps));
    } catch (const StressError &error) {
        QCOMPARE(QString::fromStdString(error.message()), message);
    }
}

namespace {

struct String
{
    int series = 0, parallel = 0;
};

// Every string of at most maxBankCapacitors: the fewest capacitors within every limit and the
// tolerance, then the nearest capacitance, then the fewer in series. None: series 0.
String everyString(const ElementStress &stress, const CapacitorRating &rating,
                   const BankRequirements &requirements)
{
    String best;
    double bestDeviation = 0;
    for (int s = 1; s <= maxBankCapacitors; ++s) {
        for (int p = 1; s * p <= maxBankCapacitors; ++p) {
            if (!meetsLimits(stress, rating, requirements, s, p))
                continue;
            const double deviation
                = std::abs(double(rating.capacitance * p / s) / stress.value - 1);
            if (deviation > requirements.tolerance + 1e-12)
                continue;
            const int count = s * p, bestCount = best.series * best.parallel;
            if (best.series == 0 || count < bestCount
                || (count == bestCount && deviation < bestDeviation)) {
                best = { s, p };
                bestDeviation = deviation;
            }
        }
    }
    return best;
}

} // namespace

// Random stresses and ratings, many of them needing dozens of capacitors or more than the
// size limit allows: the planner's bank is the one the search of every string finds.
void TestStress::plannerAgainstEveryString()
{
    std::mt19937 random(26);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto logUniform
        = [&](double low, double high) { return low * std::pow(high / low, unit(random)); };
    int planned = 0, refused = 0;
    for (int n = 0; n < 300; ++n) {
        ElementStress stress;
        stress.value = logUniform(1e-9, 1e-6);
        stress.vPeak = logUniform(1e3, 4e4);
        stress.dvdtMax = logUniform(1e7, 1e10);
        stress.iPeak = logUniform(1, 2e3);
        stress.iRms = logUniform(0.1, 100);
        CapacitorRating rating;
        rating.capacitance = stress.value * logUniform(0.2, 20);
        rating.voltage = logUniform(500, 5000);
        rating.peakCurrent = logUniform(10, 1000);
        rating.rmsCurrent = logUniform(1, 20);
        rating.dvdt = logUniform(1e7, 1e9);
        rating.esr = 0.01L;
        BankRequirements requirements;
        requirements.margin = n % 3 == 0 ? 0 : 0.25L;
        requirements.tolerance = n % 2 ? 0.05L : 0.1L;
        const String expected = everyString(stress, rating, requirements);
        try {
            const CapacitorBank bank = planBank(stress, rating, requirements, 1e6);
            QVERIFY2(expected.series != 0, qPrintable(QString::number(n)));
            QCOMPARE(bank.series, expected.series);
            QCOMPARE(bank.parallel, expected.parallel);
            QCOMPARE(bank.voltagePerCapacitor, stress.vPeak / bank.series);
            QCOMPARE(bank.heatingPerCapacitor,
                     (*stress.iRms / bank.parallel) * (*stress.iRms / bank.parallel) * 0.01);
            ++planned;
        } catch (const StressError &error) {
            QVERIFY2(expected.series == 0,
                     qPrintable(QStringLiteral("%1: refused \"%2\", but %3 x %4 meets it")
                                    .arg(n)
                                    .arg(QString::fromStdString(error.message()))
                                    .arg(expected.series)
                                    .arg(expected.parallel)));
            ++refused;
        }
    }
    QVERIFY(planned > 50 && refused > 20);
}

void TestStress::bankOfUnequalStrings_data()
{
    // The stress: peak voltage (V), peak and rms current (A) of a 1 nF or 3 nF capacitor; the
    // capacitor: C (nF), V, ESR (ohms, or 0 for a dissipation factor of 0.001 at 1e6 rad/s).
    QTest::addColumn<double>("designed");
    QTest::addColumn<double>("vPeak");
    QTest::addColumn<double>("iPeak");
    QTest::addColumn<double>("iRms");
    QTest::addColumn<double>("C");
    QTest::addColumn<double>("esr");
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("parallel");
    QTest::addColumn<double>("voltage"); // V peak across each capacitor
    QTest::addColumn<double>("rms"); // A through each
    QTest::addColumn<double>("heating"); // W in each
    QTest::addColumn<double>("bankEsr"); // ohms of the bank
    // clang-format off
    QTest::newRow("4 in series, 2 strings") << 1e-9 << 7000.0 << 10.0  << 15.0 << 2e-9   << 0.02 << 4 << 2 << 1750.0 << 7.5       << 1.125       << 0.04;
    QTest::newRow("3 strings of 1")         << 3e-9 << 1500.0 << 250.0 << 5.0  << 1e-9   << 0.09 << 1 << 3 << 1500.0 << 5.0 / 3   << 0.25        << 0.03;
    QTest::newRow("3 in series, by df")     << 1e-9 << 5000.0 << 10.0  << 2.0  << 3e-9   << 0.0  << 3 << 1 << 5000.0 / 3 << 2.0   << 4.0 / 3     << 1.0;
    // clang-format on
}

// Series capacitors share the voltage, parallel strings the current: each capacitor's voltage,
// rms current and heating, and the bank's ESR (s r / p), whose heating at the bank's rms
// current is that of all its capacitors.
void TestStress::bankOfUnequalStrings()
{
    QFETCH(double, designed);
    QFETCH(double, vPeak);
    QFETCH(double, iPeak);
    QFETCH(double, iRms);
    QFETCH(double, C);
    QFETCH(double, esr);
    ElementStress stress;
    stress.value = designed;
    stress.vPeak = vPeak;
    stress.iPeak = iPeak;
    stress.iRms = iRms;
    stress.dvdtMax = 1e8;
    CapacitorRating rating { C, 2000, 100, 10, {}, {}, 1e9L };
    if (esr > 0)
        rating.esr = esr;
    else
        rating.dissipationFactor = 0.001L;
    const CapacitorBank bank = planBank(stress, rating, {}, 1e6L);
    QTEST(bank.series, "series");
    QTEST(bank.parallel, "parallel");
    const auto near = [](double value, double expected) {
        return std::abs(value - expected) <= 1e-12 * std::abs(expected);
    };
    QFETCH(double, voltage);
    QFETCH(double, rms);
    QFETCH(double, heating);
    QFETCH(double, bankEsr);
    QVERIFY(near(bank.voltagePerCapacitor, voltage));
    QVERIFY(near(bank.rmsCurrentPerCapacitor, rms));
    QVERIFY(near(bank.peakCurrentPerCapacitor, iPeak / bank.parallel));
    QVERIFY(near(bank.dvdtPerCapacitor, 1e8 / bank.series));
    QVERIFY(near(bank.heatingPerCapacitor, heating));
    QVERIFY(near(bank.bankEsr, bankEsr));
    QVERIFY(near(bank.bankEsr * iRms * iRms, bank.count() * bank.heatingPerCapacitor));
    QVERIFY(near(bank.capacitance, designed));
}

// The banks of the default asymmetrical design from one capacitor type: C1, C2 and C3 each
// planned from its own stress, the efficiency of the network with the banks' values that of
// the real-parts analysis.
void TestStress::plannerOfDesign()
{
    const DesignState state = designedState(DesignKind::Asymmetrical, false, 1, 2);
    const StressResult stress = designStress(DesignKind::Asymmetrical, state, { 10.0L, {} });
    CapacitorRating rating { 1e-9L, 2000, 300, 10, {}, 0.001L, 200e6L };
    const BankPlan plan = planBanks(DesignKind::Asymmetrical, state, stress, rating, {});
    QCOMPARE(int(plan.banks.size()), 3);
    RealNetwork network = networkFromDesign(DesignKind::Asymmetrical, state);
    for (const CapacitorBank &bank : plan.banks) {
        QCOMPARE(bank.capacitance, double(1e-9L * bank.parallel / bank.series));
        QVERIFY(std::abs(bank.deviation) <= 0.05 + 1e-12);
        network.value(bank.element) = bank.capacitance;
        // A dissipation factor at the lower natural frequency k w0.
        QCOMPARE(bank.esr, double(0.001L / (state.w0.value() * 1e-9L)));
    }
    QCOMPARE(plan.efficiency, transferEfficiency(network).efficiency);
    QVERIFY(plan.efficiency < plan.designedEfficiency);
}

void TestStress::refusedRatings_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("message");
    const double nan = std::nan(""), inf = HUGE_VAL;
    // clang-format off
    QTest::newRow("zero C")          << "C"    << 0.0   << "The capacitance C of the capacitor must be positive";
    QTest::newRow("negative V")      << "V"    << -2e3  << "The rated voltage V of the capacitor must be positive";
    QTest::newRow("NaN Ipk")         << "Ipk"  << nan   << "The peak current Ipk of the capacitor must be positive";
    QTest::newRow("infinite Irms")   << "Irms" << inf   << "The rms current Irms of the capacitor must be positive";
    QTest::newRow("C beyond a double") << "C" << -1.0 << "The capacitance C of the capacitor lies beyond the number range";
    QTest::newRow("zero dvdt")       << "dvdt" << 0.0   << "The dv/dt rating of the capacitor must be positive";
    QTest::newRow("negative ESR")    << "esr"  << -1.0  << "The ESR of the capacitor must be 0 or more";
    QTest::newRow("ESR and DF")      << "df"   << 0.001 << "Give the capacitor's ESR (esr=) or its dissipation factor (df=), one of them";
    QTest::newRow("negative margin") << "margin" << -0.1 << "The safety margin must lie from 0 to 1000 %";
    QTest::newRow("tolerance above 100 %") << "tol" << 1.5 << "The capacitance tolerance of the bank must lie from 0 to 100 %";
    QTest::newRow("a voltage no bank of 1000 meets") << "V" << 10.0 << "No bank of at most 1000 capacitors withstands C1: it needs 500 in series and 5 in parallel";
    QTest::newRow("no string of 1000 in series") << "V" << 1.0 << "No bank of at most 1000 capacitors withstands C1: it needs more than 1000 in series and 5 in parallel";
    QTest::newRow("a capacitance no bank comes near") << "C" << 1e-12 << "No bank of at most 1000 capacitors of 1.000 pF comes within 5 % of C1 = 1.000 nF with 3 or more in series";
    // clang-format on
}

void TestStress::refusedRatings()
{
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(QString, message);
    const DesignState state = designedState(DesignKind::LowPass, false, 1, 2);
    const StressResult stress = designStress(DesignKind::LowPass, state, { 100.0L, {} });
    CapacitorRating rating { 10e-9L, 2000, 0.3L, 0.1L, 0.01L, {}, 500e6L };
    BankRequirements requirements;
    const std::map<QString, long double *> fields {
        { "C", &rating.capacitance },       { "V", &rating.voltage },
        { "Ipk", &rating.peakCurrent },     { "Irms", &rating.rmsCurrent },
        { "dvdt", &rating.dvdt },           { "margin", &requirements.margin },
        { "tol", &requirements.tolerance },
    };
    if (field == "C" && value == -1.0)
        rating.capacitance = 1e-4000L; // a long double, but no double
    else if (field == "esr")
        rating.esr = value;
    else if (field == "df")
        rating.dissipationFactor = value;
    else
        *fields.at(field) = value;
    try {
        planBanks(DesignKind::LowPass, state, stress, rating, requirements);
        QFAIL("the rating was taken");
    } catch (const StressError &error) {
        QCOMPARE(QString::fromStdString(error.message()), message);
    }
}

QTEST_GUILESS_MAIN(TestStress)
#include "tst_stress.moc"
