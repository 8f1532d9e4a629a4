// SPDX-License-Identifier: GPL-3.0-or-later
// The capacitive-transformer designs: reports, value files, network relations and faults.
#include "designrun.h"
#include "faults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <utility>

namespace {

enum Design { Asymmetrical, Symmetrical };
enum Mode { FromC1, FromL1 };

TransferMode transferMode(Mode mode)
{
    return mode == FromL1 ? TransferMode::EnergyInL1 : TransferMode::EnergyInC1;
}

DesignKind designKind(Design design)
{
    return design == Asymmetrical ? DesignKind::Asymmetrical : DesignKind::Symmetrical;
}

// What a single run leaves behind, copied out of the core's result so that the tests can inspect
// the report and the fields after a completed run and after a fault alike.
struct Run
{
    DesignState state;
    QStringList log;
    // False when a fault ended the run; `fault` then holds its text, while `state` and `log` hold
    // what was reached before it.
    bool completed = false;
    QString fault; // the fault box text, empty when no fault ended the run
    bool floatingPointFault = false;
};

// A run on `state`, which keeps what the run stored.
Run runOn(Design design, DesignState &state, const InputTexts &texts)
{
    const DesignRunResult result = runDesign(designKind(design), texts, state);
    // Copied back whatever the outcome, because faults() reads from the state which fields were
    // stored before the run stopped.
    state = result.state;
    return { result.state, result.log(), result.completed, result.fault,
             result.floatingPointFault };
}

// An overload for tests that expect a completed run: it takes the local Design where the core's
// function takes a DesignKind, and hands back only the log and the outcome.
bool runDesign(Design design, DesignState &state, const InputTexts &texts, QStringList &log)
{
    const Run result = runOn(design, state, texts);
    log = result.log;
    return result.completed;
}

// Starts from the texts pairInputs gives for the mode and the pair, and replaces only `a`. A
// caller can still change others afterwards, as faults() does with L2 and C2.
InputTexts inputs(Mode mode, const QString &k, const QString &l, const QString &a)
{
    InputTexts texts = pairInputs(transferMode(mode), k.toStdString(), l.toStdString());
    texts.a = a.toStdString();
    return texts;
}

// Starts from a fresh state. The numbers pass through text as typed input does, and
// QString::number() keeps six significant digits, so `a` should have no more than that.
Run run(Design design, Mode mode, int k, int l, long double a)
{
    DesignState state;
    return runOn(design, state,
                 inputs(mode, QString::number(k), QString::number(l),
                        QString::number(static_cast<double>(a))));
}

// The tolerance scales with the expected value, so 1 may be off by 1e-12. An expected 0 accepts
// nothing but 0, which is why verifyNetwork() handles sums that cancel and zero fields separately.
bool near(long double actual, long double expected, long double relative = 1e-12L)
{
    return std::fabs(actual - expected) <= relative * std::fabs(expected);
}

// Twenty digits make a difference near the tolerance visible. The values are narrowed to double
// because QString::arg() has no overload for long double.
QString describe(const char *what, int k, int l, long double actual, long double expected)
{
    return QString("%1 for k=%2 l=%3: %4, expected %5")
        .arg(what)
        .arg(k)
        .arg(l)
        .arg(static_cast<double>(actual), 0, 'g', 20)
        .arg(static_cast<double>(expected), 0, 'g', 20);
}

// The fields a design writes, by the names its report uses.
using Field = Extended DesignState::*;
// The order counts: storedFields() lists names in the order of this table, and the expected lists
// in faults_data() follow it, not the order in which a design computes the fields.
const std::pair<const char *, Field> designFields[] = {
    { "C3n", &DesignState::C3n },
    { "C2n", &DesignState::C2n },
    { "L2n", &DesignState::L2n },
    { "C1n", &DesignState::C1n },
    { "L1n", &DesignState::L1n },
    { "A21", &DesignState::A21 },
    { "A22", &DesignState::A22 },
    { "C2", &DesignState::C2 },
    { "C3", &DesignState::C3 },
    { "w0", &DesignState::w0 },
    { "L1", &DesignState::L1 },
    { "B21", &DesignState::B21 },
    { "B22", &DesignState::B22 },
    { "A11", &DesignState::A11 },
    { "A12", &DesignState::A12 },
    { "B11", &DesignState::B11 },
    { "B12", &DesignState::B12 },
    { "voltageGain", &DesignState::voltageGain },
    { "transresistanceGain", &DesignState::transresistanceGain },
    { "k12", &DesignState::k12 },
};

// A marker for "not written". It is a whole number, exactly representable, so storedFields() can
// compare with != and needs no tolerance.
constexpr long double sentinel = 12345.0L;

void fillSentinels(DesignState &state)
{
    for (const auto &[name, field] : designFields)
        state.*field = Extended(sentinel);
}

// Meaningful only after fillSentinels() and one run: a field counts as stored once its value
// differs from the marker, so a computed value of exactly 12345 would be missed.
QStringList storedFields(const DesignState &state)
{
    QStringList names;
    for (const auto &[name, field] : designFields) {
        if ((state.*field).value() != sentinel)
            names << name;
    }
    return names;
}

const QString asymmetricalTitle
    = "Capacitive transformer multiple resonance network (asymmetrical design)";
const QString symmetricalTitle
    = "Capacitive transformer multiple resonance network (symmetrical design)";
const QString waveformHeading = "Normalized waveforms, starting from when v2=1:";
const QString waveformFormula
    = "vi = Ai1 cos(w1t) + Ai2 cos(w2t); ii = Bi1 sin(w1t) + Bi2 sin(w2t)";

} // namespace

