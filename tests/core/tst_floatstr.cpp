// SPDX-License-Identifier: GPL-3.0-or-later
// FloatStr, IntStr, the value-file number format and EngineeringStr, character for character.
#include "engineering.h"
#include "figuretext.h"
#include "floatstr.h"
#include "quantitytext.h"

#include <QTest>

#include <clocale>
#include <cmath>
#include <limits>

// The expected texts are those of the 80-bit extended type (values such as 0x1p-16445L and
// the 64-bit significand's last digits); tests/core/tst_portablenumbers.cpp checks the digits
// at 113 bits.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the expected texts hold the digits of the 80-bit extended type");

// Apart from commaLocale(), the tests take their rows from the matching _data slot, and each row
// pins a complete string, blanks included. Rows near a rounding tie fix the order in which a
// formatter expands, cuts and carries.
class TestFloatStr : public QObject
{
    Q_OBJECT

private slots:
    void fixed_data();
    void fixed();
    void scientific_data();
    void scientific();
    void intStr_data();
    void intStr();
    void engineering_data();
    void engineering();
    void shareAtMost_data();
    void shareAtMost();
    void commaLocale();
};

// Rows give value, smallest width, decimals and text. FloatStr works in two steps: it expands the
// value to 17 decimals below 10 or to 18 significant digits from 10 on, then cuts to the decimals
// asked for, rounding half up. The result is padded with blanks on the left and never shortened to
// the width.
void TestFloatStr::fixed_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    const long double inf = std::numeric_limits<long double>::infinity();
    // clang-format off
    QTest::newRow("0.5 15 10")        << 0.5L        << 15 << 10 << "   0.5000000000";
    QTest::newRow("-0.5 15 10")       << -0.5L       << 15 << 10 << "  -0.5000000000";
    QTest::newRow("15 15 4")          << 15.0L       << 15 << 4  << "        15.0000";
    QTest::newRow("123456.789")       << 123456.789L << 15 << 4  << "    123456.7890";
    QTest::newRow("3 1 0")            << 3.0L        << 1  << 0  << "3";
    QTest::newRow("12 1 0")           << 12.0L       << 1  << 0  << "12";
    QTest::newRow("0 15 4")           << 0.0L        << 15 << 4  << "         0.0000";
    // The sign is that of the value, not of the rounded digits, so a negative number that rounds
    // to zero keeps its minus.
    QTest::newRow("-0.00001")         << -0.00001L   << 15 << 4  << "        -0.0000";
    QTest::newRow("negative zero")    << -0.0L       << 15 << 4  << "        -0.0000";
    QTest::newRow("9.99996 carry")    << 9.99996L    << 15 << 4  << "        10.0000";
    // Rounding ties to even would give 0.12 here.
    QTest::newRow("0.125 half up")    << 0.125L      << 5  << 2  << " 0.13";
    QTest::newRow("2.5 1 0")          << 2.5L        << 1  << 0  << "3";
    QTest::newRow("-2.5 1 0")         << -2.5L       << 1  << 0  << "-3";
    QTest::newRow("wider than field") << 1234567890123.4567L << 15 << 4 << "1234567890123.4567";
    // Only the first cut digit counts: 0.1249999 stays down, 0.45 rounds its 4 up once.
    QTest::newRow("first cut only")   << 0.1249999L  << 5  << 2  << " 0.12";
    QTest::newRow("0.45 to 1 place")  << 0.45L       << 1  << 1  << "0.5";
    // With no decimals the point is dropped as well, and the first cut digit 5 turns the leading 0
    // into 1.
    QTest::newRow("0.5 to 0 places")  << 0.5L        << 1  << 0  << "1";
    QTest::newRow("0.4999 to 0")      << 0.4999L     << 1  << 0  << "0";
    // The carry runs through every 9 and adds a digit in front; the eight characters then just
    // fill the width.
    QTest::newRow("carry through 9s") << 999.9995L   << 8  << 3  << "1000.000";
    QTest::newRow("-99.995 carry")    << -99.995L    << 1  << 2  << "-100.00";
    // The expansion holds seventeen 9s after the point. Cutting to 16 decimals drops one of them,
    // and the carry runs up to a new leading digit.
    QTest::newRow("just below 10")    << 9.99999999999999999L << 1 << 16 << "10.0000000000000000";
    QTest::newRow("below 10, 17 dec") << 9.87654321098765432L << 1 << 17 << "9.87654321098765432";
    // Decimals beyond the 17 of the expansion are filled with zeros instead of further binary
    // digits of 0.1.
    QTest::newRow("below 10, 20 dec") << 0.1L        << 1  << 20 << "0.10000000000000000000";
    QTest::newRow("10, 18 digits")    << 10.1L       << 1  << 20 << "10.10000000000000000000";
    // Eighteen significant digits are five before the point and 13 after it: 12345.6789012345679.
    // The last two of the 15 decimals are zeros.
    QTest::newRow("from 10, 18 sig")  << 12345.678901234567891L << 1 << 15 << "12345.678901234567900";
    QTest::newRow("1/3 15 9")         << 1.0L / 3    << 15 << 9  << "    0.333333333";
    QTest::newRow("2/3 15 9")         << 2.0L / 3    << 15 << 9  << "    0.666666667";
    QTest::newRow("tiny positive")    << 1e-30L      << 7  << 4  << " 0.0000";
    // The largest power of two still written in full: 18 significant digits, then 18 zeros up to
    // the point.
    QTest::newRow("below 2^120")      << 0x1p119L    << 1  << 0  << "664613997892457936000000000000000000";
    // From 2^120 on the notation is scientific and the width sets the decimals. Of 15 characters
    // the sign place, first digit, point and exponent take 9, which leaves 6 decimals.
    QTest::newRow("2^120 scientific") << 0x1p120L    << 15 << 4  << " 1.329228E+0036";
    // However small the width, one decimal remains: 2^121 is 2.658e36 and becomes 2.7.
    QTest::newRow("negative 2^120")   << -0x1p121L   << 1  << 4  << "-2.7E+0036";
    // Negative decimals select the scientific form for a value of any size. Width 23 leaves 14
    // decimals, the form the value file uses.
    QTest::newRow("negative decimals") << 1.5L       << 23 << -1 << " 1.50000000000000E+0000";
    // The expansion itself rounds ties to even; only the cut rounds half up.
    QTest::newRow("expansion tie, even")  << 0x1p-18L         << 1 << 17 << "0.00000381469726562";
    // 3 * 2^-18 is 0.000011444091796875, a tie at the 18th decimal. The 7 before it is odd and
    // goes up to 8, while the even 2 in the row above stays.
    QTest::newRow("expansion tie, odd")   << 3 * 0x1p-18L     << 1 << 17 << "0.00001144409179688";
    QTest::newRow("18th digit tie, even") << 10 + 0x1p-17L    << 1 << 16 << "10.0000076293945312";
    QTest::newRow("18th digit tie, odd")  << 10 + 3 * 0x1p-17L << 1 << 16 << "10.0000228881835938";
    // The expansion ends in ...5312, so the digit cut here is 2 and the text stays at ...531.
    QTest::newRow("18 digits, then cut")  << 10 + 0x1p-17L    << 1 << 15 << "10.000007629394531";
    // 0.125 less one unit is 0.12500000000000000 to 17 decimals, so the cut rounds it up.
    QTest::newRow("below 0.125")          << std::nextafter(0.125L, 0.0L) << 5 << 2 << " 0.13";
    // One unit below 10 is less than 1e-18, so the expansion to 17 decimals has already reached 10
    // before the cut.
    QTest::newRow("10 less one unit")     << std::nextafter(10.0L, 0.0L)  << 15 << 4 << "        10.0000";
    QTest::newRow("10 plus one unit")     << std::nextafter(10.0L, 20.0L) << 1 << 17 << "10.00000000000000000";
    QTest::newRow("9.5 new digit")        << 9.5L             << 1 << 0  << "10";
    QTest::newRow("99.5 new digit")       << 99.5L            << 1 << 0  << "100";
    QTest::newRow("0.95 to 1.0")          << 0.95L            << 1 << 1  << "1.0";
    QTest::newRow("negative, too wide")   << -1234.5L         << 3 << 1  << "-1234.5";
    QTest::newRow("exactly the width")    << -0.5L            << 4 << 1  << "-0.5";
    // Width 10 leaves one decimal. 9.96 rounds to 10.0, which is written as 1.0 with the exponent
    // raised by one.
    QTest::newRow("scientific carry")     << 9.96e36L         << 10 << 4 << " 1.0E+0037";
    // The leading blank is the place of the sign, so the shortest scientific text has ten
    // characters even for width 1.
    QTest::newRow("scientific, narrow")   << 1e37L            << 1 << 0  << " 1.0E+0037";
    // Values that are not finite ignore the decimals but are padded to the width like numbers;
    // positive infinity carries its sign.
    QTest::newRow("nan")              << std::numeric_limits<long double>::quiet_NaN() << 5 << 2 << "  Nan";
    QTest::newRow("+inf")             << inf         << 5  << 2  << " +Inf";
    QTest::newRow("-inf")             << -inf        << 1  << 2  << "-Inf";
    // clang-format on
}

