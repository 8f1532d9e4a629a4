// SPDX-License-Identifier: GPL-3.0-or-later
// Coupling from measurements against the circuit simulator: the designed transformer-coupled
// network, driven by a small-signal current into C1, shows its two split frequencies as the
// peaks of v2 in an ngspice AC sweep; read back, they give the designed k12 and pair.
#include "acsweep.h"
#include "coupling.h"
#include "designs.h"
#include "ngspice.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Milliseconds, for the coarse sweep and the fine ones alike.
constexpr int timeoutMs = 60000;

// Node 1 joins C1, L1 and the source, node 2 joins L2 and C2, and only K12 links the two sides.
// The 1 A source makes vm(2) the transfer impedance in ohms. 17 significant digits carry each
// double over unchanged.
QStringList network(const DesignState &s)
{
    // 1 mOhm in series with each coil keeps the peaks finite without moving them measurably
    // (a Q of some 10^5).
    return {
        u"I1 0 1 AC 1"_s,
        spice::element(u"C1"_s, u"1"_s, u"0"_s, double(s.C1.value()), 0),
        spice::element(u"L1"_s, u"1"_s, u"a"_s, double(s.L1.value()), 0),
        u"R1 a 0 1e-3"_s,
        spice::element(u"L2"_s, u"2"_s, u"b"_s, double(s.L2.value()), 0),
        u"R2 b 0 1e-3"_s,
        spice::element(u"C2"_s, u"2"_s, u"0"_s, double(s.C2.value()), 0),
        u"K12 L1 L2 %1"_s.arg(double(s.k12.value()), 0, 'g', 17),
    };
}

// The indices of the two highest local maxima, ascending.
std::pair<size_t, size_t> twoPeaks(const spice::Spectrum &s)
{
    // 0 stands for "none yet", which is free because the search starts at 1. With fewer than two
    // maxima the lower index returned is 0, and the caller's range check turns that down.
    size_t first = 0, second = 0;
    for (size_t i = 1; i + 1 < s.magnitude.size(); ++i) {
        // Strict on the left only, so a flat top counts once: in 1, 3, 3, 2 just the first 3 is a
        // maximum.
        if (!(s.magnitude[i] > s.magnitude[i - 1] && s.magnitude[i] >= s.magnitude[i + 1]))
            continue;
        // A new highest peak demotes the old one to second. Peaks of height 5, 8 and 6 at indices
        // 10, 40 and 70 end as first = 40 and second = 70.
        if (first == 0 || s.magnitude[i] > s.magnitude[first]) {
            second = first;
            first = i;
        } else if (second == 0 || s.magnitude[i] > s.magnitude[second]) {
            second = i;
        }
    }
    return { std::min(first, second), std::max(first, second) };
}

// The frequency in Hz of one circuit by itself, without the coupling.
long double resonance(Extended L, Extended C)
{
    return 1 / (constants::twoPi * std::sqrt(L.value() * C.value()));
}

} // namespace

class TestCouplingSpice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void splitFrequencies_data();
    void splitFrequencies();
};

void TestCouplingSpice::initTestCase()
{
    // A skip in initTestCase skips the whole test class, so a machine without the simulator
    // reports no failure.
    if (spice::program().isEmpty())
        QSKIP("ngspice is not installed");
}

void TestCouplingSpice::splitFrequencies_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    // The mode travels through the table as an int and becomes a TransferMode again in
    // splitFrequencies.
    const int c1 = int(TransferMode::EnergyInC1), l1 = int(TransferMode::EnergyInL1);
    QTest::newRow("Tesla coil 1,2") << c1 << 1 << 2;
    QTest::newRow("Tesla coil 2,3") << c1 << 2 << 3;
    QTest::newRow("Tesla coil 9,10") << c1 << 9 << 10;
    QTest::newRow("induction coil 1,3") << l1 << 1 << 3;
    QTest::newRow("induction coil 3,5") << l1 << 3 << 5;
}

