// SPDX-License-Identifier: GPL-3.0-or-later
// The directly coupled low-pass design: its report, value file, faults and network physics.
#include "designrun.h"
#include "expectedreports.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Runs the low-pass design from input texts and checks what it leaves behind: the logged lines,
// the value file and the fields of the design state. The local runner copies the state back after
// each run, so a test can see how far a faulting run got by looking for fields that still hold a
// preset marker. Other tests recompute the physics from the stored elements, or the elements from
// exact formulas, without relying on the report. The value file has a fixed relative name, so each
// test runs inside a temporary directory that is entered before it and left after it.
const QList<QByteArray> &defaultReport = expected::defaultLowPassReport;
const QByteArray &defaultValueFile = expected::defaultLowPassValueFile;

using Run = DesignRunResult;

// A low-pass run on `state`, which keeps what the run stored.
Run runDesign(DesignState &state, const InputTexts &texts)
{
    // The leading :: selects the shared runner, which the wrapper's own name hides here.
    Run run = ::runDesign(DesignKind::LowPass, texts, state);
    // The copy is made after a fault too; the checks on partly stored results depend on it.
    state = run.state;
    return run;
}

// Transfer mode 0 starts with the energy in C1 and 1 with it in L1. The texts go through
// unchanged, so a row can also pass values outside the multiplier lists.
InputTexts inputs(int transferMode, const char *k, const char *l)
{
    return pairInputs(TransferMode(transferMode), k, l);
}

InputTexts inputs(int transferMode, int k, int l)
{
    return pairInputs(TransferMode(transferMode), k, l);
}

// The name is relative, so this reads the right file only between init and cleanup.
QByteArray valueFile()
{
    return fileBytes(QStringLiteral("vond4.val"));
}

// The results the design writes, in the order it writes them.
std::vector<Extended DesignState::*> resultFields(bool energyInL1)
{
    // The order is part of the test: the stored column of runs_data counts from the front of this
    // list, so moving an entry changes what those counts mean.
    return { &DesignState::C2n,
             &DesignState::L2n,
             &DesignState::C1n,
             &DesignState::L1n,
             &DesignState::A21,
             &DesignState::A22,
             &DesignState::C2,
             &DesignState::w0,
             &DesignState::L1,
             &DesignState::B21,
             &DesignState::B22,
             &DesignState::A11,
             &DesignState::A12,
             &DesignState::B11,
             &DesignState::B12,
             energyInL1 ? &DesignState::transresistanceGain : &DesignState::voltageGain,
             &DesignState::C3,
             &DesignState::k12 };
}

// Fields that no low-pass run may touch.
const std::vector<Extended DesignState::*> untouchedFields = {
    &DesignState::C3n,
    &DesignState::plotAmplitude,
    &DesignState::currentScale,
    &DesignState::v2RmsToPeak,
};

// Marks a field as not written. A run that happened to store exactly this value would look as if
// it had not stored it.
const long double sentinel = 777.0L;

DesignState sentinelState()
{
    DesignState state;
    for (auto field : resultFields(false))
        state.*field = Extended(sentinel);
    for (auto field : untouchedFields)
        state.*field = Extended(sentinel);
    // The list for energy in C1 holds only the voltage gain, so the other gain is marked
    // separately.
    state.transresistanceGain = Extended(sentinel);
    return state;
}

// The tolerance scales with the expected value, so an expected 0 demands exact equality. Sums that
// should cancel are therefore compared with a scale of their own instead. A NaN fails.
bool closeTo(long double actual, long double expected, long double relative)
{
    return std::fabs(actual - expected) <= relative * std::fabs(expected);
}

// 32-bit wrapping products and sums, as plain int arithmetic on the multipliers would give.
int32_t wrap(uint64_t value)
{
    // The first cast keeps the value modulo 2^32 and the second reads it as signed: 46341 * 46343
    // = 2147580963 becomes -2147386333.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

} // namespace

class TestLowPass : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void defaultInputs();
    void energyInL1Example();
    void runs_data();
    void runs();
    void physics_data();
    void physics();
    void beyond32Bits_data();
    void beyond32Bits();
    void secondRunReplacesFile();
    void outputCapacitorTextIgnored_data();
    void outputCapacitorTextIgnored();

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
};

void TestLowPass::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Taken before init first changes the directory, so cleanup can return to it.
    m_previousDir = QDir::currentPath();
}

void TestLowPass::init()
{
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // A file left by an earlier test would otherwise pass for the output of a run that wrote none.
    QFile::remove("vond4.val");
}

