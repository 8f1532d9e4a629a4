// SPDX-License-Identifier: GPL-3.0-or-later
// Text to integer, text to extended, and ReadInputs with its multiplier check.
#include "readinputs.h"
#include "textconvert.h"

#include <QTest>

#include <clocale>

// Table rows supply raw bytes, a test converts them to std::string, and the result is either
// compared exactly or expected as an overflow fault. The conversion tests fix what malformed text
// yields, since such text gives a number and raises no error. The later tests call ReadInputs and
// inspect the DesignState it fills, so they cover which fields are stored before a refusal or a
// fault. Each test builds its own state; only the process locale is shared.
class TestTextConvert : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toExtended_data();
    void toExtended();
    void toInteger_data();
    void toInteger();
    void multiplierCheck_data();
    void multiplierCheck();
    void storesInputsInOrder();
    void overflowKeepsLaterFields();
};

// Qt Test calls this once before the first test, when the application object already exists. Under
// a German locale the C library expects "28,2" and stops at the point in "28.2", so a conversion
// built on locale-aware functions would fail most of the fractional rows below.
void TestTextConvert::initTestCase()
{
    // A comma locale must not change the separator.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
}

// Text that is a number from end to end is converted in full. Otherwise the expected values follow
// a fallback: the leading digits are read as a plain integer, a single point among them is
// skipped, and the sign and exponent are lost.
void TestTextConvert::toExtended_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<long double>("value");
    QTest::addColumn<bool>("overflows");
    // clang-format off
    QTest::newRow("28.2e-3")        << QByteArray("28.2e-3")  << 0.0282L   << false;
    QTest::newRow("1e-9")           << QByteArray("1e-9")     << 1e-9L     << false;
    QTest::newRow("leading blank")  << QByteArray(" 1e-9")    << 1e-9L     << false;
    QTest::newRow("1E3")            << QByteArray("1E3")      << 1000.0L   << false;
    QTest::newRow("2.5E+2")         << QByteArray("2.5E+2")   << 250.0L    << false;
    QTest::newRow("+7")             << QByteArray("+7")       << 7.0L      << false;
    QTest::newRow("5.")             << QByteArray("5.")       << 5.0L      << false;
    QTest::newRow(".5")             << QByteArray(".5")       << 0.5L      << false;
    QTest::newRow("-.5")            << QByteArray("-.5")      << -0.5L     << false;
    // An exponent without any digit before it gives zero, as do the empty text, a lone sign and a
    // lone point below. None of them raises a fault.
    QTest::newRow("e5")             << QByteArray("e5")       << 0.0L      << false;
    QTest::newRow("empty")          << QByteArray("")         << 0.0L      << false;
    QTest::newRow("sign only")      << QByteArray("-")        << 0.0L      << false;
    QTest::newRow("point only")     << QByteArray(".")        << 0.0L      << false;
    // One blank at the end is enough to trigger the fallback: reading stops at the "e", so the
    // result is 1 and not 1e-9. In the next row "0.5 " becomes the digits 05, which is 5.
    QTest::newRow("trailing blank") << QByteArray("1e-9 ")    << 1.0L      << false;
    QTest::newRow("0.5 blank")      << QByteArray("0.5 ")     << 5.0L      << false;
    QTest::newRow("comma")          << QByteArray("28,2e-3")  << 28.0L     << false;
    QTest::newRow("unit")           << QByteArray("5000 V")   << 5000.0L   << false;
    // The sign is dropped together with the point, so the result is positive 5.
    QTest::newRow("-0.5x")          << QByteArray("-0.5x")    << 5.0L      << false;
    // The first point is skipped and the second one ends the digits, which leaves 15.
    QTest::newRow("two points")     << QByteArray("1.5.3")    << 15.0L     << false;
    QTest::newRow("bare exponent")  << QByteArray("1e")       << 1.0L      << false;
    QTest::newRow("exponent sign")  << QByteArray("1e+")      << 1.0L      << false;
    QTest::newRow("second sign")    << QByteArray("+-1")      << 0.0L      << false;
    QTest::newRow("letters")        << QByteArray("abc")      << 0.0L      << false;
    QTest::newRow("Latin-1 micro")  << QByteArray("2\xb5")    << 2.0L      << false;
    // The compiler's own 0.1L is the reference, so the conversion must round to the same long
    // double. An error of one unit in the last place fails the row.
    QTest::newRow("0.1 exact")      << QByteArray("0.1")      << 0.1L      << false;
    QTest::newRow("many zeros")     << QByteArray("0.000000000000000000000000000001") << 1e-30L << false;
    // The hexadecimal literal is the largest finite value of an 80-bit long double, with all 64
    // significand bits set. The decimal text lies right at the limit and must round to it without
    // raising overflow.
    QTest::newRow("largest")        << QByteArray("1.18973149535723176502e4932") << 0x1.fffffffffffffffep16383L << false;
    // Too small a value becomes zero silently, unlike too large a value, which is a fault. The row
    // after it shows that a denormal result is kept and not flushed to zero.
    QTest::newRow("underflow")      << QByteArray("1e-5000")  << 0.0L      << false;
    QTest::newRow("denormal")       << QByteArray("1e-4940")  << 1e-4940L  << false;
    // A zero mantissa stays zero whatever the exponent, even one with more digits than a 64-bit
    // integer can hold. With a nonzero mantissa the same kind of exponent overflows, as two rows
    // further down.
    QTest::newRow("zero, huge exp") << QByteArray("0e99999999999999999999") << 0.0L << false;
    // In rows that overflow the value column is a filler, because the conversion throws before
    // anything is compared.
    QTest::newRow("1e5000")         << QByteArray("1e5000")   << 0.0L      << true;
    QTest::newRow("huge exponent")  << QByteArray("-1e99999999999999999999") << 0.0L << true;
    // The trailing letter forces the fallback, and 5000 nines exceed the long double range of
    // about 1.19e4932, so the fallback has to report overflow too.
    QTest::newRow("digits, letter") << QByteArray(5000, '9') + "x" << 0.0L << true;
    // clang-format on
}