// QFETCH and addColumn need these types registered, and the macro has to stand outside the unnamed
// namespace that holds the enums.
Q_DECLARE_METATYPE(Design)
Q_DECLARE_METATYPE(Mode)

// The normalized network resonates at k and l with an output capacitance of 1, the
// coefficients start from v2 = 1 and reach the initial energy after the transfer time, and
// k and l may be given in either order.
static void verifyNetwork(Design design, Mode mode, int k, int l, long double a)
{
    // A failed check returns from this helper only, not from the test that called it, so a caller
    // that loops has to ask QTest::currentTestFailed() after each call.
    const Run r = run(design, mode, k, l, a);
    QVERIFY(r.completed);
    const DesignState &s = r.state;
    const long double C3n = s.C3n.value(), C2n = s.C2n.value(), L2n = s.L2n.value(),
                      C1n = s.C1n.value(), L1n = s.L1n.value();
    // Starting with 1.0L makes the whole product long double. As int, 46341 * 46341 = 2147488281
    // would already pass the limit of 2147483647.
    const long double kk = 1.0L * k * k, ll = 1.0L * l * l;

    // The inverse squares of the two resonances are the roots of one quadratic, whose last
    // coefficient is their product. For 1 and 2 it must be 1/4: with the asymmetrical defaults
    // 0.194699838 * 0.625 * 2.054444 = 0.25.
    const long double product = L1n * L2n * (C1n * C2n + C1n * C3n + C2n * C3n);
    QVERIFY2(near(product, 1 / (kk * ll)),
             qPrintable(describe("frequency product", k, l, product, 1 / (kk * ll))));
    // The other coefficient is the sum of the inverse squares, 1/k² + 1/l². For 1 and 2 that is
    // 1.25, made up of 0.40 from the L1n term and 0.85 from the L2n term. Product and sum together
    // fix both frequencies.
    const long double sum = L1n * (C1n + C2n) + L2n * (C2n + C3n);
    QVERIFY2(near(sum, (kk + ll) / (kk * ll)),
             qPrintable(describe("frequency sum", k, l, sum, (kk + ll) / (kk * ll))));
    // C2n in series with C1n, and C3n beside them. In the asymmetrical default design 0.86 and
    // 1.194444 in series give 0.5, and C3n adds the other 0.5.
    const long double output = C3n + C2n * C1n / (C2n + C1n);
    QVERIFY2(near(output, 1), qPrintable(describe("output", k, l, output, 1)));

    QVERIFY2(near(s.A21.value() + s.A22.value(), 1),
             qPrintable(describe("A21 + A22", k, l, s.A21.value() + s.A22.value(), 1)));
    // v1 when v2 = 1: C2/(C1 + C2) of the asymmetrical network, 0 of the symmetrical one, to
    // the rounding of the two terms.
    const long double v1Start = s.A11.value() + s.A12.value();
    // In the asymmetrical example -0.1395348837 + 0.5581395349 = 0.4186046512, which is 720 /
    // (1000 + 720). The symmetrical terms are equal and opposite.
    const long double v1Expected
        = design == Asymmetrical ? s.C2.value() / (s.C1.value() + s.C2.value()) : 0;
    // near() would demand an exact 0 for the symmetrical design. The tolerance is therefore taken
    // from the size of the two terms, whose rounding is what remains after they cancel.
    QVERIFY2(std::fabs(v1Start - v1Expected)
                 <= 1e-12L * (std::fabs(s.A11.value()) + std::fabs(s.A12.value())),
             qPrintable(describe("A11 + A12", k, l, v1Start, v1Expected)));
    // The transfer lasts half a period of the base frequency, so each cosine ends at +1 or -1,
    // with opposite signs because k and l differ by an odd number. That leaves |A11 - A12|; by
    // default 1.4333 * 0.69767 = 1.
    if (mode == FromC1) {
        const long double start = s.voltageGain.value() * std::fabs(s.A11.value() - s.A12.value());
        QVERIFY2(near(start, 1), qPrintable(describe("gain * |A11 - A12|", k, l, start, 1)));
    } else {
        // With the energy in L1 the transfer lasts a quarter period. For 1 and 3 the sines end at
        // +1 and -1, which leaves |B11 - B12|: 2773.2488 * 0.0003605879 = 1.
        const long double start
            = s.transresistanceGain.value() * std::fabs(s.B11.value() - s.B12.value());
        QVERIFY2(near(start, 1), qPrintable(describe("gain * |B11 - B12|", k, l, start, 1)));
        // At that instant i2 is the difference of its two coefficients. They have to be equal, so
        // that L2 carries no current while L1 holds the energy.
        QVERIFY2(near(s.B21.value(), s.B22.value()),
                 qPrintable(describe("B21", k, l, s.B21.value(), s.B22.value())));
    }

    const Run swapped = run(design, mode, l, k, a);
    QVERIFY(swapped.completed);
    const DesignState &t = swapped.state;
    // Index 1 belongs to the first multiplier and index 2 to the second. Swapping k and l
    // therefore leaves the elements and gains alone but exchanges the two coefficients of each
    // waveform.
    const std::pair<Field, Field> same[] = {
        { &DesignState::C3n, &DesignState::C3n },
        { &DesignState::C2n, &DesignState::C2n },
        { &DesignState::L2n, &DesignState::L2n },
        { &DesignState::C1n, &DesignState::C1n },
        { &DesignState::L1n, &DesignState::L1n },
        { &DesignState::C2, &DesignState::C2 },
        { &DesignState::C3, &DesignState::C3 },
        { &DesignState::L1, &DesignState::L1 },
        { &DesignState::w0, &DesignState::w0 },
        { &DesignState::voltageGain, &DesignState::voltageGain },
        { &DesignState::transresistanceGain, &DesignState::transresistanceGain },
        { &DesignState::A21, &DesignState::A22 },
        { &DesignState::A22, &DesignState::A21 },
        { &DesignState::B21, &DesignState::B22 },
        { &DesignState::B22, &DesignState::B21 },
        { &DesignState::A11, &DesignState::A12 },
        { &DesignState::A12, &DesignState::A11 },
        { &DesignState::B11, &DesignState::B12 },
        { &DesignState::B12, &DesignState::B11 },
    };
    for (const auto &[mine, theirs] : same) {
        const long double x = (s.*mine).value(), y = (t.*theirs).value();
        // A field that is zero in the first run, such as C3 with a = 0, has no scale for a
        // relative tolerance, so a remainder below 1e-30 is accepted there.
        QVERIFY2(near(y, x) || (x == 0 && std::fabs(y) < 1e-30L),
                 qPrintable(describe("swapped field", k, l, y, x)));
    }
}