void TestFloatStr::fixed()
{
    QFETCH(long double, value);
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FloatStr(value, width, decimals)), text);
}

// Every text is 23 characters wide: sign or blank, one digit, the point, 14 decimals and an
// exponent with sign and four digits.
void TestFloatStr::scientific_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("1e-9")          << 1e-9L     << " 1.00000000000000E-0009";
    QTest::newRow("28.2e-3")       << 28.2e-3L  << " 2.82000000000000E-0002";
    QTest::newRow("-2.5e-6")       << -2.5e-6L  << "-2.50000000000000E-0006";
    QTest::newRow("0")             << 0.0L      << " 0.00000000000000E+0000";
    QTest::newRow("negative zero") << -0.0L     << "-0.00000000000000E+0000";
    QTest::newRow("15th digit")    << 12.3456789012345678L << " 1.23456789012346E+0001";
    // Sixteen 9s do not fit into 15 digits, so the carry leaves 1 and raises the exponent from 0
    // to 1.
    QTest::newRow("carry")         << 9.999999999999999L   << " 1.00000000000000E+0001";
    QTest::newRow("15e-12")        << 15e-12L   << " 1.50000000000000E-0011";
    QTest::newRow("k12 -0.6")      << -0.6L     << "-6.00000000000000E-0001";
    QTest::newRow("half up at 15th")      << 1.000000000000005L     << " 1.00000000000001E+0000";
    // Rounded from the 18-digit expansion 1.00000000000000500, not from the value itself.
    QTest::newRow("18 digits first")      << 1.0000000000000049999L << " 1.00000000000001E+0000";
    // The 18-digit expansion is 1.00000000000000450. The first digit cut is 4, so the 5 behind it
    // has no effect.
    QTest::newRow("below half at 15th")   << 1.0000000000000044999L << " 1.00000000000000E+0000";
    QTest::newRow("nan")                  << std::numeric_limits<long double>::quiet_NaN() << "                    Nan";
    QTest::newRow("-inf")                 << -std::numeric_limits<long double>::infinity() << "                   -Inf";
    // Far beyond the range of a double: the value has to stay in extended precision all the way,
    // and the exponent needs all four digits.
    QTest::newRow("large")         << 1e4000L   << " 1.00000000000000E+4000";
    // clang-format on
}

