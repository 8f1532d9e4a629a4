// SPDX-License-Identifier: GPL-3.0-or-later
// The transformer-coupled design: its report, value file, physics, faults and stored fields.
#include "designrun.h"
#include "faults.h"
#include "textconvert.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The name is relative, so the file lands in the current directory, which initTestCase points at a
// temporary folder.
const char *const valueFileName = "vondt4.val";

// The mode travels through the test tables as an int: 0 for initial energy in C1, 1 for initial
// energy in L1.
InputTexts inputs(int mode, int k, int l)
{
    return pairInputs(TransferMode(mode), k, l);
}

using Run = DesignRunResult;

// The second argument is the state the run starts from, which lets a test plant values and see
// which of them survive. Left out, it is a default DesignState.
Run design(const InputTexts &texts, const DesignState &before = {})
{
    return runDesign(DesignKind::Transformer, texts, before);
}

// The file is compared as raw bytes, so line endings and padding count.
QByteArray valueFile()
{
    return fileBytes(QString::fromLatin1(valueFileName));
}

// The result fields of the design state, each filled with a sentinel before a run so that
// the fields a run wrote can be told from those it left alone.
struct ResultField
{
    const char *name;
    // A pointer to member lets one table drive both the filling and the checking of the fields. A
    // result field that is missing from the table is not watched by storedFields.
    Extended DesignState::*member;
};

// clang-format off
const ResultField resultFields[] = {
    { "L1", &DesignState::L1 },   { "L1n", &DesignState::L1n }, { "C1n", &DesignState::C1n },
    { "C2n", &DesignState::C2n }, { "L2n", &DesignState::L2n }, { "w0", &DesignState::w0 },
    { "C3n", &DesignState::C3n }, { "C3", &DesignState::C3 },   { "k12", &DesignState::k12 },
    { "A21", &DesignState::A21 }, { "A22", &DesignState::A22 }, { "B21", &DesignState::B21 },
    { "B22", &DesignState::B22 }, { "A11", &DesignState::A11 }, { "A12", &DesignState::A12 },
    { "B11", &DesignState::B11 }, { "B12", &DesignState::B12 },
    { "plotAmplitude", &DesignState::plotAmplitude },
    { "voltageGain", &DesignState::voltageGain },
    { "transresistanceGain", &DesignState::transresistanceGain },
    { "currentScale", &DesignState::currentScale },
    { "v2RmsToPeak", &DesignState::v2RmsToPeak },
};
// clang-format on

const Extended sentinel(-1234.5L);

// Only the result fields and the unit are planted. The entered values keep their defaults here,
// because the run stores them from its input texts.
DesignState sentinelState()
{
    DesignState state;
    for (const ResultField &field : resultFields)
        state.*field.member = sentinel;
    state.currentUnit = "mA";
    return state;
}

// The names come out in table order, not in the order the run wrote them, so expected lists must
// follow the table. A field that happened to be set to the sentinel value itself would pass as
// unwritten.
QStringList writtenFields(const DesignState &state)
{
    QStringList names;
    for (const ResultField &field : resultFields) {
        if (state.*field.member != sentinel)
            names << field.name;
    }
    return names;
}

// The tolerance scales with the expected value, so an expected zero accepts nothing but zero. A
// NaN on either side fails, since its comparison is false.
bool near(long double value, long double expected, long double relative)
{
    return std::fabs(value - expected) <= relative * std::fabs(expected);
}

// The natural angular frequencies of the coupled network, ascending: the roots of
// (1 - k12^2)*L1C1*L2C2*w^4 - (L1C1 + L2C2)*w^2 + 1 = 0.
std::pair<long double, long double> networkFrequencies(const DesignState &s)
{
    // The defaults give L1C1 = L2C2 = x = 4.23e-13 and k12 = 0.6. Then a = 0.64x², b = 2x and q =
    // 3.2x, so the squared frequencies are 0.625/x and 2.5/x. Their ratio of 4 means frequencies
    // of 1 to 2, the multipliers asked for.
    const long double primary = s.L1.value() * s.C1.value();
    const long double secondary = s.L2.value() * s.C2.value();
    const long double k12 = s.k12.value();
    const long double a = (1 - k12 * k12) * primary * secondary;
    const long double b = primary + secondary;
    // Both roots are derived from the sum q. The textbook form of the lower root subtracts two
    // nearly equal numbers when a is small and would lose digits that the tight tolerance needs.
    const long double q = b + std::sqrt(b * b - 4 * a);
    return { std::sqrt(2 / q), std::sqrt(q / (2 * a)) };
}

} // namespace