class TestCapacitive : public QObject
{
    Q_OBJECT

private slots:
    // Qt calls this before each data row. The designs write their value files into the current
    // directory, so each row gets an empty folder, and a file left by an earlier row cannot
    // satisfy or spoil a check.
    void init();
    void cleanup();
    void examples_data();
    void examples();
    void networkRelations_data();
    void networkRelations();
    void typedMultipliers_data();
    void typedMultipliers();
    void outputShare_data();
    void outputShare();
    void faults_data();
    void faults();

private:
    // Held by pointer so that init() can create a new folder for each row and cleanup() can remove
    // it.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_previousFolder;
};

void TestCapacitive::init()
{
    m_previousFolder = QDir::currentPath();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(QDir::setCurrent(m_folder->path()));
}

// Leaves the folder before deleting it, so the process does not stay in a directory that no longer
// exists.
void TestCapacitive::cleanup()
{
    QDir::setCurrent(m_previousFolder);
    m_folder.reset();
}

// Complete reports and value files, compared to the last character. The real values follow from
// the normalized ones: in the first row 1000 pF / 1.194444 = 837.209 pF is the unit of
// capacitance, so C3 = 0.5 * 837.209 = 418.6047 pF. The unit of inductance is 28200 µH / 0.625 =
// 45120 µH, which gives L1 = 8784.86 µH.
void TestCapacitive::examples_data()
{
    QTest::addColumn<Design>("design");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("l");
    QTest::addColumn<QStringList>("report");
    QTest::addColumn<QString>("fileName");
    // The exact bytes of the value file: 15 significant digits, a sign and four digits in the
    // exponent, CRLF line ends, and L1 ahead of C1, unlike in the report.
    QTest::addColumn<QByteArray>("file");

    // clang-format off
    QTest::newRow("asymmetrical, defaults") << Asymmetrical << FromC1 << "1" << "2" << QStringList {
        "Initial energy in C1 and C2",
        "",
        asymmetricalTitle,
        "Mode: 1,2",
        "C3 normalized =     0.500000000",
        "C2 normalized =     0.860000000",
        "L2 normalized =     0.625000000",
        "C1 normalized =     1.194444444",
        "L1 normalized =     0.194699838",
        "Base frequency =         25.8952 kHz",
        "First frequency =         25.8952 kHz",
        "Second frequency =         51.7903 kHz",
        "Resonance L1-C1 =  53.6973 kHz",
        waveformHeading,
        waveformFormula,
        "v2: A21=   0.5000000000; A22=   0.5000000000",
        "i2: B21=   0.0001089739; B22=   0.0000544869",
        "v1: A11=  -0.1395348837; A12=   0.5581395349",
        "i1: B11=  -0.0000976224; B12=   0.0001952449",
        "C3 =        418.6047 pF",
        "C2 =        720.0000 pF",
        "L2 =      28200.0000 µH",
        "C1 =       1000.0000 pF",
        "L1 =       8784.8567 µH",
        "Voltage gain =          1.4333",
        "Energy transfer time:    19.3086 µs",
        "Values saved as vond4ct1.val",
    } << "vond4ct1.val" << QByteArray(
        "C3  4.18604651162791E-0010\r\n"
        "C2  7.20000000000000E-0010\r\n"
        "L2  2.82000000000000E-0002\r\n"
        "L1  8.78485667928610E-0003\r\n"
        "C1  1.00000000000000E-0009\r\n");

    // The gain is now a voltage for each ampere in L1. The transfer takes a quarter of the base
    // period, 1 / (4 * 14.3473 kHz) = 17.42 µs, where the row above takes half, 1 / (2 * 25.8952
    // kHz) = 19.31 µs.
    QTest::newRow("asymmetrical, L1 to C2, 1 3") << Asymmetrical << FromL1 << "1" << "3" << QStringList {
        "Initial energy in L1",
        "",
        asymmetricalTitle,
        "Mode: 1,3",
        "C3 normalized =     0.500000000",
        "C2 normalized =     1.833333333",
        "L2 normalized =     0.333333333",
        "C1 normalized =     0.687500000",
        "L1 normalized =     0.132231405",
        "Base frequency =         14.3473 kHz",
        "First frequency =         14.3473 kHz",
        "Second frequency =         43.0420 kHz",
        "Resonance L1-C1 =  47.5847 kHz",
        waveformHeading,
        waveformFormula,
        "v2: A21=   0.2500000000; A22=   0.7500000000",
        "i2: B21=   0.0000983422; B22=   0.0000983422",
        "v1: A11=  -0.0909090909; A12=   0.8181818182",
        "i1: B11=  -0.0000901470; B12=   0.0002704409",
        "C3 =        727.2727 pF",
        "C2 =       2666.6667 pF",
        "L2 =      28200.0000 µH",
        "C1 =       1000.0000 pF",
        "L1 =      11186.7769 µH",
        "Transresistance gain =       2773.2488 V/A",
        "Energy transfer time:    17.4248 µs",
        "Values saved as vond4ct1.val",
    } << "vond4ct1.val" << QByteArray(
        "C3  7.27272727272727E-0010\r\n"
        "C2  2.66666666666667E-0009\r\n"
        "L2  2.82000000000000E-0002\r\n"
        "L1  1.11867768595041E-0002\r\n"
        "C1  1.00000000000000E-0009\r\n");

    // A11 and A12 differ only in sign, so v1 starts at zero and the gain is 1 / (2 * 0.4411764706)
    // = 1.1333.
    QTest::newRow("symmetrical, defaults") << Symmetrical << FromC1 << "1" << "2" << QStringList {
        "Initial energy in C1 and C2",
        "",
        symmetricalTitle,
        "Mode: 1,2",
        "C3 normalized =     0.500000000",
        "C2 normalized =     1.062500000",
        "L2 normalized =     0.400000000",
        "C1 normalized =     0.944444444",
        "L1 normalized =     0.311418685",
        "Base frequency =         18.4210 kHz",
        "First frequency =         18.4210 kHz",
        "Second frequency =         36.8420 kHz",
        "Resonance L1-C1 =  33.9667 kHz",
        waveformHeading,
        waveformFormula,
        "v2: A21=   0.5000000000; A22=   0.5000000000",
        "i2: B21=   0.0001531889; B22=   0.0000765944",
        "v1: A11=  -0.4411764706; A12=   0.4411764706",
        "i1: B11=  -0.0001736141; B12=   0.0000868070",
        "C3 =        529.4118 pF",
        "C2 =       1125.0000 pF",
        "L2 =      28200.0000 µH",
        "C1 =       1000.0000 pF",
        "L1 =      21955.0173 µH",
        "Voltage gain =          1.1333",
        "Energy transfer time:    27.1429 µs",
        "Values saved as vond4ct2.val",
    } << "vond4ct2.val" << QByteArray(
        "C3  5.29411764705882E-0010\r\n"
        "C2  1.12500000000000E-0009\r\n"
        "L2  2.82000000000000E-0002\r\n"
        "L1  2.19550173010381E-0002\r\n"
        "C1  1.00000000000000E-0009\r\n");

    // The normalized capacitances equal those of the asymmetrical 1, 3 row. Only the normalized
    // inductances differ, so C2 and C3 come out the same while L1 and the frequencies change.
    QTest::newRow("symmetrical, L1 to C2, 1 3") << Symmetrical << FromL1 << "1" << "3" << QStringList {
        "Initial energy in L1",
        "",
        symmetricalTitle,
        "Mode: 1,3",
        "C3 normalized =     0.500000000",
        "C2 normalized =     1.833333333",
        "L2 normalized =     0.142857143",
        "C1 normalized =     0.687500000",
        "L1 normalized =     0.308539945",
        "Base frequency =          9.3925 kHz",
        "First frequency =          9.3925 kHz",
        "Second frequency =         28.1776 kHz",
        "Resonance L1-C1 =  20.3935 kHz",
        waveformHeading,
        waveformFormula,
        "v2: A21=   0.2500000000; A22=   0.7500000000",
        "i2: B21=   0.0001502201; B22=   0.0001502201",
        "v1: A11=  -0.6363636364; A12=   0.6363636364",
        "i1: B11=  -0.0001770451; B12=   0.0000590150",
        "C3 =        727.2727 pF",
        "C2 =       2666.6667 pF",
        "L2 =      28200.0000 µH",
        "C1 =       1000.0000 pF",
        "L1 =      60905.7851 µH",
        "Transresistance gain =       4236.2076 V/A",
        "Energy transfer time:    26.6169 µs",
        "Values saved as vond4ct2.val",
    } << "vond4ct2.val" << QByteArray(
        "C3  7.27272727272727E-0010\r\n"
        "C2  2.66666666666667E-0009\r\n"
        "L2  2.82000000000000E-0002\r\n"
        "L1  6.09057851239669E-0002\r\n"
        "C1  1.00000000000000E-0009\r\n");
    // clang-format on
}

