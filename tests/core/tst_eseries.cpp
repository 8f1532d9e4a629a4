// SPDX-License-Identifier: GPL-3.0-or-later
// The E-series tables against the values of IEC 60063, and the neighbours of a value.
#include "eseries.h"

#include <QTest>

#include <vector>

// Checks the preferred-value tables and the search for the series values on either side of a given
// value. The table and neighbour tests are data-driven: a _data slot fills rows, and Qt Test runs
// the slot of the same name once per row. The series travels through the rows as an int and is
// cast back to ESeries before use. The macro lets QFETCH and addColumn carry a whole vector as one
// column.
Q_DECLARE_METATYPE(std::vector<int>)

class TestESeries : public QObject
{
    Q_OBJECT

private slots:
    void tables_data();
    void tables();
    void neighbours_data();
    void neighbours();
    void names();
};

void TestESeries::tables_data()
{
    QTest::addColumn<int>("series");
    QTest::addColumn<std::vector<int>>("values");
    // clang-format off
    QTest::newRow("E6") << int(ESeries::E6) << std::vector<int> { 10, 15, 22, 33, 47, 68 };
    QTest::newRow("E12") << int(ESeries::E12) << std::vector<int> {
        10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82 };
    QTest::newRow("E24") << int(ESeries::E24) << std::vector<int> {
        10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39, 43, 47, 51, 56, 62, 68, 75,
        82, 91 };
    // Entries have three digits from here on, so a decade starts at 100, while in the series above
    // it starts at 10.
    QTest::newRow("E48") << int(ESeries::E48) << std::vector<int> {
        100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169, 178, 187, 196, 205, 215, 226,
        237, 249, 261, 274, 287, 301, 316, 332, 348, 365, 383, 402, 422, 442, 464, 487, 511, 536,
        562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953 };
    QTest::newRow("E96") << int(ESeries::E96) << std::vector<int> {
        100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143, 147, 150,
        154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232,
        237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357,
        365, 374, 383, 392, 402, 412, 422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549,
        562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732, 750, 768, 787, 806, 825, 845,
        866, 887, 909, 931, 953, 976 };
    // clang-format on
}

void TestESeries::tables()
{
    QFETCH(int, series);
    QFETCH(std::vector<int>, values);
    const std::span<const int> table = seriesValues(ESeries(series));
    // The span is copied into a vector so that one comparison covers length, order and every
    // entry.
    QCOMPARE(std::vector<int>(table.begin(), table.end()), values);
}

void TestESeries::neighbours_data()
{
    QTest::addColumn<int>("series");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    // clang-format off
    QTest::newRow("E24 360 pF is a series value") << int(ESeries::E24) << 3.6e-10 << 3.6e-10 << 3.6e-10;
    QTest::newRow("E24 15.8625 mH")             << int(ESeries::E24) << 15.8625e-3 << 15e-3 << 16e-3;
    // 9.5 lies above 91, the last E24 entry, so the upper neighbour is the 10 of the next decade.
    QTest::newRow("E24 above 91: next decade")   << int(ESeries::E24) << 9.5e-9 << 9.1e-9 << 10e-9;
    QTest::newRow("E24 below 10: decade below")  << int(ESeries::E24) << 0.99e-6 << 0.91e-6 << 1e-6;
    QTest::newRow("E6 1333 pF")                  << int(ESeries::E6) << 1.3333e-9 << 1.0e-9 << 1.5e-9;
    QTest::newRow("E12 1 nF exactly")            << int(ESeries::E12) << 1e-9 << 1e-9 << 1e-9;
    QTest::newRow("E48 418.6 pF")                << int(ESeries::E48) << 418.6e-12 << 402e-12 << 422e-12;
    QTest::newRow("E96 above 976")               << int(ESeries::E96) << 9.9e-3 << 9.76e-3 << 10e-3;
    QTest::newRow("E96 8.78486 mH")              << int(ESeries::E96) << 8.78486e-3 << 8.66e-3 << 8.87e-3;
    // An exact power of ten must come back as itself on both sides, not with the 976 of the decade
    // below as its lower neighbour.
    QTest::newRow("E96 a value of 1e6")          << int(ESeries::E96) << 1e6 << 1e6 << 1e6;
    // clang-format on
}

void TestESeries::neighbours()
{
    QFETCH(int, series);
    QFETCH(double, value);
    QFETCH(double, lower);
    QFETCH(double, upper);
    const SeriesNeighbours neighbours = seriesNeighbours(value, ESeries(series));
    // The quotient makes the tolerance relative. With values near 1e-10 an absolute limit of 1e-12
    // would accept errors of a percent, whereas here 3.6e-10 may be off by only about 3.6e-22.
    QVERIFY2(std::abs(neighbours.lower / lower - 1) < 1e-12,
             qPrintable(QString::number(neighbours.lower, 'g', 17)));
    QVERIFY2(std::abs(neighbours.upper / upper - 1) < 1e-12,
             qPrintable(QString::number(neighbours.upper, 'g', 17)));
}

void TestESeries::names()
{
    QCOMPARE(seriesFromName("E48"), std::optional(ESeries::E48));
    QCOMPARE(QString(seriesName(ESeries::E12)), QString("E12"));
    // Names must match exactly, including case. Anything else gives an empty optional, not a
    // default series.
    QCOMPARE(seriesFromName("e24"), std::nullopt);
    QCOMPARE(seriesFromName("E192"), std::nullopt);
    QCOMPARE(seriesFromName(""), std::nullopt);
}

QTEST_GUILESS_MAIN(TestESeries)
#include "tst_eseries.moc"