void TestTextConvert::toExtended()
{
    QFETCH(QByteArray, text);
    QFETCH(long double, value);
    QFETCH(bool, overflows);
    try {
        const Extended result = textToExtended(text.toStdString());
        QVERIFY2(!overflows, "expected the overflow fault");
        QCOMPARE(result.value(), value);
        // Negative and positive zero compare equal, so the sign needs its own check. It makes "-"
        // yield plain zero and not negative zero.
        QCOMPARE(std::signbit(result.value()), std::signbit(value));
    } catch (const FloatFault &fault) {
        QVERIFY2(overflows, fault.what());
        QCOMPARE(fault.kind(), FloatFaultKind::Overflow);
    }
}

void TestTextConvert::toInteger_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("overflows");
    // clang-format off
    QTest::newRow("3")            << QByteArray("3")    << 3   << false;
    QTest::newRow(" 3")           << QByteArray(" 3")   << 3   << false;
    QTest::newRow("3 ")           << QByteArray("3 ")   << 3   << false;
    QTest::newRow("-3")           << QByteArray("-3")   << -3  << false;
    // As with the extended conversion, a trailing blank after a signed number costs the sign: "-3
    // " gives 3, while "3 " looks unharmed.
    QTest::newRow("-3 ")          << QByteArray("-3 ")  << 3   << false;
    QTest::newRow("+5")           << QByteArray("+5")   << 5   << false;
    QTest::newRow("3.0")          << QByteArray("3.0")  << 3   << false;
    QTest::newRow("1e1")          << QByteArray("1e1")  << 1   << false;
    // A dollar sign introduces hexadecimal digits, in either case. It must come first: "-$10"
    // below gives 0.
    QTest::newRow("$10")          << QByteArray("$10")  << 16  << false;
    QTest::newRow("$ff")          << QByteArray("$ff")  << 255 << false;
    QTest::newRow("x")            << QByteArray("x")    << 0   << false;
    QTest::newRow("empty")        << QByteArray("")     << 0   << false;
    QTest::newRow("sign only")    << QByteArray(" -")   << 0   << false;
    QTest::newRow("$ only")       << QByteArray("$")    << 0   << false;
    QTest::newRow("-$10")         << QByteArray("-$10") << 0   << false;
    QTest::newRow("$FFFFFFFF")    << QByteArray("$FFFFFFFF")  << -1 << false;
    // Hexadecimal keeps the low 32 bits and raises no overflow, so the leading 1 of nine digits
    // falls away. For the same reason $FFFFFFFF reads as -1. Decimal text beyond the range is a
    // fault instead.
    QTest::newRow("$ wraps")      << QByteArray("$123456789") << 0x23456789 << false;
    QTest::newRow("$80000000")    << QByteArray("$80000000")  << INT32_MIN << false;
    QTest::newRow("largest")      << QByteArray("2147483647")  << INT32_MAX << false;
    QTest::newRow("most negative") << QByteArray("-2147483648") << INT32_MIN << false;
    QTest::newRow("too large")    << QByteArray("2147483648")  << 0 << true;
    QTest::newRow("too negative") << QByteArray("-2147483649") << 0 << true;
    // The number alone would fit, but the blank drops the sign, and 2147483648 without it is one
    // above the largest int32_t.
    QTest::newRow("unsigned tail") << QByteArray("-2147483648 ") << 0 << true;
    QTest::newRow("many digits")  << QByteArray(100000, '7')   << 0 << true;
    // clang-format on
}