void TestCapacitive::examples()
{
    QFETCH(Design, design);
    QFETCH(Mode, mode);
    QFETCH(QString, k);
    QFETCH(QString, l);
    QFETCH(QStringList, report);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, file);

    DesignState state;
    // The marker goes into each listed field first; otherwise a gain the run leaves alone could
    // not be told from one it wrote.
    fillSentinels(state);
    QStringList log;
    QVERIFY(runDesign(design, state, inputs(mode, k, l, "0.5"), log));
    QCOMPARE(log, report);
    // The name is relative, so it is looked up in the temporary folder that init() made current.
    QCOMPARE(fileBytes(fileName), file);

    // Only the gain of the mode is written; k12 is cleared for the value file.
    const Extended &otherGain = mode == FromL1 ? state.voltageGain : state.transresistanceGain;
    // Still the marker, which shows that the run did not touch the gain of the other mode.
    QCOMPARE(otherGain.value(), sentinel);
    QCOMPARE(state.k12.value(), 0.0L);
}

void TestCapacitive::networkRelations_data()
{
    QTest::addColumn<Design>("design");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<long double>("a");

    const std::pair<const char *, Design> designs[]
        = { { "asymmetrical", Asymmetrical }, { "symmetrical", Symmetrical } };
    const std::pair<const char *, Mode> modes[]
        = { { "C1 to C2", FromC1 }, { "L1 to C2", FromL1 } };
    for (const auto &[designName, design] : designs) {
        for (const auto &[modeName, mode] : modes) {
            // `a` is the part of the unit output capacitance that goes to C3, so the values run
            // from no C3 at all to nearly all of it. At 1 nothing is left for C1 and C2, which is
            // a case for faults_data().
            for (const long double a : { 0.0L, 0.25L, 0.5L, 0.9L }) {
                QTest::addRow("%s, %s, a=%g", designName, modeName, static_cast<double>(a))
                    << design << mode << a;
            }
        }
    }
}