void TestFloatStr::scientific()
{
    QFETCH(long double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(ValueFileNumber(Extended(value))), text);
}

void TestFloatStr::intStr_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("-12") << -12 << "-12";
    QTest::newRow("0") << 0 << "0";
    // The negated value does not fit into an int, so this row fails a conversion that first drops
    // the sign by negating.
    QTest::newRow("most negative") << INT32_MIN << "-2147483648";
    QTest::newRow("21") << 21 << "21";
}

void TestFloatStr::intStr()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(IntStr(value)), text);
}

// The digits are significant digits of the whole number, not decimals. The prefix follows from the
// rounded value, so a number that rounds up to 1000 moves on to the next prefix.
void TestFloatStr::engineering_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");
    const double inf = std::numeric_limits<double>::infinity();
    // The rounding rows name the side of the tie where the binary value lies: 999.95e-12 is
    // 999.950000000000000469...e-12, 999.95e-15 is 999.949999999999999952...e-15.
    // clang-format off
    QTest::newRow("pico")                 << 1e-12       << "F"  << 4  << "1.000 pF";
    QTest::newRow("360 pF")               << 360e-12     << "F"  << 4  << "360.0 pF";
    QTest::newRow("nano")                 << 4.7e-9      << "F"  << 2  << "4.7 nF";
    QTest::newRow("micro")                << 423e-6      << "H"  << 7  << "423.0000 \u00b5H";
    QTest::newRow("milli")                << 15.8625e-3  << "H"  << 6  << "15.8625 mH";
    QTest::newRow("none")                 << 1.66667     << "V/V" << 6 << "1.66667 V/V";
    QTest::newRow("kilo")                 << 31591.8     << "Hz" << 6  << "31.5918 kHz";
    QTest::newRow("mega")                 << 22e6        << "\u03a9" << 3 << "22.0 M\u03a9";
    QTest::newRow("giga")                 << 1.5e9       << "Hz" << 4  << "1.500 GHz";
    QTest::newRow("below giga's end")     << 999e9       << "Hz" << 3  << "999 GHz";
    // Lies just above the tie, so four digits give 1000 pF, shown as 1.000 nF.
    QTest::newRow("999.95 pF to 1.000 nF") << 999.95e-12 << "F"  << 4  << "1.000 nF";
    QTest::newRow("999.9499 pF stays")    << 999.9499e-12 << "F" << 4  << "999.9 pF";
    // Rounding can also lead from milli to the bare unit.
    QTest::newRow("999.95 m to no prefix") << 0.99995    << "V"  << 4  << "1.000 V";
    QTest::newRow("999.96 MHz to GHz")    << 999.96e6    << "Hz" << 4  << "1.000 GHz";
    QTest::newRow("99.996 to 100.0")      << 99.996e-6   << "s"  << 4  << "100.0 \u00b5s";
    QTest::newRow("negative")             << -8333.33    << "V"  << 4  << "-8.333 kV";
    QTest::newRow("negative to next")     << -999.96e-12 << "F"  << 4  << "-1.000 nF";
    QTest::newRow("negative milli")       << -0.8145     << "A"  << 4  << "-814.5 mA";
    // Zero has no magnitude to choose a prefix by and is written as a bare 0 without decimals. The
    // sign of a negative zero is dropped, whereas FloatStr keeps it.
    QTest::newRow("zero")                 << 0.0         << "F"  << 4  << "0 F";
    QTest::newRow("negative zero")        << -0.0        << "H"  << 6  << "0 H";
    // Two digits of 123 are 12; the zero only holds the place before the point.
    QTest::newRow("zeros fill the whole") << 123456.0    << "Hz" << 2  << "120 kHz";
    QTest::newRow("one digit")            << 0.5         << "V"  << 1  << "500 mV";
    QTest::newRow("below every prefix")   << 1.5e-15     << "F"  << 4  << "1.500e-15 F";
    // Just below the tie, so four digits give 9.999e-13. That is still under 1 pico and keeps the
    // exponent form.
    QTest::newRow("below pico, tie below") << 999.95e-15 << "F"  << 4  << "9.999e-13 F";
    // Rounds to 1.000e-12, which reaches the smallest prefix: the choice between prefix and
    // exponent is also made after rounding.
    QTest::newRow("rounded up into pico") << 999.96e-15  << "F"  << 4  << "1.000 pF";
    QTest::newRow("above every prefix")   << 1e12        << "Hz" << 4  << "1.000e12 Hz";
    // The opposite end: 999.96 giga rounds to 1e12, for which there is no prefix. The exponent is
    // written without a plus sign.
    QTest::newRow("rounded up past giga") << 999.96e9    << "Hz" << 4  << "1.000e12 Hz";
    QTest::newRow("negative, outside")    << -2.5e-20    << "A"  << 2  << "-2.5e-20 A";
    // Without a unit the blank and the prefix remain.
    QTest::newRow("no unit")              << 0.6         << ""   << 3  << "600 m";
    // The 17 digits show the double nearest to 0.1, which lies slightly above it.
    QTest::newRow("17 digits")            << 0.1         << "s"  << 17 << "100.00000000000001 ms";
    // Requests outside 1 to 17 digits are limited to that range: 40 gives the text of 17, and 0 in
    // the next row gives one digit.
    QTest::newRow("digits above 17")      << 0.1         << "s"  << 40 << "100.00000000000001 ms";
    QTest::newRow("digits below 1")       << 1234.0      << "V"  << 0  << "1 kV";
    // Values that are not finite keep their unit but get no prefix, and are written in lower case
    // unlike those of FloatStr.
    QTest::newRow("nan")                  << std::nan("") << "V" << 4  << "nan V";
    QTest::newRow("inf")                  << inf         << "V"  << 4  << "inf V";
    QTest::newRow("-inf")                 << -inf        << "V"  << 4  << "-inf V";
    // clang-format on
}