void TestLowPass::cleanup()
{
    // The relative name has to be resolved before the directory changes back.
    QFile::remove("vond4.val");
    QDir::setCurrent(m_previousDir);
}

void TestLowPass::defaultInputs()
{
    DesignState state;
    const Run run = runDesign(state, InputTexts());
    QCOMPARE(run.fault, QString());
    QVERIFY(run.completed);
    QCOMPARE(run.lines, defaultReport);
    QCOMPARE(valueFile(), defaultValueFile);

    // For 1,2 the normalized C1 is (5/3)^2 = 25/9, so C2 = 1 nF * 9/25 = 0.36 nF. The voltage gain
    // is the root of C1/C2, which is 5/3.
    QVERIFY(closeTo(state.C2.value(), 3.6e-10L, 1e-17L));
    QVERIFY(closeTo(state.w0.value(), 198497.11L, 1e-7L));
    QVERIFY(closeTo(state.voltageGain.value(), 5.0L / 3.0L, 1e-17L));
    // These two start from nothing meaningful in this circuit, yet the run has to store them as
    // plain zeros.
    QCOMPARE(state.C3, Extended(0));
    QCOMPARE(state.k12, Extended(0));
    QCOMPARE(state.C2n, Extended(1));
}

void TestLowPass::energyInL1Example()
{
    DesignState state;
    const Run run = runDesign(state, inputs(1, "1", "3"));
    QCOMPARE(run.fault, QString());
    QVERIFY(run.completed);
    QCOMPARE(run.lines.size(), 26);
    // For 1,3 the normalized values are L2 = 1/3, C1 = 3/4 and L1 = (2/3)^2 = 4/9, hence C2 = 1 nF
    // / 0.75 = 1333.3333 pF. The transfer takes a quarter period of the base frequency: 1 / (4 *
    // 14.9853 kHz) = 16.683 us. The byte b5 is the micro sign in Latin-1.
    const std::pair<int, QByteArray> expected[] = {
        { 0, "Initial energy in L1" },
        { 3, "Mode: 1,3" },
        { 4, "C2 normalized =     1.000000000" },
        { 5, "L2 normalized =     0.333333333" },
        { 6, "C1 normalized =     0.750000000" },
        { 7, "L1 normalized =     0.444444444" },
        { 8, "Base frequency =         14.9853 kHz" },
        { 9, "First frequency =         14.9853 kHz" },
        { 10, "Second frequency =         44.9559 kHz" },
        { 11, "Resonance L1-C1 =  25.9553 kHz" },
        { 12, "Resonance L2-C2 =  25.9553 kHz" },
        { 15, "v2: A21=   0.7500000000; A22=   0.2500000000" },
        { 19, "C2 =       1333.3333 pF" },
        { 22, "L1 =      37600.0000 \xb5H" },
        { 23, "Transresistance gain =       5310.3672 V/A" },
        { 24, "Energy transfer time:    16.6830 \xb5s" },
        { 25, "Values saved as vond4.val" },
    };
    for (const auto &[index, text] : expected)
        QCOMPARE(run.lines.at(index), text);
    QCOMPARE(valueFile().count("\r\n"), 4);
    QVERIFY(valueFile().startsWith("C2  1.33333333333333E-0009\r\n"));
}

