// SPDX-License-Identifier: GPL-3.0-or-later
// Waveform synthesis: sample positions, peaks, extremes, current units and the rms figure.
#include "designs.h"
#include "floatstr.h"
#include "synthesis.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdint>

namespace {

constexpr CurrentUnit ampere = CurrentUnit::Amperes;
constexpr CurrentUnit milliampere = CurrentUnit::Milliamperes;
constexpr CurrentUnit microampere = CurrentUnit::Microamperes;

// The literal is split because a hex escape takes every hex digit that follows it, and A is one:
// "\xb5A" in one piece would be a single escape too large for a char.
const std::string microAmpere = "\xb5"
                                "A";

// The tolerance is absolute and inclusive. A caller that scales it by the expected value gets 0
// when that value is 0, and an exact match still passes. A NaN fails.
bool near(Extended actual, long double expected, long double tolerance)
{
    return std::fabs(actual.value() - expected) <= tolerance;
}

// The time of sample i in seconds, for w0 in rad/s.
long double sampleTime(int i, long double w0)
{
    // Sample 0 is time 0 and the 300 intervals span one period of w0, so sample 150 lies at pi /
    // w0, whatever x the trace starts from.
    return 2.0L * i * constants::pi / 300.0L / w0;
}

// v2 = cos(x) and i2 = sin(x) in volts and amperes, so each sample shows its x.
DesignState unitCosine(bool energyInL1)
{
    DesignState state;
    state.k = 1;
    state.l = 2;
    // A22 and B22 keep their defaults. A second mode with an amplitude would add a cos 2x term,
    // and v2 would no longer show x.
    state.A21 = 1;
    state.B21 = 1;
    state.w0 = 1;
    state.energyInL1 = energyInL1;
    // Both gains and both initial values are 1, so the amplitude is 1 whether the energy starts in
    // C1 or in L1.
    state.voltageGain = 1;
    state.v1Initial = 1;
    state.transresistanceGain = 1;
    state.i1Initial = 1;
    return state;
}

} // namespace

// The tests share m_lowPass, which initTestCase fills once. synthesizeWaveforms writes its scale,
// unit, amplitude and rms figure into the state it is given, so each test works on its own copy,
// or on a fresh unitCosine, and leaves nothing behind for the next.
class TestSynthesis : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void samplePositions_data();
    void samplePositions();
    void defaultLowPass();
    void scanTrace_data();
    void scanTrace();
    void currentUnits_data();
    void currentUnits();
    void microampereScalesCurrentsOnly();
    void rmsToPeak_data();
    void rmsToPeak();
    void faults_data();
    void faults();

private:
    QTemporaryDir m_folder; // the low-pass design writes its value file here
    DesignState m_lowPass; // the main window's default inputs, energy in C1
};

// Qt Test runs this before the other slots and skips them if it fails. The current folder must
// change before the design runs, or its value file would land wherever the test was started.
void TestSynthesis::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(QDir::setCurrent(m_folder.path()));
    QVERIFY(runLowPassDesign(m_lowPass, InputTexts(), discardLines));
}

// The 300 intervals cover 2 pi from a start that depends on the source: -pi for C1, -pi/2 for L1.
// For L1, sample 75 is a quarter turn on, -pi/2 + 75 * 2 pi / 300 = 0.
void TestSynthesis::samplePositions_data()
{
    QTest::addColumn<bool>("energyInL1");
    QTest::addColumn<int>("sample");
    QTest::addColumn<long double>("x");
    // clang-format off
    QTest::newRow("C1: first sample at -pi")  << false << 0   << -constants::pi;
    QTest::newRow("C1: middle sample at 0")   << false << 150 << 0.0L;
    QTest::newRow("C1: last sample at pi")    << false << 300 << constants::pi;
    QTest::newRow("L1: first sample at -pi/2") << true << 0   << -constants::halfPi;
    QTest::newRow("L1: sample 75 at 0")       << true  << 75  << 0.0L;
    QTest::newRow("L1: last sample at 3pi/2") << true  << 300 << 3 * constants::halfPi;
    // clang-format on
}

