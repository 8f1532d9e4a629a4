// SPDX-License-Identifier: GPL-3.0-or-later
// The strict reading of number texts: accepted texts read bit for bit as the window reads the
// equivalent plain text; refused texts with the position of their first unusable character.
#include "latin1text.h"
#include "numbertext.h"
#include "textconvert.h"

#include <QTest>

#include <clocale>
#include <cstring>

namespace {

// Compares the representation, not the value: 0 and -0 differ here although == calls them equal,
// and two NaNs with the same bits match.
bool sameBits(long double a, long double b)
{
    // The 80-bit value lies in the first ten bytes; the rest is padding.
    return std::memcmp(&a, &b, 10) == 0;
}

} // namespace

// The accepted and refused tests put each text through both the check, which returns a result, and
// the reader, which returns a number or throws. The two must agree on what is a number.
class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void acceptedDecimal_data();
    void acceptedDecimal();
    void acceptedWhole_data();
    void acceptedWhole();
    void refused_data();
    void refused();
    void outOfRangeFaultsAsInTheWindow();
    void latin1RoundTrip_data();
    void latin1RoundTrip();
};

// Qt Test runs this once before the other slots, so the locale holds for all of them. A conversion
// that followed a comma locale would stop at the point and read 28.2e-3 as 28. If the locale is
// not installed, setlocale leaves the current one in force.
void TestNumberText::initTestCase()
{
    // A comma locale changes neither the check nor the conversion.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
}

void TestNumberText::acceptedDecimal_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("plain"); // the text the window would read
    // clang-format off
    QTest::newRow("28.2e-3")        << QByteArray("28.2e-3")       << QByteArray("28.2e-3");
    QTest::newRow(".5")             << QByteArray(".5")            << QByteArray(".5");
    QTest::newRow("5.")             << QByteArray("5.")            << QByteArray("5.");
    QTest::newRow("-4")             << QByteArray("-4")            << QByteArray("-4");
    QTest::newRow("+7")             << QByteArray("+7")            << QByteArray("+7");
    QTest::newRow("2.5E+2")         << QByteArray("2.5E+2")        << QByteArray("2.5E+2");
    // A prefix is rewritten as an exponent in the text, so 1n becomes 1e-9 before any conversion
    // takes place.
    QTest::newRow("1n")             << QByteArray("1n")            << QByteArray("1e-9");
    QTest::newRow("28.2m")          << QByteArray("28.2m")         << QByteArray("28.2e-3");
    QTest::newRow("4.7u")           << QByteArray("4.7u")          << QByteArray("4.7e-6");
    // The micro sign U+00B5 and the Greek mu U+03BC look alike but have different UTF-8 bytes;
    // both must read as e-6.
    QTest::newRow("4.7 micro sign") << QByteArray("4.7\xC2\xB5")   << QByteArray("4.7e-6");
    QTest::newRow("4.7 Greek mu")   << QByteArray("4.7\xCE\xBC")   << QByteArray("4.7e-6");
    QTest::newRow("15p")            << QByteArray("15p")           << QByteArray("15e-12");
    QTest::newRow("2k")             << QByteArray("2k")            << QByteArray("2e3");
    // Case matters: M is e6 while m is e-3, a factor of 1e9 apart.
    QTest::newRow("M is mega")      << QByteArray("3.3M")          << QByteArray("3.3e6");
    QTest::newRow("1G")             << QByteArray("1G")            << QByteArray("1e9");
    QTest::newRow("-.5k")           << QByteArray("-.5k")          << QByteArray("-.5e3");
    QTest::newRow("0.1 not exact")  << QByteArray("0.1")           << QByteArray("0.1");
    // Neither 33.3 nor 1e-9 is exact in binary. Multiplying them would round several times and
    // could change the last bit, whereas converting 33.3e-9 as one text rounds once.
    QTest::newRow("33.3n inexact")  << QByteArray("33.3n")         << QByteArray("33.3e-9");
    // More digits than an 80-bit value can hold, so the check has to pass them all on and leave
    // the rounding to the conversion.
    QTest::newRow("many digits, m") << QByteArray("1.23456789012345678901234m")
                                    << QByteArray("1.23456789012345678901234e-3");
    // Lies below the smallest normal 80-bit value, about 3.4e-4932, but above the smallest
    // denormal, about 3.6e-4951. It must be read without a fault.
    QTest::newRow("denormal")       << QByteArray("1e-4940")       << QByteArray("1e-4940");
    // clang-format on
}