// Completed runs and every floating-point fault a run can meet, with the lines logged and the
// results stored up to the fault.
void TestLowPass::runs_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("k");
    QTest::addColumn<QByteArray>("l");
    QTest::addColumn<QByteArray>("L2");
    QTest::addColumn<QByteArray>("C1");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QByteArray>("lastLine"); // the start of the last line logged
    QTest::addColumn<int>("stored"); // how many of the results, in their order, were written

    const QString divisionByZero = "Floating point division by zero.";
    const QString invalid = "Invalid floating point operation.";
    const QByteArray l1Normalized = "L1 normalized =     0.225000000";
    // clang-format off
    QTest::newRow("defaults")            << 0 << QByteArray("1")  << QByteArray("2")  << QByteArray("28.2e-3")  << QByteArray("1e-9")  << QString()      << 26 << QByteArray("Values saved as vond4.val") << 18;
    // With the energy in C1 the multipliers enter the normalized elements squared, so a negative
    // one still completes.
    QTest::newRow("negative k, C1")      << 0 << QByteArray("-1") << QByteArray("2")  << QByteArray("28.2e-3")  << QByteArray("1e-9")  << QString()      << 26 << QByteArray("Values saved as vond4.val") << 18;
    // Only the product of L2 and C1 stands under the root for the base frequency, so two negative
    // values give a real result.
    QTest::newRow("L2 and C1 negative")  << 0 << QByteArray("1")  << QByteArray("2")  << QByteArray("-28.2e-3") << QByteArray("-1e-9") << QString()      << 26 << QByteArray("Values saved as vond4.val") << 18;
    // The normalized L1 divides by k^2 l^2, so the first three results are stored and the fourth
    // faults. No element has been logged by then.
    QTest::newRow("k 0, C1")             << 0 << QByteArray("0")  << QByteArray("1")  << QByteArray("28.2e-3")  << QByteArray("1e-9")  << divisionByZero << 1  << QByteArray("Initial energy in C1") << 3;
    QTest::newRow("l 0, C1")             << 0 << QByteArray("3")  << QByteArray("0")  << QByteArray("28.2e-3")  << QByteArray("1e-9")  << divisionByZero << 1  << QByteArray("Initial energy in C1") << 3;
    // Here k + l is 0. The four normalized elements are still finite and stored, and A21 is the
    // first result missing.
    QTest::newRow("l = -k, L1")          << 1 << QByteArray("-1") << QByteArray("1")  << QByteArray("28.2e-3")  << QByteArray("1e-9")  << divisionByZero << 1  << QByteArray("Initial energy in L1") << 4;
    QTest::newRow("l = -k = -3, L1")     << 1 << QByteArray("3")  << QByteArray("-3") << QByteArray("28.2e-3")  << QByteArray("1e-9")  << divisionByZero << 1  << QByteArray("Initial energy in L1") << 4;
    // The base frequency divides by L2 * C1, and an empty text makes that product zero. C2, the
    // seventh result, is stored before it.
    QTest::newRow("EL2 empty")           << 0 << QByteArray("1")  << QByteArray("2")  << QByteArray("")         << QByteArray("1e-9")  << divisionByZero << 8  << l1Normalized << 7;
    QTest::newRow("EC1 empty")           << 0 << QByteArray("1")  << QByteArray("2")  << QByteArray("28.2e-3")  << QByteArray("")      << divisionByZero << 8  << l1Normalized << 7;
    QTest::newRow("L2 x C1 < 0")         << 0 << QByteArray("1")  << QByteArray("2")  << QByteArray("-28.2e-3") << QByteArray("1e-9")  << invalid        << 8  << l1Normalized << 7;
    QTest::newRow("C1 < 0, L1")          << 1 << QByteArray("1")  << QByteArray("3")  << QByteArray("28.2e-3")  << QByteArray("-1e-9") << invalid        << 8  << QByteArray("L1 normalized =     0.444444444") << 7;
    // The normalized L2 and C1 are both negative, so their product still gives a real base
    // frequency. L1, the ninth result, then comes out negative and is stored, and the resonance of
    // L1 with C1, next in the report, needs the root of a negative product.
    QTest::newRow("k -1 l 5, L1")        << 1 << QByteArray("-1") << QByteArray("5")  << QByteArray("28.2e-3")  << QByteArray("1e-9")  << invalid        << 11 << QByteArray("Second frequency = ") << 9;
    // clang-format on
}

void TestLowPass::runs()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, k);
    QFETCH(QByteArray, l);
    QFETCH(QByteArray, L2);
    QFETCH(QByteArray, C1);
    QFETCH(QString, fault);
    QFETCH(int, lineCount);
    QFETCH(QByteArray, lastLine);
    QFETCH(int, stored);

    InputTexts texts = inputs(mode, k.constData(), l.constData());
    texts.L2 = L2.toStdString();
    texts.C1 = C1.toStdString();
    // Differs from the C2 that the rows compute, so an overwritten C2 can be told from the one
    // read in.
    texts.C2 = "15e-12";
    DesignState state = sentinelState();
    const Run run = runDesign(state, texts);

    QCOMPARE(run.fault, fault);
    QCOMPARE(run.completed, fault.isEmpty());
    QCOMPARE(run.lines.size(), lineCount);
    QVERIFY2(run.lines.last().startsWith(lastLine), run.lines.last().constData());
    QCOMPARE(QFile::exists("vond4.val"), fault.isEmpty());

    const auto fields = resultFields(mode == 1);
    for (int i = 0; i < int(fields.size()); ++i) {
        const Extended DesignState::*field = fields[i];
        const long double value = (state.*field).value();
        // The C2 that is not yet computed is the one read from EC2.
        const long double before = field == &DesignState::C2 ? 15e-12L : sentinel;
        // Checks both directions at once: with stored = 7 the results 0 to 6 must have changed and
        // those from 7 on must not.
        QVERIFY2((value != before) == (i < stored), QByteArray::number(i).constData());
    }
    for (auto field : untouchedFields)
        QCOMPARE((state.*field).value(), sentinel);
    // The gain of the other mode is not in the list above and needs its own check.
    const Extended DesignState::*otherGain
        = mode == 1 ? &DesignState::voltageGain : &DesignState::transresistanceGain;
    QCOMPARE((state.*otherGain).value(), sentinel);
}