// Every listed multiplier pair that the mode accepts.
void TestCapacitive::networkRelations()
{
    QFETCH(Design, design);
    QFETCH(Mode, mode);
    QFETCH(long double, a);

    int pairs = 0;
    for (const auto &[k, l] : listedPairs(transferMode(mode))) {
        ++pairs;
        verifyNetwork(design, mode, k, l, a);
        // Stops at the first pair that fails, so that one broken relation does not fill the output
        // with messages for the remaining pairs.
        if (QTest::currentTestFailed())
            return;
    }
    // The count guards the loop itself: with an empty or shortened list it would check little or
    // nothing and still pass.
    QCOMPARE(pairs, mode == FromL1 ? 50 : 200);
}

// 300^4 = 8.1e9 lies beyond 32 bits while 300² = 90000 does not. 46341 is the smallest integer
// whose square, 2147488281, exceeds a signed 32-bit integer. The partners keep the pairs valid: an
// odd difference from C1 and a difference of 2 from L1.
void TestCapacitive::typedMultipliers_data()
{
    QTest::addColumn<Design>("design");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");

    // clang-format off
    QTest::newRow("asymmetrical, k^4 beyond 32 bits")  << Asymmetrical << FromC1 << 300   << 301;
    QTest::newRow("symmetrical, k^4 beyond 32 bits")   << Symmetrical  << FromC1 << 300   << 301;
    QTest::newRow("asymmetrical, k^2 beyond 32 bits")  << Asymmetrical << FromC1 << 46341 << 46344;
    QTest::newRow("symmetrical, k^2 beyond 32 bits")   << Symmetrical  << FromC1 << 46341 << 46344;
    // With the energy in L1 the plain product k * l is put to the test: 46341 * 46343 =
    // 2147580963, also just beyond the signed limit.
    QTest::newRow("asymmetrical L1, k*l beyond 32 bits") << Asymmetrical << FromL1 << 46341 << 46343;
    QTest::newRow("symmetrical L1, k*l beyond 32 bits")  << Symmetrical  << FromL1 << 46341 << 46343;
    // clang-format on
}