void TestTextConvert::toInteger()
{
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QFETCH(bool, overflows);
    try {
        const int32_t result = textToInteger(text.toStdString());
        QVERIFY2(!overflows, "expected the overflow fault");
        QCOMPARE(result, value);
    } catch (const FloatFault &fault) {
        QVERIFY2(overflows, fault.what());
        QCOMPARE(fault.kind(), FloatFaultKind::Overflow);
    }
}

// Mode 0 puts the initial energy in C1 and accepts pairs whose difference is odd. Mode 1 puts it
// in L1 and needs both multipliers odd and half their difference odd: 1,7 gives 3 and passes, 1,5
// gives 2 and is refused.
void TestTextConvert::multiplierCheck_data()
{
    QTest::addColumn<QByteArray>("k");
    QTest::addColumn<QByteArray>("l");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("refused");
    // clang-format off
    QTest::newRow("C1 1,2")    << QByteArray("1")  << QByteArray("2")  << 0 << false;
    QTest::newRow("C1 2,1")    << QByteArray("2")  << QByteArray("1")  << 0 << false;
    QTest::newRow("C1 2,5")    << QByteArray("2")  << QByteArray("5")  << 0 << false;
    QTest::newRow("C1 0,1")    << QByteArray("0")  << QByteArray("1")  << 0 << false;
    QTest::newRow("C1 -1,2")   << QByteArray("-1") << QByteArray("2")  << 0 << false;
    QTest::newRow("C1 1,3")    << QByteArray("1")  << QByteArray("3")  << 0 << true;
    QTest::newRow("C1 2,4")    << QByteArray("2")  << QByteArray("4")  << 0 << true;
    QTest::newRow("C1 3,3")    << QByteArray("3")  << QByteArray("3")  << 0 << true;
    // The difference 4294967295 does not fit 32 bits. Wrapped it is -1, which is still odd, so the
    // pair is accepted.
    QTest::newRow("C1 wraps")  << QByteArray("-2147483648") << QByteArray("2147483647") << 0 << false;
    QTest::newRow("L1 1,3")    << QByteArray("1")  << QByteArray("3")  << 1 << false;
    QTest::newRow("L1 3,1")    << QByteArray("3")  << QByteArray("1")  << 1 << false;
    QTest::newRow("L1 3,5")    << QByteArray("3")  << QByteArray("5")  << 1 << false;
    QTest::newRow("L1 1,7")    << QByteArray("1")  << QByteArray("7")  << 1 << false;
    QTest::newRow("L1 -1,1")   << QByteArray("-1") << QByteArray("1")  << 1 << false;
    QTest::newRow("L1 -3,-1")  << QByteArray("-3") << QByteArray("-1") << 1 << false;
    QTest::newRow("L1 1,2")    << QByteArray("1")  << QByteArray("2")  << 1 << true;
    QTest::newRow("L1 1,5")    << QByteArray("1")  << QByteArray("5")  << 1 << true;
    // Half the difference is 1, which is odd, but the multipliers are even, so both conditions
    // have to be tested.
    QTest::newRow("L1 2,4")    << QByteArray("2")  << QByteArray("4")  << 1 << true;
    QTest::newRow("L1 3,3")    << QByteArray("3")  << QByteArray("3")  << 1 << true;
    QTest::newRow("L1 0,2")    << QByteArray("0")  << QByteArray("2")  << 1 << true;
    // -2147483647 - 2147483647 wraps to 2: d = 1, both odd.
    QTest::newRow("L1 wraps")  << QByteArray("2147483647") << QByteArray("-2147483647") << 1 << false;
    // clang-format on
}