void TestSynthesis::samplePositions()
{
    QFETCH(bool, energyInL1);
    QFETCH(int, sample);
    QFETCH(long double, x);
    DesignState state = unitCosine(energyInL1);
    const WaveformSet set = synthesizeWaveforms(state, ampere);
    // The cosine alone cannot tell x from -x; the sine checked next to it fixes the sign.
    QVERIFY(near(set.v2[sample], std::cos(x), 1e-17L));
    QVERIFY(near(set.i2[sample], std::sin(x), 1e-17L));
    // Time runs from 0 over one period for both sources, although x starts at a different angle.
    // With w0 = 1 the period is 2 pi seconds.
    QCOMPARE(set.tStart.value(), 0.0L);
    QCOMPARE(set.tEnd.value(), constants::twoPi);
}

void TestSynthesis::defaultLowPass()
{
    DesignState state = m_lowPass;
    const WaveformSet set = synthesizeWaveforms(state, milliampere);
    const long double w0 = state.w0.value();

    // The amplitude is in volts: 5000 * 5/3 = 8333.33, the v2 peak printed below.
    QCOMPARE(state.plotAmplitude, state.voltageGain * state.v1Initial);
    QVERIFY(near(state.plotAmplitude, 5000.0L * 5 / 3, 1e-12L));
    QCOMPARE(state.currentScale.value(), 1000.0L);
    QCOMPARE(state.currentUnit, std::string("mA"));

    // v2 peaks at the end of the transfer, sample 150, with A21 + A22 = 1.
    QCOMPARE(set.v2Peak, set.v2[150]);
    QCOMPARE(set.v2Peak, state.plotAmplitude * (state.A21 + state.A22));
    // The peak comes half a period after the first sample, 15.83 microseconds, and the trace ends
    // after the whole period, 31.65.
    QVERIFY(near(set.v2PeakTime, constants::pi / w0, 1e-22L));
    QCOMPARE(FloatStr(set.v2Peak, 5, 2), std::string("8333.33"));
    QCOMPARE(FloatStr(set.v2PeakTime * constants::micro, 5, 2), std::string("15.83"));
    // v1 = 0.3 cos x - 0.3 cos 2x peaks negative at the first sample, -0.6 of the amplitude.
    QCOMPARE(set.v1Peak, set.v1[0]);
    // -0.6 * 8333.33 = -5000 V. The last sample, at x = pi, has the same value in theory, so the
    // time of 0 below also relies on the earlier sample being kept.
    QVERIFY(near(set.v1Peak, -3000.0L * 5 / 3, 1e-9L));
    QCOMPARE(set.v1PeakTime.value(), 0.0L);
    // Voltages are the extremes in milliamperes.
    QCOMPARE(set.traceMax, set.v2Peak);
    QCOMPARE(set.traceMin, set.v1Peak);
    QVERIFY(near(set.tEnd, constants::twoPi / w0, 1e-22L));
    QCOMPARE(FloatStr(set.tEnd * constants::micro, 5, 2), std::string("31.65"));
    // Over a full period two cosines of different whole multiples average to (A21^2 + A22^2) / 2.
    // With both at 0.5 that is 0.25, whose root is 0.5.
    QVERIFY(near(state.v2RmsToPeak, std::sqrt(0.25L), 1e-18L));
}

// The peak is the sample of largest magnitude with its sign kept, and a later one replaces it only
// if strictly larger. The extremes take every sample by its signed value: 4 then -5 gives peak -5,
// traceMax 4 and traceMin -5. A peakSample of -1 means that no time is written.
void TestSynthesis::scanTrace_data()
{
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QList<long double>>("values");
    QTest::addColumn<long double>("peak");
    QTest::addColumn<int>("peakSample");
    QTest::addColumn<long double>("traceMax");
    QTest::addColumn<long double>("traceMin");
    // Every other sample is 0; traceMax and traceMin start at 1 and -1 from earlier traces.
    // clang-format off
    QTest::newRow("tie +3 first wins")    << QList<int> { 40, 120 } << QList<long double> { 3, -3 }
                                          << 3.0L  << 40  << 3.0L << -3.0L;
    QTest::newRow("tie -3 first wins")    << QList<int> { 40, 120 } << QList<long double> { -3, 3 }
                                          << -3.0L << 40  << 3.0L << -3.0L;
    QTest::newRow("negative peak")        << QList<int> { 10, 200 } << QList<long double> { 4, -5 }
                                          << -5.0L << 200 << 4.0L << -5.0L;
    QTest::newRow("within the extremes")  << QList<int> { 300 }     << QList<long double> { 0.5L }
                                          << 0.5L  << 300 << 1.0L << -1.0L;
    QTest::newRow("zero trace keeps time") << QList<int> {}         << QList<long double> {}
                                          << 0.0L  << -1  << 1.0L << -1.0L;
    // clang-format on
}