// Each test feeds a mode, a multiplier pair and sometimes element texts through design(), then
// checks the returned log, state or fault and the value file on disk. Exact reports and bytes pin
// the output, while the frequency and large-multiplier tests recompute the physics independently.
// The value file has one fixed name in a shared folder, so init has to clear it between rows.
class TestTransformer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void report_data();
    void report();
    void valueFileBytes_data();
    void valueFileBytes();
    void swappedMultipliers_data();
    void swappedMultipliers();
    void naturalFrequencies_data();
    void naturalFrequencies();
    void storedFields_data();
    void storedFields();
    void beyond32Bits_data();
    void beyond32Bits();

private:
    // Owns the folder that serves as current directory for the whole test run and deletes it when
    // the test object is destroyed.
    QTemporaryDir m_folder;
};

void TestTransformer::initTestCase()
{
    // Checked before the change of directory, so that value files cannot end up wherever the test
    // was started.
    QVERIFY(m_folder.isValid());
    QVERIFY(QDir::setCurrent(m_folder.path()));
}

// Qt Test calls this before every data row, not just once per function. Without it, the file of an
// earlier run would satisfy a check that the file exists, or break one that it does not.
void TestTransformer::init()
{
    QFile::remove(valueFileName);
}

void TestTransformer::report_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    QTest::addColumn<QStringList>("lines");
    // The numbers can be checked by hand: k12 = (4 - 1)/(4 + 1) = 0.6, the voltage gain is
    // sqrt(1000/15) = 8.1650, and the transfer time is half a period of the base frequency, 1/(2 *
    // 193.4595 kHz) = 2.5845 microseconds.
    QTest::newRow("defaults, C1 to C2 1,2")
        << 0 << 1 << 2
        << QStringList { "Initial energy in C1 (Tesla coil)",
                         "",
                         "Transformer-coupled multiple resonance network",
                         "Mode: 1,2",
                         "Base frequency=        193.4595 kHz",
                         "Frequency f1=        193.4595 kHz",
                         "Frequency f2=        386.9189 kHz",
                         "Resonance L1-C1 = 244.7090 kHz",
                         "Resonance L2-C2 = 244.7090 kHz",
                         "Normalized waveforms, starting from when v2=1:",
                         "vi = Ai1 cos(w1t) + Ai2 cos(w2t); ii = Bi1 sin(w1t) + Bi2 sin(w2t)",
                         "v2: A21=   0.5000000000; A22=   0.5000000000",
                         "i2: B21=   0.0000091166; B22=   0.0000182331",
                         "v1: A11=   0.0612372436; A12=  -0.0612372436",
                         "i1: B11=   0.0000744364; B12=  -0.0001488728",
                         "Voltage gain =          8.1650",
                         "C2 =         15.0000 pF",
                         QString::fromLatin1("L2 =      28200.0000 \xb5H"),
                         "C1 =       1000.0000 pF",
                         QString::fromLatin1("L1 =        423.0000 \xb5H"),
                         "k12=    0.6000000000",
                         QString::fromLatin1("Energy transfer time:     2.5845 \xb5s"),
                         "Values saved as vondt4.val" };
    // With the energy in L1 the report replaces the voltage gain by the ratio of the LC products
    // and the transresistance gain. The transfer takes a quarter period here: 1/(4 * 215.8131 kHz)
    // = 1.1584 microseconds.
    QTest::newRow("L1 to C2 1,3")
        << 1 << 1 << 3
        << QStringList { "Initial energy in L1 (induction coil)",
                         "",
                         "Transformer-coupled multiple resonance network",
                         "Mode: 1,3",
                         "Base frequency=        215.8131 kHz",
                         "Frequency f1=        215.8131 kHz",
                         "Frequency f2=        647.4392 kHz",
                         "Resonance L1-C1 = 373.7992 kHz",
                         "Resonance L2-C2 = 244.7090 kHz",
                         "Normalized waveforms, starting from when v2=1:",
                         "vi = Ai1 cos(w1t) + Ai2 cos(w2t); ii = Bi1 sin(w1t) + Bi2 sin(w2t)",
                         "v2: A21=   0.7500000000; A22=   0.2500000000",
                         "i2: B21=   0.0000152549; B22=   0.0000152549",
                         "v1: A11=   0.0530330086; A12=  -0.0530330086",
                         "i1: B11=   0.0000719124; B12=  -0.0002157372",
                         "(L2C2)/(L1C1) =   2.3333",
                         "Transresistance gain =       3476.4514 V/A",
                         "C2 =         15.0000 pF",
                         QString::fromLatin1("L2 =      28200.0000 \xb5H"),
                         "C1 =       1000.0000 pF",
                         QString::fromLatin1("L1 =        181.2857 \xb5H"),
                         "k12=    0.7559289460",
                         QString::fromLatin1("Energy transfer time:     1.1584 \xb5s"),
                         "Values saved as vondt4.val" };
}