void TestNumberText::acceptedDecimal()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, plain);
    const NumberTextCheck check = checkDecimalText(text.toStdString());
    QVERIFY(check.passed());
    // check.text is the rewritten plain text, not the typed one: 4.7u has to come out as 4.7e-6.
    QCOMPARE(QByteArray::fromStdString(check.text), plain);
    // The strict reader gets the typed text and the window's conversion the plain one, so equal
    // bits show that the rewriting did not alter the number.
    const long double strict = readDecimalText(text.toStdString()).value();
    const long double window = textToExtended(plain.toStdString()).value();
    QVERIFY2(sameBits(strict, window), plain.constData());
}

void TestNumberText::acceptedWhole_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    // clang-format off
    QTest::newRow("3")                  << QByteArray("3")           << 3;
    QTest::newRow("-3")                 << QByteArray("-3")          << -3;
    QTest::newRow("+5")                 << QByteArray("+5")          << 5;
    // A dollar sign marks hexadecimal, so $10 is 16 and not 10.
    QTest::newRow("$10")                << QByteArray("$10")         << 16;
    QTest::newRow("$ff")                << QByteArray("$ff")         << 255;
    // Eight hexadecimal digits fill all 32 bits and are taken as a two's complement pattern, so
    // the top bit makes the value negative.
    QTest::newRow("$FFFFFFFF")          << QByteArray("$FFFFFFFF")   << -1;
    // Nine digits, yet accepted: leading zeros do not count towards the limit of eight. Compare
    // $123456789, which is refused.
    QTest::newRow("leading hex zeros")  << QByteArray("$000000001")  << 1;
    // The magnitude is one more than the largest positive int, so negating after reading
    // 2147483648 as an int would overflow.
    QTest::newRow("most negative")      << QByteArray("-2147483648") << int(INT32_MIN);
    // clang-format on
}

void TestNumberText::acceptedWhole()
{
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    const NumberTextCheck check = checkWholeText(text.toStdString());
    QVERIFY(check.passed());
    // Whole texts pass through unchanged, with their plus or dollar sign, as they have no prefixes
    // to rewrite.
    QCOMPARE(QByteArray::fromStdString(check.text), text);
    QCOMPARE(readWholeText(text.toStdString()), value);
    QCOMPARE(textToInteger(text.toStdString()), value);
}