// Every pair of the multiplier lists (k 1..20, l 2..21) that the mode accepts.
void TestLowPass::physics_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    for (int mode = 0; mode <= 1; ++mode) {
        for (const auto &[k, l] : listedPairs(TransferMode(mode)))
            QTest::addRow("%s k=%d l=%d", mode == 1 ? "L1" : "C1", k, l) << mode << k << l;
    }
}

void TestLowPass::physics()
{
    QFETCH(int, mode);
    QFETCH(int, k);
    QFETCH(int, l);
    DesignState s;
    const Run run = runDesign(s, inputs(mode, k, l));
    QVERIFY(run.completed);

    // C1 || L1 at node 1, L2 from node 1 to node 2, C2 at node 2. With x = w^2 the natural
    // modes solve C1 C2 x^2 - (C1/L2 + C2/L1 + C2/L2) x + 1/(L1 L2) = 0.
    const long double C1 = s.C1.value(), C2 = s.C2.value(), L1 = s.L1.value(), L2 = s.L2.value();
    const long double a = C1 * C2;
    const long double b = -(C1 / L2 + C2 / L1 + C2 / L2);
    const long double c = 1 / (L1 * L2);
    // With b negative this adds two positive numbers. The larger root is q/a, and the smaller
    // comes from the product of the roots, c/a, as c/q, which avoids subtracting nearly equal
    // numbers.
    const long double q = -(b - std::sqrt(b * b - 4 * a * c)) / 2; // b < 0: no cancellation
    long double roots[] = { c / q, q / a };
    const long double w0 = s.w0.value();
    const long double lower = std::min(k, l) * w0, upper = std::max(k, l) * w0;
    QVERIFY2(closeTo(std::sqrt(roots[0]), lower, 1e-12L), "lower natural frequency");
    QVERIFY2(closeTo(std::sqrt(roots[1]), upper, 1e-12L), "upper natural frequency");

    // At the end of the transfer v2 = 1 and v1 = 0.
    QVERIFY(closeTo(s.A21.value() + s.A22.value(), 1, 1e-15L));
    // The expected sum is 0, which closeTo could only meet exactly, so the size of A11 sets the
    // scale.
    QVERIFY(std::fabs(s.A11.value() + s.A12.value()) <= 1e-15L * std::fabs(s.A11.value()));

    // At the start (x = -pi, or -pi/2 with energy in L1) all the energy of the end, C2 v2^2 / 2
    // with v2 = 1, sits in C1 or L1, and the output is at rest.
    const long double x = mode == 1 ? -constants::halfPi : -constants::pi;
    const long double v1 = s.A11.value() * std::cos(k * x) + s.A12.value() * std::cos(l * x);
    const long double i1 = s.B11.value() * std::sin(k * x) + s.B12.value() * std::sin(l * x);
    const long double v2 = s.A21.value() * std::cos(k * x) + s.A22.value() * std::cos(l * x);
    const long double i2 = s.B21.value() * std::sin(k * x) + s.B22.value() * std::sin(l * x);
    QVERIFY(std::fabs(v2) < 1e-15L);
    QVERIFY(std::fabs(i2) < 1e-15L * std::fabs(s.B21.value()));
    if (mode == 1) {
        // Both energies carry the factor 1/2, which cancels, and v2^2 = 1 leaves C2 alone on the
        // right.
        QVERIFY(closeTo(L1 * i1 * i1, C2, 1e-12L));
        // The gain is the final v2 over the initial i1. As v2 ends at 1, its product with the size
        // of i1 must be 1.
        QVERIFY(closeTo(std::fabs(i1) * s.transresistanceGain.value(), 1, 1e-12L));
    } else {
        QVERIFY(closeTo(C1 * v1 * v1, C2, 1e-12L));
        QVERIFY(closeTo(std::fabs(v1) * s.voltageGain.value(), 1, 1e-12L));
    }
}