// Typed multipliers whose integer terms leave 32 bits still give a network that resonates
// at k and l: the terms are formed exactly.
void TestCapacitive::typedMultipliers()
{
    QFETCH(Design, design);
    QFETCH(Mode, mode);
    QFETCH(int, k);
    QFETCH(int, l);
    verifyNetwork(design, mode, k, l, 0.5L);
}

void TestCapacitive::outputShare_data()
{
    QTest::addColumn<Design>("design");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("C3Line");
    QTest::addColumn<QByteArray>("fileStart");

    // clang-format off
    QTest::newRow("asymmetrical, a=0")      << Asymmetrical << FromC1 << "0"     << "vond4ct1.val" << "C3 =          0.0000 pF" << QByteArray("C2 ");
    QTest::newRow("symmetrical L1, a=0")    << Symmetrical  << FromL1 << "0"     << "vond4ct2.val" << "C3 =          0.0000 pF" << QByteArray("C2 ");
    // A negative share is carried through unchanged: the unit of capacitance is 1000 / 2.421875 =
    // 412.903 pF, and -0.25 of it is -103.2258 pF.
    QTest::newRow("asymmetrical L1, a<0")   << Asymmetrical << FromL1 << "-0.25" << "vond4ct1.val" << "C3 =       -103.2258 pF" << QByteArray("C3 -");
    QTest::newRow("symmetrical, a<0")       << Symmetrical  << FromC1 << "-0.25" << "vond4ct2.val" << "C3 =        -62.0690 pF" << QByteArray("C3 -");
    // clang-format on
}