void TestTextConvert::multiplierCheck()
{
    QFETCH(QByteArray, k);
    QFETCH(QByteArray, l);
    QFETCH(int, mode);
    QFETCH(bool, refused);

    DesignState state;
    state.w0 = Extended(123.0L); // a result of an earlier design, which a refusal keeps
    InputTexts texts;
    texts.k = k.toStdString();
    texts.l = l.toStdString();
    texts.transferMode = TransferMode(mode);
    std::vector<std::string> lines;
    // ReadInputs returns true for a refusal, so the result is compared with the refused column
    // directly.
    QCOMPARE(ReadInputs(state, texts, [&](const std::string &line) { lines.push_back(line); }),
             refused);
    // The multipliers and the mode are stored even when the pair is refused; the check does not
    // roll them back.
    QCOMPARE(state.k, textToInteger(texts.k));
    QCOMPARE(state.l, textToInteger(texts.l));
    QCOMPARE(state.energyInL1, mode == 1);
    QCOMPARE(state.w0.value(), 123.0L);
    if (refused) {
        QCOMPARE(lines.size(), size_t(1));
        QCOMPARE(lines[0], std::string(mode == 1 ? refusalEnergyInL1 : refusalEnergyInC1));
    } else {
        QVERIFY(lines.empty());
    }
}

// A default InputTexts must pass the multiplier check and give these values, in which the default
// pair 1,2 belongs to the mode with energy in C1.
void TestTextConvert::storesInputsInOrder()
{
    DesignState state;
    const InputTexts defaults;
    QVERIFY(!ReadInputs(state, defaults, discardLines));
    QCOMPARE(state.k, 1);
    QCOMPARE(state.l, 2);
    QCOMPARE(state.L2.value(), 28.2e-3L);
    QCOMPARE(state.C1.value(), 1e-9L);
    QCOMPARE(state.a.value(), 0.5L);
    QCOMPARE(state.energyInL1, false);
    QCOMPARE(state.C2.value(), 15e-12L);
    QCOMPARE(state.v1Initial.value(), 5000.0L);
    QCOMPARE(state.i1Initial.value(), 10.0L);
}

void TestTextConvert::overflowKeepsLaterFields()
{
    DesignState state;
    // These values differ from what the default texts convert to, 15e-12 and 5000, so a write
    // after the fault would show.
    state.C2 = Extended(7);
    state.v1Initial = Extended(8);
    InputTexts texts;
    texts.a = "1e9999";
    // The mode is stored after the faulting field, so energyInL1 must stay false. The default pair
    // 1,2 would be refused in this mode, so the callback also detects a multiplier check that runs
    // despite the fault.
    texts.transferMode = TransferMode::EnergyInL1;
    try {
        ReadInputs(state, texts, [](const std::string &) { QFAIL("no line expected"); });
        QFAIL("no fault raised");
    } catch (const FloatFault &fault) {
        QCOMPARE(fault.message(), std::string("Floating point overflow"));
    }
    QCOMPARE(state.C1.value(), 1e-9L); // converted before the fault
    QCOMPARE(state.a.value(), 0.0L); // the faulting field keeps its old value
    QCOMPARE(state.energyInL1, false);
    QCOMPARE(state.C2.value(), 7.0L);
    QCOMPARE(state.v1Initial.value(), 8.0L);
}

QTEST_GUILESS_MAIN(TestTextConvert)
#include "tst_textconvert.moc"