void TestTransformer::report()
{
    QFETCH(int, mode);
    QFETCH(int, k);
    QFETCH(int, l);
    QFETCH(QStringList, lines);
    const Run run = design(inputs(mode, k, l));
    // Compared before the completed flag, so that a failing row shows the text of the fault.
    QCOMPARE(run.fault, QString());
    QVERIFY(run.completed);
    QCOMPARE(run.log(), lines);
}

void TestTransformer::valueFileBytes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    QTest::addColumn<QByteArray>("bytes");
    // The entered C2 and L2 are the same in all rows, so their lines are shared. Every line ends
    // in CR LF, and numbers have 14 decimals and an exponent of four digits.
    const QByteArray elements = "C2  1.50000000000000E-0011\r\n"
                                "L2  2.82000000000000E-0002\r\n";
    QTest::newRow("defaults") << 0 << 1 << 2
                              << elements
            + "L1  4.23000000000000E-0004\r\n"
              "C1  1.00000000000000E-0009\r\n"
              "k12  6.00000000000000E-0001\r\n";
    // The minus sign takes the column that is blank for a positive number, so the digits stay
    // aligned. Swapping 1,2 changes only the k12 line.
    QTest::newRow("C1 to C2 2,1, negative k12") << 0 << 2 << 1
                                                << elements
            + "L1  4.23000000000000E-0004\r\n"
              "C1  1.00000000000000E-0009\r\n"
              "k12 -6.00000000000000E-0001\r\n";
    QTest::newRow("L1 to C2 1,3") << 1 << 1 << 3
                                  << elements
            + "L1  1.81285714285714E-0004\r\n"
              "C1  1.00000000000000E-0009\r\n"
              "k12  7.55928946018454E-0001\r\n";
}

void TestTransformer::valueFileBytes()
{
    QFETCH(int, mode);
    QFETCH(int, k);
    QFETCH(int, l);
    QFETCH(QByteArray, bytes);
    const Run run = design(inputs(mode, k, l));
    QVERIFY(run.completed);
    QCOMPARE(valueFile(), bytes);
}

// The coupling is (l² - k²)/(k² + l²) with the energy in C1, so a swap flips its sign. With the
// energy in L1 it depends on the squared difference and stays as it was.
void TestTransformer::swappedMultipliers_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    QTest::addColumn<int>("k12Sign"); // of k12 after the swap, relative to before
    QTest::newRow("C1 to C2 1,2") << 0 << 1 << 2 << -1;
    QTest::newRow("C1 to C2 4,9") << 0 << 4 << 9 << -1;
    QTest::newRow("L1 to C2 1,3") << 1 << 1 << 3 << 1;
    QTest::newRow("L1 to C2 5,15") << 1 << 5 << 15 << 1;
}

void TestTransformer::swappedMultipliers()
{
    QFETCH(int, mode);
    QFETCH(int, k);
    QFETCH(int, l);
    QFETCH(int, k12Sign);
    const Run run = design(inputs(mode, k, l));
    const Run swapped = design(inputs(mode, l, k));
    QVERIFY(run.completed);
    QVERIFY(swapped.completed);

    // Base frequency, L1 and gains are symmetric in the multipliers, so equality is demanded
    // without a tolerance.
    QCOMPARE(swapped.state.w0, run.state.w0);
    QCOMPARE(swapped.state.L1, run.state.L1);
    QCOMPARE(swapped.state.voltageGain, run.state.voltageGain);
    QCOMPARE(swapped.state.transresistanceGain, run.state.transresistanceGain);
    QCOMPARE(swapped.state.k12, Extended(k12Sign) * run.state.k12);
    // Each coefficient belongs to the frequency of its own multiplier and moves with it: 0.75 and
    // 0.25 for 1,3 become 0.25 and 0.75 for 3,1.
    QCOMPARE(swapped.state.A21, run.state.A22);
    QCOMPARE(swapped.state.A22, run.state.A21);
    // The first and second frequencies trade places; the labels are equally long.
    const qsizetype label = QString("Frequency f1= ").size();
    // Entries 5 and 6 of the log are the f1 and f2 lines, after the energy line, a blank, the
    // title, the mode and the base frequency. Adding a line above them shifts these indexes.
    QCOMPARE(swapped.log().at(5).mid(label), run.log().at(6).mid(label));
    QCOMPARE(swapped.log().at(6).mid(label), run.log().at(5).mid(label));
}

