// SPDX-License-Identifier: GPL-3.0-or-later
// The number code written for any long double, run here at the two widths it serves: the
// 80-bit extended type and binary128 (GCC's __float128), each against an independent oracle:
// MPFR for the elementary functions, libquadmath's printf for the digits, GCC's software
// binary128 for the multiplication and division.
#include "binary128.h"
#include "decimalexpansion.h"
#include "elementary.h"

#include <QTest>

#include <mpfr.h>
#include <quadmath.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

using Quad = __float128;

template<> struct FloatTraits<Quad>
{
    static constexpr int digits = 113;
    static Quad scaled(Quad x, int exponent) { return scalbnq(x, exponent); }
    static Quad fraction(Quad x, int &exponent) { return frexpq(x, &exponent); }
    static Quad nearest(Quad x) { return rintq(x); }
};

namespace {

// A value into MPFR exactly: a binary128 value as the sum of three doubles of its fraction.
void setExactly(mpfr_t out, long double x)
{
    mpfr_set_ld(out, x, MPFR_RNDN);
}

void setExactly(mpfr_t out, Quad x)
{
    int exponent = 0;
    Quad rest = frexpq(x, &exponent);
    mpfr_set_d(out, 0, MPFR_RNDN);
    for (int i = 0; i < 3; ++i) {
        const double part = double(rest);
        mpfr_add_d(out, out, part, MPFR_RNDN);
        rest -= part;
    }
    mpfr_mul_2si(out, out, exponent, MPFR_RNDN);
}

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// The error of `result` in units in the last place of the exact f(x) at `digits` bits.
template<class T> double errorInUnits(T result, T x, MpfrFunction f, int digits)
{
    mpfr_t exact, got, argument;
    mpfr_inits2(400, exact, got, argument, static_cast<mpfr_ptr>(nullptr));
    setExactly(argument, x);
    f(exact, argument, MPFR_RNDN);
    setExactly(got, result);
    mpfr_sub(got, got, exact, MPFR_RNDN);
    mpfr_mul_2si(got, got, digits - mpfr_get_exp(exact), MPFR_RNDN);
    const double units = std::fabs(mpfr_get_d(got, MPFR_RNDN));
    mpfr_clears(exact, got, argument, static_cast<mpfr_ptr>(nullptr));
    return units;
}

template<class T> T ours(int function, T x)
{
    switch (function) {
    case 0:
        return elementary::exp(x);
    case 1:
        return elementary::expm1(x);
    case 2:
        return elementary::log(x);
    default:
        return elementary::log1p(x);
    }
}

const MpfrFunction oracles[] = { mpfr_exp, mpfr_expm1, mpfr_log, mpfr_log1p };

// The largest error over arguments spread over [lo, hi] (or exp of that, for `logarithmic`).
template<class T>
double worstError(int function, double lo, double hi, bool logarithmic, int digits)
{
    std::mt19937_64 random(uint64_t(function) * 7919 + uint64_t(digits));
    std::uniform_real_distribution<double> uniform(lo, hi);
    double worst = 0;
    for (int i = 0; i < 4000; ++i) {
        const double u = uniform(random);
        // Every bit of the significand used: the double times a factor near 1.
        T x = (logarithmic ? elementary::exp(T(u)) : T(u)) * (T(1) + T(uniform(random)) * T(1e-19));
        worst = std::max(worst, errorInUnits(ours(function, x), x, oracles[function], digits));
    }
    return worst;
}

binary128::Bits bitsOf(Quad x)
{
    binary128::Bits b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

Quad quadOf(binary128::Bits b)
{
    Quad x = 0;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

bool sameValue(binary128::Bits a, binary128::Bits b)
{
    const Quad x = quadOf(a), y = quadOf(b);
    return (x != x && y != y) || a == b;
}

} // namespace

class TestPortableNumbers : public QObject
{
    Q_OBJECT

private slots:
    void elementaryFunctions_data();
    void elementaryFunctions();
    void elementarySpecialValues();
    void power();
    void binary128Arithmetic_data();
    void binary128Arithmetic();
    void binary128QuotientCheck();
    void digitsOfWideValues();
};

void TestPortableNumbers::elementaryFunctions_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<bool>("logarithmic");
    // clang-format off
    QTest::newRow("exp, the whole range")  << 0 << -11000.0 << 11000.0 << false;
    QTest::newRow("exp near 0")            << 0 << -2.0     << 2.0     << false;
    QTest::newRow("expm1 near 0")          << 1 << -1.0     << 1.0     << false;
    QTest::newRow("expm1 tiny")            << 1 << -40.0    << -1.0    << true;
    QTest::newRow("expm1 large")           << 1 << -40.0    << 40.0    << false;
    QTest::newRow("log, the whole range")  << 2 << -11000.0 << 11000.0 << true;
    QTest::newRow("log near 1")            << 2 << 0.5      << 2.0     << false;
    QTest::newRow("log1p near 0")          << 3 << -0.9999  << 3.0     << false;
    QTest::newRow("log1p tiny and large")  << 3 << -60.0    << 60.0    << true;
    // clang-format on
}

// Within 0.6 units in the last place of the exact value (rounded once after a double-word
// evaluation), at 64 and at 113 bits.
void TestPortableNumbers::elementaryFunctions()
{
    QFETCH(int, function);
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(bool, logarithmic);
    const double extended = worstError<long double>(function, lo, hi, logarithmic, 64);
    const double quad = worstError<Quad>(function, lo, hi, logarithmic, 113);
    QVERIFY2(extended < 0.6, qPrintable(QString::number(extended)));
    QVERIFY2(quad < 0.6, qPrintable(QString::number(quad)));
}

void TestPortableNumbers::elementarySpecialValues()
{
    using namespace elementary;
    const long double infinity = HUGE_VALL;
    QCOMPARE(exp(0.0L), 1.0L);
    QCOMPARE(exp(20000.0L), infinity);
    QCOMPARE(exp(-20000.0L), 0.0L);
    QVERIFY(std::isnan(exp(NAN * 1.0L)));
    QVERIFY(std::signbit(expm1(-0.0L)));
    QCOMPARE(expm1(-100.0L), -1.0L);
    QCOMPARE(log(1.0L), 0.0L);
    QCOMPARE(log(0.0L), -infinity);
    QCOMPARE(log(infinity), infinity);
    QVERIFY(std::isnan(log(-1.0L)));
    QCOMPARE(log1p(-1.0L), -infinity);
    QVERIFY(std::isnan(log1p(-2.0L)));
    QVERIFY(std::signbit(log1p(-0.0L)));
    // The smallest denormal's logarithm: the whole range of the exponent.
    QVERIFY(errorInUnits(log(0x1p-16445L), 0x1p-16445L, mpfr_log, 64) < 0.6);
}

void TestPortableNumbers::power()
{
    using namespace elementary;
    const long double infinity = HUGE_VALL;
    // The special cases of the C library's pow.
    QCOMPARE(pow(-2.0L, 3.0L), -8.0L);
    QCOMPARE(pow(-2.0L, 2.0L), 4.0L);
    QVERIFY(std::isnan(pow(-8.0L, 1.0L / 3)));
    QCOMPARE(pow(0.0L, -1.0L), infinity);
    QCOMPARE(pow(-0.0L, -1.0L), -infinity);
    QCOMPARE(pow(NAN * 1.0L, 0.0L), 1.0L);
    QCOMPARE(pow(1.0L, NAN * 1.0L), 1.0L);
    QCOMPARE(pow(0.5L, infinity), 0.0L);
    QCOMPARE(pow(2.0L, -infinity), 0.0L);
    QCOMPARE(pow(10.0L, 5000.0L), infinity);
    // Powers of ten, as the refusals' bounds take them: within one unit of the nearest value.
    for (int n = -4900; n <= 4900; n += 7) {
        mpfr_t exact;
        mpfr_init2(exact, 400);
        mpfr_set_si(exact, 10, MPFR_RNDN);
        mpfr_pow_si(exact, exact, n, MPFR_RNDN);
        const long double nearest = mpfr_get_ld(exact, MPFR_RNDN);
        mpfr_clear(exact);
        const long double result = pow(10.0L, static_cast<long double>(n));
        QVERIFY2(result == nearest || result == std::nextafter(nearest, 0.0L)
                     || result == std::nextafter(nearest, infinity),
                 qPrintable(QString::number(n)));
    }
}

void TestPortableNumbers::binary128Arithmetic_data()
{
    QTest::addColumn<int>("kind");
    // clang-format off
    QTest::newRow("any bits")                   << 0;
    QTest::newRow("fractions of all ones")      << 1; // where emscripten's runtime errs
    QTest::newRow("powers of two over all ones") << 2;
    QTest::newRow("denormals")                  << 3;
    QTest::newRow("near 1")                     << 4;
    QTest::newRow("underflowing results")       << 5;
    QTest::newRow("overflowing results")        << 6;
    QTest::newRow("infinities and NaNs")        << 7;
    QTest::newRow("zeros")                      << 8;
    // clang-format on
}

// Against GCC's software binary128, bit for bit (any NaN for a NaN); the sum where its fast
// path takes the operands.
void TestPortableNumbers::binary128Arithmetic()
{
    QFETCH(int, kind);
    using binary128::Bits;
    const Bits one = 1, fraction = (one << 112) - 1, exponentField = Bits(0x7fff) << 112;
    std::mt19937_64 random(uint64_t(kind) + 101);
    auto draw = [&](bool first) {
        Bits b = (Bits(random()) << 64) | random();
        auto withExponent = [&](unsigned e) { b = (b & ~exponentField) | (Bits(e) << 112); };
        switch (kind) {
        case 1:
            b |= fraction;
            break;
        case 2:
            first ? void(b &= ~fraction) : void(b |= fraction);
            break;
        case 3:
            b &= ~exponentField;
            break;
        case 4:
            withExponent(0x3ffe + unsigned(random() % 3));
            break;
        case 5:
            withExponent(1 + unsigned(random() % 200));
            break;
        case 6:
            withExponent(0x7ffe - unsigned(random() % 200));
            break;
        case 7:
            b |= exponentField;
            if (random() % 2)
                b &= ~fraction;
            break;
        case 8:
            b &= one << 127;
            break;
        default:
            break;
        }
        return b;
    };
    for (int i = 0; i < 100000; ++i) {
        const Bits a = draw(true), b = draw(kind == 7 || kind == 8 ? random() % 2 : false);
        const Quad x = quadOf(a), y = quadOf(b);
        QVERIFY(sameValue(binary128::product(a, b), bitsOf(x * y)));
        QVERIFY(sameValue(binary128::quotient(a, b), bitsOf(x / y)));
        binary128::Bits sum = 0;
        if (binary128::sum(a, b, sum))
            QVERIFY(sameValue(sum, bitsOf(x + y)));
        if (binary128::sum(a, b ^ (binary128::Bits(1) << 127), sum))
            QVERIFY(sameValue(sum, bitsOf(x - y)));
    }
}

// The check of another division's result: true for the correct quotient, false for its
// neighbours.
void TestPortableNumbers::binary128QuotientCheck()
{
    using binary128::Bits;
    std::mt19937_64 random(17);
    int checked = 0;
    for (int i = 0; i < 100000; ++i) {
        Bits a = (Bits(random()) << 64) | random(), b = (Bits(random()) << 64) | random();
        if (i % 2)
            b |= (Bits(1) << 112) - 1;
        const Bits q = bitsOf(quadOf(a) / quadOf(b));
        const unsigned exponent = unsigned(q >> 112) & 0x7fff;
        const Quad x = quadOf(a), y = quadOf(b);
        const bool usable = x == x && y == y && x - x == 0 && y - y == 0 && x != 0 && y != 0
            && exponent != 0 && exponent != 0x7fff;
        QCOMPARE(binary128::isQuotient(a, b, q), usable);
        if (usable) {
            ++checked;
            QVERIFY(!binary128::isQuotient(a, b, q + 1));
            QVERIFY(!binary128::isQuotient(a, b, q - 1));
        }
    }
    QVERIFY(checked > 50000);
}

// FloatStr's digits at 113 bits: the expansion to 17 decimals below 10 and the 18 significant
// digits from 10 to 2^120, each as libquadmath's printf rounds it (to nearest, ties to even).
void TestPortableNumbers::digitsOfWideValues()
{
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> uniform(0, 1);
    for (int i = 0; i < 20000; ++i) {
        const Quad fine = Quad(uniform(random)) * Quad(1 + uniform(random) * 1e-17);
        const Quad below10 = i % 3 == 0 ? fine * 10 : (i % 3 == 1 ? fine * 1e-12 : fine);
        char digits[24] = {};
        const int count = decimalexpansion::fixedDigits(below10, digits);
        char printed[64];
        quadmath_snprintf(printed, sizeof printed, "%.17Qf", below10);
        std::string expected(printed);
        expected.erase(expected.find('.'), 1);
        expected.erase(0, std::min(expected.find_first_not_of('0'), expected.size() - 18));
        QCOMPARE(std::string(digits, size_t(count)), expected);

        const Quad large = scalbnq(Quad(1) + fine, 4 + int(random() % 115));
        char leading[18];
        const int exponent = decimalexpansion::leadingDigits(large, leading);
        quadmath_snprintf(printed, sizeof printed, "%.17Qe", large);
        std::string mantissa(printed);
        std::string got(leading, 18);
        got.insert(got.begin() + 1, '.');
        QCOMPARE(got, mantissa.substr(0, 19));
        QCOMPARE(exponent, std::atoi(printed + 20));
    }
}

QTEST_GUILESS_MAIN(TestPortableNumbers)
#include "tst_portablenumbers.moc"