void TestNumberText::refused_data()
{
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QByteArray>("text");
    // Counts bytes from 0, while the description counts characters from 1. For "0.5 " the blank is
    // at offset 3 and position 4.
    QTest::addColumn<int>("position"); // byte offset
    QTest::addColumn<QByteArray>("description");
    // clang-format off
    QTest::newRow("trailing blank")   << false << QByteArray("0.5 ")   << 3 << QByteArray("unusable character ' ' at position 4");
    QTest::newRow("leading blank")    << false << QByteArray(" 1e-9")  << 0 << QByteArray("unusable character ' ' at position 1");
    QTest::newRow("comma")            << false << QByteArray("1,5")    << 1 << QByteArray("unusable character ',' at position 2");
    // When a digit is missing at the end, the offset equals the length of the text, here 2, so it
    // must not be used to index a character.
    QTest::newRow("bare exponent")    << false << QByteArray("1e")     << 2 << QByteArray("a digit is missing at position 3 (the end of the text)");
    QTest::newRow("exponent sign")    << false << QByteArray("1e+")    << 3 << QByteArray("a digit is missing at position 4 (the end of the text)");
    QTest::newRow("exponent letter")  << false << QByteArray("1ex")    << 2 << QByteArray("unusable character 'x' at position 3");
    QTest::newRow("unit")             << false << QByteArray("5x")     << 1 << QByteArray("unusable character 'x' at position 2");
    // An exponent and a prefix exclude each other. The k has a description of its own, because it
    // would be usable after a number without an exponent.
    QTest::newRow("exponent, prefix") << false << QByteArray("1e3k")   << 3 << QByteArray("prefix 'k' after an exponent at position 4");
    QTest::newRow("two prefixes")     << false << QByteArray("1kM")    << 2 << QByteArray("unusable character 'M' at position 3");
    // The micro sign takes two bytes but is one character, so x is at byte offset 3 and also at
    // position 3.
    QTest::newRow("after micro sign") << false << QByteArray("1\xC2\xB5x") << 3 << QByteArray("unusable character 'x' at position 3");
    QTest::newRow("two points")       << false << QByteArray("1.5.3")  << 3 << QByteArray("unusable character '.' at position 4");
    QTest::newRow("point only")       << false << QByteArray(".")      << 1 << QByteArray("a digit is missing at position 2 (the end of the text)");
    QTest::newRow("sign only")        << false << QByteArray("-")      << 1 << QByteArray("a digit is missing at position 2 (the end of the text)");
    // A prefix needs a number before it, so m is refused at the very first byte.
    QTest::newRow("prefix alone")     << false << QByteArray("m")      << 0 << QByteArray("unusable character 'm' at position 1");
    QTest::newRow("empty")            << false << QByteArray("")       << 0 << QByteArray("no number");
    // A lone B5 byte is not valid UTF-8, so the message shows a question mark in its place; the
    // control character in the next row is replaced too.
    QTest::newRow("Latin-1 micro")    << false << QByteArray("2\xB5")  << 1 << QByteArray("unusable character '?' at position 2");
    QTest::newRow("control char")     << false << QByteArray("2\x1B")  << 1 << QByteArray("unusable character '?' at position 2");
    // The m is taken as milli, and the e after it is then refused, so 1meg cannot slip through as
    // 1e-3.
    QTest::newRow("SPICE meg")        << false << QByteArray("1meg")   << 2 << QByteArray("unusable character 'e' at position 3");
    // Characters that belong to decimal notation get the hint that a whole number is expected;
    // others, such as the blank below, get the general message.
    QTest::newRow("whole: decimal")   << true  << QByteArray("1.5")    << 1 << QByteArray("'.' at position 2: a whole number is expected");
    QTest::newRow("whole: exponent")  << true  << QByteArray("1e1")    << 1 << QByteArray("'e' at position 2: a whole number is expected");
    QTest::newRow("whole: prefix")    << true  << QByteArray("2k")     << 1 << QByteArray("'k' at position 2: a whole number is expected");
    QTest::newRow("whole: blank")     << true  << QByteArray("3 ")     << 1 << QByteArray("unusable character ' ' at position 2");
    QTest::newRow("whole: hex only")  << true  << QByteArray("$")      << 1 << QByteArray("a digit is missing at position 2 (the end of the text)");
    QTest::newRow("whole: hex junk")  << true  << QByteArray("$fg")    << 2 << QByteArray("unusable character 'g' at position 3");
    // The dollar sign is at offset 0 and the digits at 1 to 9, so the ninth digit has offset 9 and
    // position 10.
    QTest::newRow("whole: 9 hex")     << true  << QByteArray("$123456789") << 9 << QByteArray("more than eight hexadecimal digits, the ninth at position 10");
    QTest::newRow("whole: signed hex")<< true  << QByteArray("-$10")   << 1 << QByteArray("unusable character '$' at position 2");
    QTest::newRow("whole: empty")     << true  << QByteArray("")       << 0 << QByteArray("no number");
    // clang-format on
}