// Multipliers whose integer terms leave 32 bits still give the design of the exact formulas.
void TestLowPass::beyond32Bits_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    // The term 2 (k^2 + l^2) k^2 l^2 is 2635525800 here, past the signed limit of 2147483647; for
    // 28,29 it is 2142868000 and still fits.
    QTest::newRow("C1 29,30") << 0 << 29 << 30;
    QTest::newRow("C1 40000,40001") << 0 << 40000 << 40001;
    // With the energy in L1 the product k l itself has to overflow, and 46341 is the first integer
    // whose square does.
    QTest::newRow("L1 46341,46343") << 1 << 46341 << 46343;
}

void TestLowPass::beyond32Bits()
{
    QFETCH(int, mode);
    QFETCH(int, k);
    QFETCH(int, l);
    DesignState s;
    const Run run = runDesign(s, inputs(mode, k, l));
    QVERIFY(run.completed);

    // Long double keeps the reference formulas clear of integer overflow.
    const long double K = k, L = l;
    long double L2n, C1n, L1n;
    bool wraps;
    if (mode == 1) {
        L2n = 1 / (K * L);
        C1n = (K * L) / ((L - K) * (L - K));
        L1n = ((L - K) / (K * L)) * ((L - K) / (K * L));
        wraps = wrap(uint64_t(k) * uint64_t(l)) != K * L;
    } else {
        const long double sum = K * K + L * L, difference = L * L - K * K;
        L2n = 2 / sum;
        C1n = (sum / difference) * (sum / difference);
        L1n = difference * difference / (2 * sum * K * K * L * L);
        // Unsigned 64-bit arithmetic may itself wrap, but its low 32 bits stay right, so cutting
        // the result once equals wrapping after each step.
        const uint64_t wrappedSum = uint64_t(k) * k + uint64_t(l) * l;
        wraps = wrap(wrappedSum * 2 * k * k * l * l) != 2 * sum * K * K * L * L;
    }
    // Guards the test data: a pair whose terms fit in 32 bits would pass without testing anything.
    QVERIFY2(wraps, "the pair must overflow 32-bit terms");
    const long double C1 = 1e-9L, L2 = 28.2e-3L;
    // The base frequency follows from scaling the normalized L2 * C1 to the real one, and L1 then
    // from the normalized L1 * C1 at that frequency. Both use the default L2 and C1 values.
    const long double w0 = std::sqrt(L2n * C1n / (L2 * C1));
    const long double L1 = L1n * C1n / (w0 * w0) / C1;
    QVERIFY(closeTo(s.w0.value(), w0, 1e-15L));
    QVERIFY(closeTo(s.L1.value(), L1, 1e-15L));
    QVERIFY(closeTo(s.L1n.value(), L1n, 1e-15L));
}

void TestLowPass::secondRunReplacesFile()
{
    DesignState state;
    // The second run gets the state the first one left, so leftovers in it would show up as a
    // changed report.
    InputTexts first;
    first.C1 = "2e-9";
    const Run one = runDesign(state, first);
    QVERIFY(one.completed);
    QVERIFY(valueFile().endsWith("C1  2.00000000000000E-0009\r\n"));

    QList<QByteArray> log = one.lines;
    const Run two = runDesign(state, InputTexts());
    QVERIFY(two.completed);
    log += two.lines;
    // Each completed run logs 26 lines, so the second report starts at index 26.
    QCOMPARE(log.size(), 52);
    QCOMPARE(log.at(25), QByteArray("Values saved as vond4.val"));
    QCOMPARE(log.mid(26), defaultReport);
    QCOMPARE(valueFile(), defaultValueFile);
}

void TestLowPass::outputCapacitorTextIgnored_data()
{
    QTest::addColumn<QByteArray>("C2");
    // The design derives C2 from C1 and the multipliers, so even a text that is no number must
    // neither stop the run nor alter its report.
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("zero") << QByteArray("0");
    QTest::newRow("negative") << QByteArray("-1");
    QTest::newRow("huge") << QByteArray("1e4000");
    QTest::newRow("not a number") << QByteArray("abc");
}

void TestLowPass::outputCapacitorTextIgnored()
{
    QFETCH(QByteArray, C2);
    InputTexts texts;
    texts.C2 = C2.toStdString();
    DesignState state;
    const Run run = runDesign(state, texts);
    QVERIFY(run.completed);
    QCOMPARE(run.lines, defaultReport);
    QVERIFY(closeTo(state.C2.value(), 3.6e-10L, 1e-17L));
}

// Starts a core application without a GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TestLowPass)
#include "tst_lowpass.moc"