void TestFloatStr::engineering()
{
    QFETCH(double, value);
    QFETCH(QString, unit);
    QFETCH(int, digits);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(EngineeringStr(value, unit.toStdString(), digits)), text);
}

// The percentage is rounded down to four decimals, never up.
void TestFloatStr::shareAtMost_data()
{
    QTest::addColumn<long double>("share");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("whole")               << 1.0L               << "100.0000 %";
    // Rounding to the nearest would show 100.0000 %, more than the share.
    QTest::newRow("an ulp below whole")  << 1.0L - 1e-18L      << "99.9999 %";
    QTest::newRow("above whole")         << 1.0L + 1e-15L      << "100.0000 %";
    // 97.031859 would round to 97.0319; the text has to stay at 97.0318.
    QTest::newRow("would round up")      << 0.97031859L        << "97.0318 %";
    // A share that is exactly a four-decimal percentage must keep its last digit and not drop to
    // 97.0317, even though its binary value is inexact.
    QTest::newRow("exact fourth decimal") << 0.970318L         << "97.0318 %";
    QTest::newRow("half")                << 0.5L               << "50.0000 %";
    // clang-format on
}

// The largest share a refusal names reads back, typed without its blank, as at most the share.
void TestFloatStr::shareAtMost()
{
    QFETCH(long double, share);
    QFETCH(QString, text);
    const std::string shown = shareTextAtMost(share);
    QCOMPARE(QString::fromStdString(shown), text);
    // remove() changes text itself, so the comparison with the shown text has to come first.
    const std::string typed = text.remove(u' ').toStdString();
    // A user who types the limit named by a refusal must not be refused again, which a text
    // rounded up would cause.
    QVERIFY(readQuantityInput("share", typed, Quantity::Share).value() <= share);
}