void TestSynthesis::scanTrace()
{
    QFETCH(QList<int>, positions);
    QFETCH(QList<long double>, values);
    QFETCH(long double, peak);
    QFETCH(int, peakSample);
    QFETCH(long double, traceMax);
    QFETCH(long double, traceMin);

    // The braces zero all samples; only the listed positions then get a value.
    WaveformSamples samples {};
    for (qsizetype n = 0; n < positions.size(); ++n)
        samples[positions[n]] = values[n];
    WaveformSet set;
    set.traceMax = 1;
    set.traceMin = -1;
    const long double w0 = 2e5L;
    // Neither starting value can come from the samples. The zero trace must turn 99 into 0, which
    // shows that ScanTrace resets the peak itself and does not build on what it was handed.
    Extended foundPeak = 99;
    Extended foundTime = -7; // left alone when no sample beats 0
    ScanTrace(set, w0, samples, foundPeak, foundTime);

    QCOMPARE(foundPeak.value(), peak);
    if (peakSample < 0)
        QCOMPARE(foundTime.value(), -7.0L);
    else
        QVERIFY(near(foundTime, sampleTime(peakSample, w0), 1e-22L));
    QCOMPARE(set.traceMax.value(), traceMax);
    QCOMPARE(set.traceMin.value(), traceMin);
}

void TestSynthesis::currentUnits_data()
{
    // The index is cast straight to CurrentUnit, so these rows also pin the order of its values:
    // amperes 0, milliamperes 1, microamperes 2.
    QTest::addColumn<int>("index");
    QTest::addColumn<long double>("scale");
    // The unit is held as raw bytes because a lone \xb5 is not valid UTF-8, and
    // QString::fromStdString would replace it.
    QTest::addColumn<QByteArray>("unit");
    // clang-format off
    QTest::newRow("A")  << 0 << 1.0L       << QByteArray("A");
    QTest::newRow("mA") << 1 << 1000.0L    << QByteArray("mA");
    QTest::newRow("uA") << 2 << 1000000.0L << QByteArray(microAmpere.c_str());
    // clang-format on
}

void TestSynthesis::currentUnits()
{
    QFETCH(int, index);
    QFETCH(long double, scale);
    QFETCH(QByteArray, unit);
    DesignState state = m_lowPass;
    const WaveformSet set = synthesizeWaveforms(state, CurrentUnit(index));
    QCOMPARE(state.currentScale.value(), scale);
    QCOMPARE(QByteArray::fromStdString(state.currentUnit), unit);
    // The i2 peak in amperes is the same in every unit. Its sign is left to rounding: the
    // samples either side of x = 0 mirror each other.
    QVERIFY(near(abs(set.i2Peak) / scale, 0.8145L, 1e-4L));
}

// Synthesizes the same design in both units and compares sample by sample. Voltages must be equal,
// while currents may differ by rounding, since scaling by 1000 and then by 1000 again need not
// round like one scaling by 1000000.
void TestSynthesis::microampereScalesCurrentsOnly()
{
    DesignState milli = m_lowPass;
    DesignState micro = m_lowPass;
    const WaveformSet inMilli = synthesizeWaveforms(milli, milliampere);
    const WaveformSet inMicro = synthesizeWaveforms(micro, microampere);

    // The bound is inclusive: there is one more sample than intervals, as both ends of the period
    // are stored.
    for (int i = 0; i <= waveformIntervals; ++i) {
        QCOMPARE(inMicro.v2[i], inMilli.v2[i]);
        QCOMPARE(inMicro.v1[i], inMilli.v1[i]);
        const long double i2 = inMilli.i2[i].value() * 1000;
        const long double i1 = inMilli.i1[i].value() * 1000;
        QVERIFY(near(inMicro.i2[i], i2, std::fabs(i2) * 1e-18L));
        QVERIFY(near(inMicro.i1[i], i1, std::fabs(i1) * 1e-18L));
    }
    QCOMPARE(inMicro.v2Peak, inMilli.v2Peak);
    QCOMPARE(inMicro.v1Peak, inMilli.v1Peak);
    // About 814500 in microamperes, so 1e-12 is again roughly 1e-18 of the value.
    QVERIFY(near(inMicro.i2Peak, inMilli.i2Peak.value() * 1000, 1e-12L));
    QVERIFY(near(inMicro.i1Peak, inMilli.i1Peak.value() * 1000, 1e-12L));
    QCOMPARE(inMicro.i2PeakTime, inMilli.i2PeakTime);
    QCOMPARE(micro.v2RmsToPeak, milli.v2RmsToPeak);
    QCOMPARE(micro.plotAmplitude, milli.plotAmplitude);
    // In microamperes i2 (about 0.8 A peak) outgrows every voltage.
    QCOMPARE(inMilli.traceMax, inMilli.v2Peak);
    QVERIFY(inMicro.traceMax > inMicro.v2Peak);
}