// a = 0 puts nothing in C3, which the value file leaves out; a negative a is designed as is.
void TestCapacitive::outputShare()
{
    QFETCH(Design, design);
    QFETCH(Mode, mode);
    QFETCH(QString, a);
    QFETCH(QString, fileName);
    QFETCH(QString, C3Line);
    QFETCH(QByteArray, fileStart);

    DesignState state;
    QStringList log;
    QVERIFY(runDesign(design, state, inputs(mode, "1", mode == FromL1 ? "3" : "2", a), log));
    // The report prints the C3 line in each of these rows, even as 0.0000 pF; only the value file
    // leaves a zero out.
    QVERIFY(log.contains(C3Line));
    const QByteArray file = fileBytes(fileName);
    QVERIFY(file.startsWith(fileStart));
    // One line for each element: five with C3, four without. The expected start of the file tells
    // which case applies.
    QCOMPARE(file.count("\r\n"), fileStart == "C2 " ? 4 : 5);
}

// Each row names the operation that fails, the report lines written before it and the fields
// stored before it. Together these fix the order in which the two designs compute and report.
void TestCapacitive::faults_data()
{
    QTest::addColumn<Design>("design");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("l");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("L2");
    QTest::addColumn<QStringList>("logged");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("stored");

    const QString byZero = "Floating point division by zero.";
    const QString invalid = "Invalid floating point operation.";
    // The fields present once the normalized network is complete. `scaled` adds C2 and C3, the
    // real values stored before w0 is computed.
    const QStringList normalized { "C3n", "C2n", "L2n", "C1n", "L1n", "A21", "A22" };
    const QStringList scaled = normalized + QStringList { "C2", "C3" };
    // Builds the report down to the last normalized value, with the numbers right-aligned in 15
    // characters. These five lines appear only after A21 and A22 are stored, so rows that fail
    // earlier expect just the energy line.
    auto header = [](const QString &energy, const QString &title, const QString &mode,
                     const QStringList &values) {
        const char *labels[] = { "C3", "C2", "L2", "C1", "L1" };
        QStringList lines { energy, "", title, mode };
        for (int i = 0; i < 5; ++i)
            lines << QString("%1 normalized = %2").arg(labels[i]).arg(values[i], 15);
        return lines;
    };
    const QString fromC1 = "Initial energy in C1 and C2";
    const QString fromL1 = "Initial energy in L1";

    // clang-format off
    QTest::newRow("asymmetrical, a=1: C2 divides by a negative zero")
        << Asymmetrical << FromC1 << "1" << "2" << "1" << "28.2e-3"
        << header(fromC1, asymmetricalTitle, "Mode: 1,2", { "1.000000000", "0.360000000", "0.625000000", "-0.000000000", "1.111111111" })
        << byZero << normalized;
    // a = 1 leaves no capacitance for C1 and C2 in series, so C1n is 0. The unit of capacitance,
    // C1 / C1n, then cannot be formed, and the run ends before C2 is stored.
    QTest::newRow("asymmetrical L1, a=1: C2 divides by zero")
        << Asymmetrical << FromL1 << "1" << "3" << "1" << "28.2e-3"
        << header(fromL1, asymmetricalTitle, "Mode: 1,3", { "1.000000000", "1.333333333", "0.333333333", "0.000000000", "0.250000000" })
        << byZero << normalized;
    QTest::newRow("symmetrical, a=1: C2 divides by zero")
        << Symmetrical << FromC1 << "1" << "2" << "1" << "28.2e-3"
        << header(fromC1, symmetricalTitle, "Mode: 1,2", { "1.000000000", "0.562500000", "0.400000000", "0.000000000", "1.111111111" })
        << byZero << normalized;
    QTest::newRow("symmetrical L1, a=1: C2 divides by zero")
        << Symmetrical << FromL1 << "1" << "3" << "1" << "28.2e-3"
        << header(fromL1, symmetricalTitle, "Mode: 1,3", { "1.000000000", "1.333333333", "0.142857143", "0.000000000", "0.583333333" })
        << byZero << normalized;
    // With a = 1.25 the series branch must supply -0.25, which gives C1n = -0.25 * 0.11 / 0.36 =
    // -0.0764. C2 and C3 can still be scaled with it, but w0 then needs the root of a negative
    // number.
    QTest::newRow("asymmetrical, a above 1: w0 of a negative C1n")
        << Asymmetrical << FromC1 << "1" << "2" << "1.25" << "28.2e-3"
        << header(fromC1, asymmetricalTitle, "Mode: 1,2", { "1.250000000", "0.110000000", "0.625000000", "-0.076388889", "11.900826446" })
        << invalid << scaled;
    QTest::newRow("symmetrical L1, a above 1: w0 of a negative C1n")
        << Symmetrical << FromL1 << "1" << "3" << "1.25" << "28.2e-3"
        << header(fromL1, symmetricalTitle, "Mode: 1,3", { "1.250000000", "1.083333333", "0.142857143", "-0.203125000", "0.883629191" })
        << invalid << scaled;
    // L2 = 0 leaves the normalized values as in the default design, since they do not depend on
    // it; it matters first in w0.
    QTest::newRow("asymmetrical, L2=0: w0 divides by zero")
        << Asymmetrical << FromC1 << "1" << "2" << "0.5" << "0"
        << header(fromC1, asymmetricalTitle, "Mode: 1,2", { "0.500000000", "0.860000000", "0.625000000", "1.194444444", "0.194699838" })
        << byZero << scaled;
    QTest::newRow("asymmetrical, k=0: at L2n")
        << Asymmetrical << FromC1 << "0" << "1" << "0.5" << "28.2e-3"
        << QStringList { fromC1 } << byZero << QStringList { "C3n" };
    // The two designs take their steps in a different order: this one has stored L2n when C2n
    // fails, the asymmetrical one fails at L2n with only C3n stored.
    QTest::newRow("symmetrical, k=0: at C2n")
        << Symmetrical << FromC1 << "0" << "1" << "0.5" << "28.2e-3"
        << QStringList { fromC1 } << byZero << QStringList { "C3n", "L2n" };
    // All five normalized elements exist by now, yet none of them is in the log, because the
    // report is written only after the coefficients.
    QTest::newRow("asymmetrical L1, k+l=0: at A21")
        << Asymmetrical << FromL1 << "1" << "-1" << "0.5" << "28.2e-3"
        << QStringList { fromL1 } << byZero << QStringList { "C3n", "C2n", "L2n", "C1n", "L1n" };
    QTest::newRow("symmetrical L1, k+l=0: at A21")
        << Symmetrical << FromL1 << "1" << "-1" << "0.5" << "28.2e-3"
        << QStringList { fromL1 } << byZero << QStringList { "C3n", "C2n", "L2n", "C1n", "L1n" };
    // u = 0 makes L1n divide by zero; only the symmetrical design has yet to store C1n.
    QTest::newRow("asymmetrical L1, u=0: at L1n, after C1n")
        << Asymmetrical << FromL1 << "1" << "-1" << "-3" << "28.2e-3"
        << QStringList { fromL1 } << byZero << QStringList { "C3n", "C2n", "L2n", "C1n" };
    QTest::newRow("symmetrical L1, u=0: at L1n, before C1n")
        << Symmetrical << FromL1 << "1" << "-1" << "-3" << "28.2e-3"
        << QStringList { fromL1 } << byZero << QStringList { "C3n", "C2n", "L2n" };
    // clang-format on
}

