// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts with their quantity's unit: the unit table through the core's reader, the
// texts of the strict notation read as before, and the coil lengths of design files of the
// earlier format read as they were written.
#include "coiltexts.h"
#include "designfile.h"
#include "numbertext.h"
#include "quantitycases.h"
#include "quantitytext.h"
#include "textconvert.h"

#include <QTest>

#include <clocale>
#include <cstring>
#include <locale.h>

namespace {

bool sameBits(long double a, long double b)
{
    // The 80-bit value lies in the first ten bytes; the rest is padding.
    return std::memcmp(&a, &b, 10) == 0;
}

// The C library's reading of a plain decimal: the correctly rounded value, the oracle.
long double cValue(const QByteArray &decimal)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtold_l(decimal.constData(), nullptr, cLocale);
}

// A design file of the earlier format with the coils dialog's texts of that time.
const QByteArray earlierCoilsFile = R"({
    "format": 1,
    "design": "transformer",
    "mode": "c1",
    "currents": "mA",
    "inputs": { "L2": "28.2e-3", "C1": "1e-9", "k": "1", "l": "2", "a": "0.5",
                "C2": "15e-12", "v1": "5000", "i1": "10" },
    "coils": {
        "secondary-diameter": "160m", "secondary-turns": "1000", "secondary-length": "600m",
        "secondary-wire": "500u", "secondary-base": "0.3", "topload-kind": "toroid",
        "topload-diameter": "609.6m", "topload-tube": "152.4m", "topload-gap": "20m",
        "primary-kind": "cone", "primary-inner-diameter": "250m", "primary-turns": "15",
        "primary-pitch": "10m", "primary-wire": "6m", "primary-angle": "30m",
        "primary-height": "10m"
    }
}
)";

} // namespace

class TestQuantityText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void unitTable_data();
    void unitTable();
    void strictTextsReadAsBefore_data();
    void strictTextsReadAsBefore();
    void earlierFormatLengthsReadAsWritten();
    void currentFormatKeepsTheLoneMetre();
};

void TestQuantityText::initTestCase()
{
    // A comma locale changes neither the check nor the conversion.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
}

void TestQuantityText::unitTable_data()
{
    addQuantityCaseRows();
}

// An accepted text reads bit for bit as the C library reads the decimal of its value, and its
// plain form is a text of the window's notation; a refused one says what to write instead.
void TestQuantityText::unitTable()
{
    QFETCH(Quantity, quantity);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, message);
    const std::string typed = text.toStdString();
    const NumberTextCheck check = checkQuantityText(typed, quantity);
    if (!value.isEmpty()) {
        QVERIFY2(check.passed(), describeQuantityTextFault(typed, check, quantity).c_str());
        QVERIFY2(checkDecimalText(check.text).passed(), check.text.c_str());
        const long double read = readQuantityInput("--x", typed, quantity).value();
        QVERIFY2(sameBits(read, cValue(value)), check.text.c_str());
        QVERIFY(sameBits(textToExtended(check.text).value(), read));
        return;
    }
    QVERIFY(!check.passed());
    QVERIFY(check.position < size_t(text.size()));
    try {
        readQuantityInput("--x", typed, quantity);
        QFAIL("no refusal");
    } catch (const InputTextError &error) {
        QCOMPARE(QByteArray::fromStdString(error.message()), "--x \"" + text + "\": " + message);
        QCOMPARE(int(error.check()->position), int(check.position));
    }
}

void TestQuantityText::strictTextsReadAsBefore_data()
{
    QTest::addColumn<QByteArray>("text");
    for (const char *text : { "28.2e-3", ".5", "5.", "-4", "+7", "2.5E+2", "1n", "28.2m", "4.7u",
                              "4.7\xC2\xB5", "15p", "3.3M", "1G", "-.5k", "1e-4940" })
        QTest::newRow(text) << QByteArray(text);
}

// Every text of the strict notation without a unit means what it meant for every quantity,
// but a length's lone m.
void TestQuantityText::strictTextsReadAsBefore()
{
    QFETCH(QByteArray, text);
    const std::string typed = text.toStdString();
    const NumberTextCheck before = checkDecimalText(typed);
    QVERIFY(before.passed());
    for (const Quantity quantity : allQuantities) {
        if (quantity == Quantity::Percentage)
            continue; // in hundredths: 5 is 0.05
        const NumberTextCheck now = checkQuantityText(typed, quantity);
        if (quantity == Quantity::Length && text.endsWith('m')) {
            QCOMPARE(now.fault, NumberTextFault::AmbiguousMetre);
            continue;
        }
        QVERIFY(now.passed());
        QCOMPARE(now.text, before.text);
    }
}

// The lengths of a file of the earlier format, whose lone m was milli, read as written: in
// today's notation ("160m" is 160mm), each coil as the texts meant it; turns and degrees as
// they were.
void TestQuantityText::earlierFormatLengthsReadAsWritten()
{
    const DesignFile file = parseDesignFile(earlierCoilsFile.toStdString(), "earlier.tav4");
    QCOMPARE(file.coils.at("secondary-diameter"), "160mm");
    QCOMPARE(file.coils.at("secondary-wire"), "500u");
    QCOMPARE(file.coils.at("secondary-base"), "0.3");
    QCOMPARE(file.coils.at("primary-angle"), "30m"); // degrees: milli as before
    const CoilSet set = coilSetFromCoilTexts(file.coils, coilFileFieldName("earlier.tav4"));
    QVERIFY(sameBits(set.secondary.diameter, cValue("0.16")));
    QVERIFY(sameBits(set.secondary.wireDiameter, cValue("0.0005")));
    QVERIFY(sameBits(set.secondary.pitch, cValue("0.6") / 1000));
    QVERIFY(sameBits(set.base, cValue("0.3")));
    QVERIFY(sameBits(set.topLoad->diameter, cValue("0.6096")));
    QVERIFY(sameBits(set.gap, cValue("0.02")));
    QVERIFY(sameBits(set.primary.pitch, cValue("0.01")));
    QVERIFY(sameBits(set.primary.angleDegrees, cValue("0.03")));
    QVERIFY(sameBits(set.height, cValue("0.01")));
    // Saved again, the file holds today's texts, read the same.
    const DesignFile again = parseDesignFile(designFileText(file), "again.tav4");
    QCOMPARE(again.coils, file.coils);
}

// A file of a format after the earlier one keeps its texts: a lone m there is refused on
// reading the coils, as everywhere else.
void TestQuantityText::currentFormatKeepsTheLoneMetre()
{
    if (designFileFormat <= designFileFormatOfMilliLengths)
        QSKIP("the design files are still of the format that read a lone m as milli");
    QByteArray current = earlierCoilsFile;
    current.replace("\"format\": 1", "\"format\": " + QByteArray::number(designFileFormat));
    const DesignFile file = parseDesignFile(current.toStdString(), "current.tav4");
    QCOMPARE(file.coils.at("secondary-diameter"), "160m");
    QVERIFY_THROWS_EXCEPTION(InputTextError,
                             coilSetFromCoilTexts(file.coils, coilFileFieldName("current.tav4")));
}

QTEST_GUILESS_MAIN(TestQuantityText)
#include "tst_quantitytext.moc"