// Expected values follow sqrt((A21^2 + A22^2) / 2), for example (0.5625 + 0.0625) / 2 = 0.3125 for
// 1:3. The sign of k does not matter, as the cosine is even.
void TestSynthesis::rmsToPeak_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    QTest::addColumn<long double>("A21");
    QTest::addColumn<long double>("A22");
    QTest::addColumn<long double>("rms");
    QTest::addColumn<long double>("tolerance");
    // clang-format off
    QTest::newRow("1:2 halves")        << 1 << 2 << 0.5L  << 0.5L  << 0.5L << 1e-18L;
    QTest::newRow("1:3 energy in L1")  << 1 << 3 << 0.75L << 0.25L << std::sqrt(0.3125L) << 1e-18L;
    QTest::newRow("negative k")        << -1 << 2 << 0.5L << 0.5L  << 0.5L << 1e-18L;
    // 2k, 2l and k + l exceed 32 bits; the sine terms carry the error of the 80-bit pi.
    QTest::newRow("largest multipliers") << INT32_MAX - 1 << INT32_MAX << 0.5L << 0.5L << 0.5L
                                         << 1e-9L;
    // Here k + l is -1, not 0, so the division by it holds, and the size of k still differs from
    // l, which keeps the two modes distinct.
    QTest::newRow("most negative k")   << INT32_MIN << INT32_MAX << 0.5L << 0.5L << 0.5L << 1e-9L;
    // clang-format on
}

void TestSynthesis::rmsToPeak()
{
    QFETCH(int, k);
    QFETCH(int, l);
    QFETCH(long double, A21);
    QFETCH(long double, A22);
    QFETCH(long double, rms);
    QFETCH(long double, tolerance);
    DesignState state = unitCosine(false);
    state.k = k;
    state.l = l;
    state.A21 = A21;
    state.A22 = A22;
    synthesizeWaveforms(state, ampere);
    QVERIFY2(near(state.v2RmsToPeak, rms, tolerance), FloatStr(state.v2RmsToPeak, 1, 20).c_str());
}

// The rms figure divides by k and by k + l, so a zero there stops the synthesis before the figure
// is stored. It does not need w0; that row gets past it and faults later, at the peak time.
void TestSynthesis::faults_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    QTest::addColumn<long double>("w0");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("rmsWritten");
    // clang-format off
    QTest::newRow("k + l = 0: 0/0")   << -1 << 1 << 1.0L << "Invalid floating point operation" << false;
    QTest::newRow("k = 0: 0/0")       << 0  << 1 << 1.0L << "Invalid floating point operation" << false;
    QTest::newRow("w0 = 0: peak time") << 1 << 2 << 0.0L << "Floating point division by zero" << true;
    // clang-format on
}

void TestSynthesis::faults()
{
    QFETCH(int, k);
    QFETCH(int, l);
    QFETCH(long double, w0);
    QFETCH(QString, message);
    QFETCH(bool, rmsWritten);
    DesignState state = m_lowPass;
    state.k = k;
    state.l = l;
    state.w0 = w0;
    // A marker no row can compute: with the amplitudes of m_lowPass the figure is 0.5, so a 7
    // afterwards means that it was never written.
    state.v2RmsToPeak = 7;
    // Stays empty if nothing is thrown, and then fails the comparison with the expected message.
    QString fault;
    try {
        synthesizeWaveforms(state, microampere);
    } catch (const FloatFault &error) {
        fault = QString::fromStdString(error.message());
    }
    QCOMPARE(fault, message);
    // The steps before the fault keep what they wrote.
    QCOMPARE(state.plotAmplitude, state.voltageGain * state.v1Initial);
    QCOMPARE(state.currentUnit, microAmpere);
    QCOMPARE(state.v2RmsToPeak != Extended(7), rmsWritten);
}

QTEST_GUILESS_MAIN(TestSynthesis)
#include "tst_synthesis.moc"