// A fault ends the run at the faulting operation: the lines and fields before it stay, the
// value file is not written.
void TestCapacitive::faults()
{
    QFETCH(Design, design);
    QFETCH(Mode, mode);
    QFETCH(QString, k);
    QFETCH(QString, l);
    QFETCH(QString, a);
    QFETCH(QString, L2);
    QFETCH(QStringList, logged);
    QFETCH(QString, box);
    QFETCH(QStringList, stored);

    InputTexts texts = inputs(mode, k, l, a);
    texts.L2 = L2.toStdString();
    texts.C2 = "12345"; // the sentinel, so that only a computed C2 counts as stored
    DesignState state;
    fillSentinels(state);
    const Run run = runOn(design, state, texts);
    QVERIFY2(!run.completed, "the design ran to its end");
    QVERIFY(run.floatingPointFault);
    QCOMPARE(run.fault, box);
    // Compared in full, so a line printed after the fault is caught as well as one missing before
    // it.
    QCOMPARE(run.log, logged);
    QCOMPARE(storedFields(state), stored);
    // Both names are checked for each design, so a file written under the wrong name would be
    // noticed too.
    QVERIFY(!QFile::exists("vond4ct1.val"));
    QVERIFY(!QFile::exists("vond4ct2.val"));
}

QTEST_GUILESS_MAIN(TestCapacitive)
#include "tst_capacitive.moc"