void TestTransformer::naturalFrequencies_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    // Every pair of the multiplier lists that the mode accepts.
    for (const auto &[k, l] : listedPairs(TransferMode::EnergyInC1))
        QTest::addRow("C1 to C2 %d,%d", k, l) << 0 << k << l;
    for (const auto &[k, l] : listedPairs(TransferMode::EnergyInL1))
        QTest::addRow("L1 to C2 %d,%d", k, l) << 1 << k << l;
}

// The frequencies are recomputed from the element values and k12 alone, without the multipliers,
// so an error in the design formulas is not simply repeated here.
void TestTransformer::naturalFrequencies()
{
    QFETCH(int, mode);
    QFETCH(int, k);
    QFETCH(int, l);
    const Run run = design(inputs(mode, k, l));
    QCOMPARE(run.fault, QString());
    QVERIFY(run.completed);
    const DesignState &s = run.state;

    const auto [low, high] = networkFrequencies(s);
    const long double w0 = s.w0.value();
    // The network roots are sorted, but a pair may be listed in either order, hence the minimum
    // and maximum.
    QVERIFY2(near(low, std::min(k, l) * w0, 1e-12L), "lower natural frequency");
    QVERIFY2(near(high, std::max(k, l) * w0, 1e-12L), "upper natural frequency");

    // v1 = 0 when v2 = 1, and the gain scales the normalized v1 or i1 peak to 1.
    QVERIFY(std::fabs((s.A11 + s.A12).value()) <= 1e-12L * std::fabs(s.A11.value()));
    // A11 and A12 have opposite signs, so their difference is the amplitude with both cosines at
    // opposite extremes; B11 and B12 act likewise for i1. For 1,2 this gives 8.1650 * (0.0612372 +
    // 0.0612372) = 1, for 1,3 it gives 3476.4514 * 0.00028765 = 1.
    const long double peak = mode == 1 ? (s.transresistanceGain * abs(s.B11 - s.B12)).value()
                                       : (s.voltageGain * abs(s.A11 - s.A12)).value();
    QVERIFY2(near(peak, 1, 1e-12L), qPrintable(QString::number(double(peak), 'g', 17)));
}