// The window's application object sets the C library's locale from the environment; a comma
// as its decimal point must not reach the report numbers.
void TestFloatStr::commaLocale()
{
    // Kept as a string because later setlocale calls may overwrite the buffer behind the pointer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char *found = nullptr;
    // Locale names differ between systems, so several are tried. The decimal point is checked as
    // well, since a locale that can be set need not use a comma.
    for (const char *name :
         { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "de_DE" }) {
        if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
            found = name;
            break;
        }
    }
    if (!found) {
        // One of the tries may have set a locale without a comma, so the old one is put back
        // before QSKIP leaves the function.
        std::setlocale(LC_NUMERIC, previous.c_str());
        QSKIP("no locale with a decimal comma is installed");
    }
    // All texts are made while the comma is in force and compared only after the old locale is
    // back. A failing QCOMPARE returns at once and would otherwise leave the comma to whatever
    // runs next.
    const std::string below10 = FloatStr(0.5L, 15, 10);
    const std::string from10 = FloatStr(31.5918L, 15, 4);
    const std::string valueFile = ValueFileNumber(Extended(1e-9L));
    const std::string engineering = EngineeringStr(31591.8, "Hz", 6);
    const std::string share = shareText(0.999952L);
    const std::string change = changeText(-0.005L);
    // Beyond a double's range the figure goes through printf.
    const std::string quality = qualityText(2.5e400L);
    std::setlocale(LC_NUMERIC, previous.c_str());
    QCOMPARE(QString::fromStdString(below10), QStringLiteral("   0.5000000000"));
    QCOMPARE(QString::fromStdString(from10), QStringLiteral("        31.5918"));
    QCOMPARE(QString::fromStdString(valueFile), QStringLiteral(" 1.00000000000000E-0009"));
    QCOMPARE(QString::fromStdString(engineering), QStringLiteral("31.5918 kHz"));
    QCOMPARE(QString::fromStdString(share), QStringLiteral("99.9952 %"));
    QCOMPARE(QString::fromStdString(change), QStringLiteral("-0.5 %"));
    QCOMPARE(QString::fromStdString(quality), QStringLiteral("2.5e+400"));
}

// Formatting needs no window, so a QCoreApplication is enough. The moc output is included here
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestFloatStr)
#include "tst_floatstr.moc"