void TestCouplingSpice::splitFrequencies()
{
    QFETCH(int, mode);
    QFETCH(int, k);
    QFETCH(int, l);
    InputTexts texts;
    texts.transferMode = TransferMode(mode);
    texts.k = std::to_string(k);
    texts.l = std::to_string(l);
    DesignState s;
    QVERIFY(runTransformerDesign(s, texts, discardLines, { false, {} }));

    // A sweep over a quarter to four times the secondary's resonance finds both peaks; a
    // finer sweep around each places it.
    QTemporaryDir coarseDir;
    // The range of 16 to 1 is about 1.2 decades, some 24000 points, each 0.0115 % above the one
    // before.
    const double f2 = double(resonance(s.L2, s.C2));
    const spice::AcSweep coarse {
        coarseDir.path(), network(s),
        u"dec 20000 %1 %2"_s.arg(f2 / 4, 0, 'g', 17).arg(f2 * 4, 0, 'g', 17), u"vm(2)"_s
    };
    QCOMPARE(spice::runSweeps({ coarse }, timeoutMs), QStringList { QString() });
    spice::Spectrum spectrum;
    QCOMPARE(spice::readSpectrum(coarse, spectrum), QString());
    const auto [lowerPeak, upperPeak] = twoPeaks(spectrum);
    // The fine sweeps read two samples to either side of each peak, so both indices must leave
    // that room. This also catches a spectrum with fewer than two peaks.
    QVERIFY(lowerPeak >= 2 && upperPeak > lowerPeak && upperPeak + 2 < spectrum.frequency.size());

    // Both fine sweeps run at once and write files of the same names, hence two directories.
    QTemporaryDir lowerDir, upperDir;
    std::vector<spice::AcSweep> fine;
    for (const auto &[peak, dir] :
         { std::pair { lowerPeak, &lowerDir }, std::pair { upperPeak, &upperDir } }) {
        // Four coarse steps are about 4.6e-4 of the frequency, so 2000 intervals are 2.3e-7 each.
        // That is still coarser than the 1e-7 asked for below, which is why peakFrequency has to
        // interpolate. The sweep is linear because its parabola needs even spacing.
        fine.push_back({ dir->path(), network(s),
                         u"lin 2001 %1 %2"_s.arg(spectrum.frequency[peak - 2], 0, 'g', 17)
                             .arg(spectrum.frequency[peak + 2], 0, 'g', 17),
                         u"vm(2)"_s });
    }
    QCOMPARE(spice::runSweeps(fine, timeoutMs), QStringList({ QString(), QString() }));
    double peaks[2];
    for (int i = 0; i < 2; ++i) {
        spice::Spectrum around;
        QCOMPARE(spice::readSpectrum(fine[size_t(i)], around), QString());
        // The lower peak was pushed first, so peaks[0] becomes fA and peaks[1] fB.
        peaks[i] = spice::peakFrequency(around);
    }

    CouplingMeasurement m;
    // The uncoupled resonances come from the designed values; only fA and fB are taken from the
    // simulator.
    m.f1 = resonance(s.L1, s.C1);
    m.f2 = resonance(s.L2, s.C2);
    m.fA = (long double)peaks[0];
    m.fB = (long double)peaks[1];
    m.L1 = s.L1;
    m.energyInL1 = s.energyInL1;
    const CouplingResult result = couplingFromMeasurements(m);
    // Checked before the result is used, so that a refusal shows its own text rather than a wrong
    // number.
    QVERIFY2(result.refusal.empty(), result.refusal.c_str());

    // w0 as a frequency in Hz; the designed peaks lie at k and l times it.
    const long double w0 = s.w0.value() / constants::twoPi;
    qInfo(
        "%s: FA %.9g Hz (designed %.9Lg), FB %.9g Hz (designed %.9Lg), k12 %.9Lg (designed %.9Lg)",
        QTest::currentDataTag(), peaks[0], k * w0, peaks[1], l * w0, result.k12.value(),
        s.k12.value());
    // The frequencies are compared relatively, 0.01 Hz at 100 kHz, but k12 and the residual
    // absolutely.
    QVERIFY(std::fabs(peaks[0] / (k * w0) - 1) < 1e-7L);
    QVERIFY(std::fabs(peaks[1] / (l * w0) - 1) < 1e-7L);
    QVERIFY(std::fabs(result.k12.value() - s.k12.value()) < 1e-6L);
    QVERIFY(std::fabs(result.sumResidual.value()) < 1e-6L);
    // Only the first pair has to be the designed one; further candidates are not looked at.
    QCOMPARE(result.pairs.front().pair, (MultiplierPair { k, l }));
}

// Runs without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestCouplingSpice)
#include "tst_couplingspice.moc"