// The written column records how far a run got before its fault, and thereby fixes the order in
// which the design stores its results. Element values are given as text so that they pass through
// the same conversion as user input.
void TestTransformer::storedFields_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    QTest::addColumn<QString>("L2");
    QTest::addColumn<QString>("C1");
    QTest::addColumn<QString>("C2");
    QTest::addColumn<QString>("fault"); // the box text; empty when the run completes
    QTest::addColumn<QStringList>("log"); // the whole log of a fault, the start of a report
    QTest::addColumn<QStringList>("written");

    const QString inC1 = "Initial energy in C1 (Tesla coil)";
    const QString inL1 = "Initial energy in L1 (induction coil)";
    const QString title = "Transformer-coupled multiple resonance network";
    const QString byZero = "Floating point division by zero.";
    const QString invalid = "Invalid floating point operation.";
    // The base frequency depends on L2, C2 and the multipliers but not on C1, so it is already
    // stored when C1 = 0 stops the run.
    const QStringList atW0 = { "w0" };
    const QStringList upToA22 = { "L1", "w0", "k12", "A21", "A22" };
    // C3 counts as written because the design sets it to zero, which differs from the sentinel. It
    // is absent from the fault lists, so it is stored later than A22.
    const QStringList coefficients
        = { "L1", "w0", "C3", "k12", "A21", "A22", "B21", "B22", "A11", "A12", "B11", "B12" };

    // clang-format off
    QTest::newRow("completes, C1 to C2")      << 0 << 1  << 2 << "28.2e-3"  << "1e-9"  << "15e-12"  << ""
                                              << QStringList { inC1, "", title, "Mode: 1,2" }
                                              << coefficients + QStringList { "voltageGain" };
    QTest::newRow("completes, L1 to C2")      << 1 << 1  << 3 << "28.2e-3"  << "1e-9"  << "15e-12"  << ""
                                              << QStringList { inL1, "", title, "Mode: 1,3" }
                                              << coefficients + QStringList { "transresistanceGain" };
    // The base frequency divides by L2*C2, so a zero in either stops the run before any result is
    // stored. A negative product leads to the root of a negative number instead, hence the other
    // fault text.
    QTest::newRow("L2 = 0, C1 to C2")         << 0 << 1  << 2 << "0"        << "1e-9"  << "15e-12"  << byZero
                                              << QStringList { inC1 } << QStringList();
    QTest::newRow("L2 = 0, L1 to C2")         << 1 << 1  << 3 << "0"        << "1e-9"  << "15e-12"  << byZero
                                              << QStringList { inL1 } << QStringList();
    QTest::newRow("C2 = 0")                   << 0 << 1  << 2 << "28.2e-3"  << "1e-9"  << "0"       << byZero
                                              << QStringList { inC1 } << QStringList();
    QTest::newRow("negative L2")              << 0 << 1  << 2 << "-28.2e-3" << "1e-9"  << "15e-12"  << invalid
                                              << QStringList { inC1 } << QStringList();
    QTest::newRow("negative C2, L1 to C2")    << 1 << 1  << 3 << "28.2e-3"  << "1e-9"  << "-15e-12" << invalid
                                              << QStringList { inL1 } << QStringList();
    QTest::newRow("C1 = 0, C1 to C2")         << 0 << 1  << 2 << "28.2e-3"  << "0"     << "15e-12"  << byZero
                                              << QStringList { inC1 } << atW0;
    QTest::newRow("C1 = 0, L1 to C2")         << 1 << 1  << 3 << "28.2e-3"  << "0"     << "15e-12"  << byZero
                                              << QStringList { inL1 } << atW0;
    // The pair 0,1 has an odd difference and passes the multiplier check, so the run reaches the
    // division by the product of the squared multipliers, which is zero.
    QTest::newRow("k = 0, C1 to C2")          << 0 << 0  << 1 << "28.2e-3"  << "1e-9"  << "15e-12"  << byZero
                                              << QStringList { inC1 } << QStringList();
    QTest::newRow("l = 0, C1 to C2")          << 0 << 3  << 0 << "28.2e-3"  << "1e-9"  << "15e-12"  << byZero
                                              << QStringList { inC1 } << QStringList();
    // The pair -1,1 is accepted as well, since both are odd and half the difference is 1. Then k²
    // - kl + l² = 3 gives a valid w0, and k12 is stored too, but the sum k + l is zero and the run
    // stops before A21.
    QTest::newRow("k + l = 0, L1 to C2")      << 1 << -1 << 1 << "28.2e-3"  << "1e-9"  << "15e-12"  << byZero
                                              << QStringList { inL1 } << QStringList { "L1", "w0", "k12" };
    // The title and mode lines are in this log but not in the one for k + l = 0. They are
    // therefore written after k12 is stored and before B21, and they stay in the log when the run
    // fails later.
    QTest::newRow("negative C1 at M12")       << 0 << 1  << 2 << "28.2e-3"  << "-1e-9" << "15e-12"  << invalid
                                              << QStringList { inC1, "", title, "Mode: 1,2" } << upToA22;
    QTest::newRow("negative C1, L1 to C2")    << 1 << 1  << 3 << "28.2e-3"  << "-1e-9" << "15e-12"  << invalid
                                              << QStringList { inL1, "", title, "Mode: 1,3" } << upToA22;
    // clang-format on
}

