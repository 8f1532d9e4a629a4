// SPDX-License-Identifier: GPL-3.0-or-later
// Fault detection of the checked extended type and exact multiplier terms.
#include "exactint.h"
#include "extended.h"

#include <QTest>

#include <functional>

// Tests the extended type at the edges of its range: which operations raise a FloatFault and with
// what message, which results are rounded quietly, and how conversion to integers treats ties. It
// then checks that ExactInt carries products far beyond 64 bits and rounds only once, when ext()
// converts the result. The fault rows store their operations as callables, which is why
// std::function is registered as a metatype.
Q_DECLARE_METATYPE(std::function<Extended()>)

class TestExtended : public QObject
{
    Q_OBJECT

private slots:
    void faults_data();
    void faults();
    void notFaults();
    void rounding_data();
    void rounding();
    void exactTerms();
    void exactRounding();
};

void TestExtended::faults_data()
{
    // Storing a callable delays the operation until faults() runs it inside its try block;
    // evaluated here, it would throw while the rows are being built.
    QTest::addColumn<std::function<Extended()>>("operation");
    QTest::addColumn<QString>("message");

    const QString invalid = "Invalid floating point operation";
    const QString byZero = "Floating point division by zero";
    const QString overflow = "Floating point overflow";
    // clang-format off
    QTest::newRow("0/0")            << std::function([] { return Extended(0) / Extended(0); }) << invalid;
    QTest::newRow("1/0")            << std::function([] { return Extended(1) / Extended(0); }) << byZero;
    QTest::newRow("-1/-0")          << std::function([] { return Extended(-1) / Extended(-0.0L); }) << byZero;
    QTest::newRow("sqrt(-1)")       << std::function([] { return sqrt(Extended(-1)); }) << invalid;
    QTest::newRow("ln(-1)")         << std::function([] { return ln(Extended(-1)); }) << invalid;
    QTest::newRow("ln(0)")          << std::function([] { return ln(Extended(0)); }) << byZero;
    // 2^16383 is the largest power of two the 80-bit format holds, so doubling it leaves the
    // range.
    QTest::newRow("max*2")          << std::function([] { return Extended(0x1p16383L) * Extended(2); }) << overflow;
    QTest::newRow("max+max")        << std::function([] { return Extended(0x1p16383L) + Extended(0x1p16383L); }) << overflow;
    // The divisor is a denormal number and not zero, so the fault is an overflow: the quotient
    // would be 2^16400.
    QTest::newRow("1/tiny")         << std::function([] { return Extended(1) / Extended(0x1p-16400L); }) << overflow;
    QTest::newRow("exp(20000)")     << std::function([] { return exp(Extended(20000)); }) << overflow;
    // 2^63 is one more than the largest 64-bit integer. The result is wrapped in Extended again
    // only to fit the column's type.
    QTest::newRow("round 2^63")     << std::function([] { return Extended(static_cast<long double>(roundToInt64(Extended(0x1p63L)))); }) << invalid;
    QTest::newRow("round32 2^31")   << std::function([] { return Extended(roundToInt32(Extended(0x1p31L))); }) << invalid;
    // clang-format on
}

void TestExtended::faults()
{
    QFETCH(std::function<Extended()>, operation);
    QFETCH(QString, message);
    try {
        operation();
        QFAIL("no fault raised");
    } catch (const FloatFault &fault) {
        QCOMPARE(QString::fromStdString(fault.message()), message);
    }
}

void TestExtended::notFaults()
{
    // Underflow and denormal results are rounded, not reported.
    const Extended tiny = Extended(0x1p-16000L) * Extended(0x1p-445L);
    QVERIFY(tiny.value() > 0 && tiny.value() < 0x1p-16382L);
    // The exact quotient 2^-16447 is less than half the smallest denormal and rounds to zero.
    QCOMPARE((Extended(0x1p-16445L) / Extended(4)).value(), 0.0L);
    QCOMPARE(sqrt(Extended(-0.0L)).value(), 0.0L);
    // The lower limit itself fits in 32 bits, although 2^31 is refused among the faults.
    QCOMPARE(roundToInt32(Extended(-0x1p31L)), INT32_MIN);
}

void TestExtended::rounding_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<qint64>("rounded");
    // clang-format off
    QTest::newRow("0.5")   << 0.5L  << qint64(0);
    QTest::newRow("1.5")   << 1.5L  << qint64(2);
    QTest::newRow("2.5")   << 2.5L  << qint64(2);
    QTest::newRow("-0.5")  << -0.5L << qint64(0);
    QTest::newRow("-1.5")  << -1.5L << qint64(-2);
    QTest::newRow("2.51")  << 2.51L << qint64(3);
    // clang-format on
}

void TestExtended::rounding()
{
    QFETCH(long double, value);
    QFETCH(qint64, rounded);
    QCOMPARE(roundToInt64(Extended(value)), rounded);
}

void TestExtended::exactTerms()
{
    // The listed multipliers give the 32-bit values; larger ones do not wrap.
    const ExactInt k(20), l(21);
    // 400 + 441 = 841, and the whole product is 296704800, which still fits in 32 bits.
    QCOMPARE(ext((((((k * k + l * l) * 2) * k) * k) * l) * l).value(), 2.0L * 841 * 400 * 441);
    const ExactInt big(30), bigger(31);
    const ExactInt denominator
        = (((((big * big + bigger * bigger) * 2) * big) * big) * bigger) * bigger;
    // This product is 3219157800, above the signed 32-bit limit of 2147483647, so 32-bit
    // arithmetic would wrap.
    QCOMPARE(ext(denominator).value(), 2.0L * (900 + 961) * 900 * 961);
    // The most negative factor gives the largest magnitudes: its fourth power is 2^124, and its
    // cube is -2^93 before the negation.
    const ExactInt most(INT32_MIN);
    QCOMPARE(ext(most * most * most * most).value(), 0x1p124L);
    QCOMPARE(ext(-(most * most * most)).value(), 0x1p93L);
    QCOMPARE(ext(ExactInt(-7) - ExactInt(5)).value(), -12.0L);
}

void TestExtended::exactRounding()
{
    // From 2^64 the 80-bit values are 2 apart, from 2^65 4 apart.
    const ExactInt two64 = ExactInt(int64_t(1) << 32) * ExactInt(int64_t(1) << 32);
    const ExactInt two65 = two64 * ExactInt(2);
    QCOMPARE(ext(two64 + ExactInt(2)).value(), 0x1p64L + 2); // exact
    QCOMPARE(ext(two64 + ExactInt(1)).value(), 0x1p64L); // tie, to even
    // 2^64 + 3 lies midway between 2^64 + 2 and 2^64 + 4; the latter has the even significand. For
    // 2^64 + 1 the even neighbour is 2^64 itself.
    QCOMPARE(ext(two64 + ExactInt(3)).value(), 0x1p64L + 4); // tie, to even
    QCOMPARE(ext(two65 + ExactInt(1)).value(), 0x1p65L); // below half
    QCOMPARE(ext(two65 + ExactInt(3)).value(), 0x1p65L + 4); // above half
    QCOMPARE(ext(-(two65 + ExactInt(3))).value(), -(0x1p65L + 4));
    // The value has 128 one bits and the significand keeps 64, so rounding up carries through all
    // of them and raises the exponent by one.
    const ExactInt allOnes = two64 * two64 - ExactInt(1); // 2^128 - 1 carries into 2^128
    QCOMPARE(ext(allOnes).value(), 0x1p128L);
}

QTEST_GUILESS_MAIN(TestExtended)
#include "tst_extended.moc"