void TestNumberText::refused()
{
    QFETCH(bool, whole);
    QFETCH(QByteArray, text);
    QFETCH(int, position);
    QFETCH(QByteArray, description);
    const std::string typed = text.toStdString();
    const NumberTextCheck check = whole ? checkWholeText(typed) : checkDecimalText(typed);
    QVERIFY(!check.passed());
    QCOMPARE(int(check.position), position);
    QCOMPARE(QByteArray::fromStdString(describeNumberTextFault(typed, check)), description);
    // The reader must throw with the very text that describeNumberTextFault gives. QFAIL is
    // reached when nothing was thrown, and it returns from the test.
    try {
        if (whole)
            readWholeText(typed);
        else
            readDecimalText(typed);
        QFAIL("no NumberTextError");
    } catch (const NumberTextError &error) {
        QCOMPARE(QByteArray(error.what()), description);
    }
}

void TestNumberText::outOfRangeFaultsAsInTheWindow()
{
    // The check is about the notation; the range is the conversion's, as in the window.
    QVERIFY(checkDecimalText("1e5000").passed());
    // The largest 80-bit value is about 1.19e4932. The notation is fine, so the fault is a
    // FloatFault and not a NumberTextError.
    QVERIFY_THROWS_EXCEPTION(FloatFault, readDecimalText("1e5000"));
    QVERIFY(checkWholeText("2147483648").passed());
    // One more than the largest int. Decimal digits do not wrap round to a negative number, unlike
    // $FFFFFFFF, which reads as -1.
    QVERIFY_THROWS_EXCEPTION(FloatFault, readWholeText("2147483648"));
}

void TestNumberText::latin1RoundTrip_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("latin1");
    // clang-format off
    QTest::newRow("ASCII")          << QByteArray("28.2e-3")          << QByteArray("28.2e-3");
    QTest::newRow("micro sign")     << QByteArray("2\xC2\xB5")        << QByteArray("2\xB5");
    // U+00FF is the last character Latin-1 can hold; the Greek mu in the next row lies beyond it
    // and becomes a question mark.
    QTest::newRow("y diaeresis")    << QByteArray("\xC3\xBF")         << QByteArray("\xFF");
    QTest::newRow("Greek mu")       << QByteArray("2\xCE\xBC")        << QByteArray("2?");
    // One character gives two question marks, since QString stores it as a surrogate pair and
    // toLatin1 replaces each half.
    QTest::newRow("beyond U+FFFF")  << QByteArray("\xF0\x9F\x98\x80") << QByteArray("??");
    QTest::newRow("stray byte")     << QByteArray("1\xB5")            << QByteArray("1?");
    // C0 is never valid in UTF-8, so the slash is not decoded from the pair; each of the two bytes
    // gives its own question mark.
    QTest::newRow("overlong")       << QByteArray("\xC0\xAF")         << QByteArray("??");
    // clang-format on
}

// Qt's result is compared just for valid input: fromUtf8 turns bad bytes into U+FFFD, so such text
// does not convert back to itself. The way back starts from the converted text, because a
// character already replaced by a question mark cannot be recovered.
void TestNumberText::latin1RoundTrip()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, latin1);
    const std::string converted = utf8ToLatin1(utf8.toStdString());
    QCOMPARE(QByteArray::fromStdString(converted), latin1);
    // Qt's own reading of the window's text agrees where the text is valid UTF-8.
    if (QString::fromUtf8(utf8).toUtf8() == utf8)
        QCOMPARE(QString::fromUtf8(utf8).toLatin1(), latin1);
    // Every Latin-1 text comes back from UTF-8 unchanged.
    QCOMPARE(QByteArray::fromStdString(utf8ToLatin1(latin1ToUtf8(converted))), latin1);
}

// Supplies a main with a QCoreApplication, so the test runs without a display. The moc include
// after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