void TestTransformer::storedFields()
{
    QFETCH(int, mode);
    QFETCH(int, k);
    QFETCH(int, l);
    QFETCH(QString, L2);
    QFETCH(QString, C1);
    QFETCH(QString, C2);
    QFETCH(QString, fault);
    QFETCH(QStringList, log);
    QFETCH(QStringList, written);
    InputTexts texts = inputs(mode, k, l);
    texts.L2 = L2.toStdString();
    texts.C1 = C1.toStdString();
    texts.C2 = C2.toStdString();

    // Starting from the sentinels is what makes writtenFields meaningful; from a default state, a
    // stored zero such as C3 could not be recognised.
    const Run run = design(texts, sentinelState());
    QCOMPARE(run.fault, fault);
    QCOMPARE(writtenFields(run.state), written);
    QCOMPARE(run.state.currentUnit, std::string("mA"));
    // The entered element values stay as entered, C2 included.
    QCOMPARE(run.state.L2, textToExtended(texts.L2));
    QCOMPARE(run.state.C1, textToExtended(texts.C1));
    QCOMPARE(run.state.C2, textToExtended(texts.C2));
    if (fault.isEmpty()) {
        QVERIFY(run.completed);
        // A completed row lists only the opening lines, since the full text is covered by the
        // report test. A fault row below must match the whole log.
        QCOMPARE(run.log().mid(0, log.size()), log);
        QCOMPARE(run.state.C3, Extended(0));
        // A negative zero would pass the comparison above, so the sign is checked separately.
        QVERIFY(!std::signbit(run.state.C3.value()));
        QVERIFY(QFile::exists(valueFileName));
    } else {
        QCOMPARE(run.log(), log);
        // A fault must leave no value file, not even a partial one.
        QVERIFY(!QFile::exists(valueFileName));
    }
}

// These pairs satisfy the multiplier check, yet their fourth-power term exceeds a 32-bit integer.
// A design that computed it in int32_t would wrap and give a wrong w0.
void TestTransformer::beyond32Bits_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    // Here 2k²l² = 2 * 40401 * 40804 = 3297044808, above the limit of 2147483647, although k²l²
    // without the factor 2 would still fit.
    QTest::newRow("C1 to C2 201,202") << 0 << 201 << 202;
    QTest::newRow("C1 to C2 202,201") << 0 << 202 << 201;
    QTest::newRow("L1 to C2 301,303") << 1 << 301 << 303;
    // The second value is one less than the largest int32_t, which keeps the difference odd. The
    // row below steps down by two, so that both are odd and half the difference is odd.
    QTest::newRow("C1 to C2 largest") << 0 << std::numeric_limits<int32_t>::max() << 2147483646;
    QTest::newRow("L1 to C2 largest") << 1 << std::numeric_limits<int32_t>::max() << 2147483645;
}

void TestTransformer::beyond32Bits()
{
    QFETCH(int, mode);
    QFETCH(int, k);
    QFETCH(int, l);
    const Run run = design(inputs(mode, k, l));
    QCOMPARE(run.fault, QString());
    QVERIFY(run.completed);
    const DesignState &s = run.state;

    // Long double holds k*k, k*l and their sums exactly; only the fourth powers round.
    const long double kk = static_cast<long double>(k) * k;
    // The cast comes before the multiplication; a product of two ints would overflow before it was
    // widened.
    const long double ll = static_cast<long double>(l) * l;
    const long double kl = static_cast<long double>(k) * l;
    const long double lc = s.L2.value() * s.C2.value();
    long double w0 = 0;
    long double k12 = 0;
    long double fourthPowerTerm = 0; // the integer term that 32 bits cannot hold
    if (mode == 1) {
        fourthPowerTerm = kk * ll;
        // For 1,3 the factor is (1 - 3 + 9)/9 = 7/9, so w0 is sqrt(7/9) of the L2-C2 resonance:
        // 244.7090 kHz becomes 215.8131 kHz.
        w0 = std::sqrt((kk - kl + ll) / fourthPowerTerm / lc);
        const long double dd
            = (static_cast<long double>(l) - k) * (static_cast<long double>(l) - k);
        // For 1,3 this is sqrt(4/(4 + 3)) = 0.7559, positive whichever multiplier is larger.
        k12 = std::sqrt(dd / (dd + kl));
    } else {
        fourthPowerTerm = 2 * kk * ll;
        // For 1,2 the factor is 5/8, which turns 244.7090 kHz into 193.4595 kHz.
        w0 = std::sqrt((kk + ll) / fourthPowerTerm / lc);
        k12 = (ll - kk) / (kk + ll);
    }
    // Guards the table itself: a row whose term fits 32 bits would no longer test anything here.
    QVERIFY(fourthPowerTerm > std::numeric_limits<int32_t>::max());
    // The tolerance is far wider than long double rounding but much tighter than any wrapped
    // integer term could meet.
    QVERIFY2(near(s.w0.value(), w0, 1e-15L), qPrintable(QString::number(double(s.w0.value()))));
    QVERIFY2(near(s.k12.value(), k12, 1e-15L), qPrintable(QString::number(double(s.k12.value()))));
}

QTEST_GUILESS_MAIN(TestTransformer)
#include "tst_transformer.moc"
