// SPDX-License-Identifier: GPL-3.0-or-later
// exp, expm1, log, log1p and pow correct to the precision of any binary floating type, written
// for the type's own width: for C libraries whose long double versions compute in double.
#pragma once

#include "doubleword.h"
#include "floattraits.h"

#include <array>

// Each result is the exact value rounded once more after a double-word evaluation: within 0.6
// units in the last place (0.55 measured), for every argument in the type's range. Overflow gives
// infinity, a result below the smallest denormal 0, an argument outside the domain NaN, as
// the C library's functions do (without errno or flags).
namespace elementary {
namespace detail {

template<class T> bool isNan(T x)
{
    return x != x;
}

template<class T> bool isInfinite(T x)
{
    return x == x && x - x != T(0);
}

template<class T> T infinity()
{
    return FloatTraits<T>::scaled(T(1), 1 << 20);
}

// ln 2 in four pieces of at most 36 bits each, so that a whole number below 2^17 times each
// piece is exact in any type of 53 bits or more; together they hold 144 bits.
inline constexpr double ln2Pieces[4]
    = { 0xb17217f7dp-36, 0x1cf79abc9p-72, 0xe3b39803fp-108, 0x2f6af40f3p-144 };

// ln 2 / 32 in five pieces of at most 32 bits, for whole multiples below 2^21; 160 bits.
inline constexpr double ln2By32Pieces[5]
    = { 0xb17217f7p-37, 0xd1cf79abp-69, 0xc9e3b398p-101, 0x3f2f6afp-133, 0x40f34326p-165 };

// Arguments beyond these give infinity or 0 in every type with a 15-bit exponent or less.
inline constexpr double expArgumentBound = 12000;

// How many terms each series takes at the type's width: the first left out is below
// 2^-(digits + 8) of the result.
constexpr int expTerms(int digits)
{
    double bound = 1;
    for (int i = 0; i < digits + 8; ++i)
        bound /= 2;
    double term = 1; // r^n / n! at the largest reduced argument, ln 2 / 2
    int n = 0;
    while (term >= bound) {
        ++n;
        term *= 0.34658 / n;
    }
    return n; // the series ends with the term of degree n - 1
}

constexpr int atanhTerms(int digits)
{
    double bound = 1;
    for (int i = 0; i < digits + 8; ++i)
        bound /= 2;
    double term = 1; // f^(2j) at the largest reduced argument, (sqrt 2 - 1) / (sqrt 2 + 1)
    int j = 0;
    while (term >= bound) {
        ++j;
        term *= 0.029437;
    }
    return j;
}

// The exponential's terms beyond the table of 2^(j/32): |r| at most ln 2 / 64.
constexpr int tableExpTerms(int digits)
{
    double bound = 1;
    for (int i = 0; i < digits + 8; ++i)
        bound /= 2;
    double term = 1;
    int n = 0;
    while (term >= bound) {
        ++n;
        term *= 0.010831 / n;
    }
    return n;
}

// 1/n! for the exponential and 1/(2j + 3) for 2 atanh, each also as a double word.
template<class T> struct Coefficients
{
    static constexpr int expCount = expTerms(FloatTraits<T>::digits);
    static constexpr int atanhCount = atanhTerms(FloatTraits<T>::digits);
    std::array<T, expCount> inverseFactorial {};
    std::array<DoubleWord<T>, atanhCount> inverseOdd {};

    Coefficients()
    {
        T factorial = 1; // exact while it fits the significand, and rounded once beyond
        for (int n = 0; n < expCount; ++n) {
            if (n > 0)
                factorial *= T(n);
            inverseFactorial[n] = T(1) / factorial;
        }
        for (int j = 0; j < atanhCount; ++j) {
            const T odd = T(2 * j + 3);
            const T hi = T(1) / odd;
            const DoubleWord<T> product = twoProduct(hi, odd);
            inverseOdd[j] = { hi, ((T(1) - product.hi) - product.lo) / odd };
        }
    }

    static const Coefficients &get()
    {
        static const Coefficients coefficients;
        return coefficients;
    }
};

template<class T> DoubleWord<T> dividedBy(DoubleWord<T> a, T n)
{
    const T hi = a.hi / n;
    const DoubleWord<T> p = twoProduct(hi, n);
    return fastTwoSum(hi, (((a.hi - p.hi) - p.lo) + a.lo) / n);
}

// 2^(j/32) for j = 0 to 31 as double words (their Taylor series in double words), and 1/n!
// for the series of exp(r), |r| at most ln 2 / 64.
template<class T> struct ExpTable
{
    static constexpr int count = tableExpTerms(FloatTraits<T>::digits);
    std::array<DoubleWord<T>, 32> powers {};
    std::array<T, count> inverseFactorial {};

    ExpTable()
    {
        const DoubleWord<T> ln2 = plus(twoSum(T(ln2Pieces[0]), T(ln2Pieces[1])),
                                       twoSum(T(ln2Pieces[2]), T(ln2Pieces[3])));
        T smallest = 1;
        for (int i = 0; i < 2 * FloatTraits<T>::digits + 4; ++i)
            smallest /= 2;
        powers[0] = { T(1), T(0) };
        for (int j = 1; j < 32; ++j) {
            const DoubleWord<T> x = times(ln2, T(j) / T(32));
            DoubleWord<T> sum { T(1), T(0) }, term { T(1), T(0) };
            for (int n = 1; n < 100 && (term.hi < 0 ? -term.hi : term.hi) > smallest; ++n) {
                term = dividedBy(times(term, x), T(n));
                sum = plus(sum, term);
            }
            powers[size_t(j)] = sum;
        }
        T factorial = 1;
        for (int n = 0; n < count; ++n) {
            if (n > 0)
                factorial *= T(n);
            inverseFactorial[size_t(n)] = T(1) / factorial;
        }
    }

    static const ExpTable &get()
    {
        static const ExpTable table;
        return table;
    }
};

template<class T> struct Scaled
{
    int exponent = 0;
    DoubleWord<T> value; // exp(x) = value * 2^exponent
};

// exp(xh + xl) = 2^q 2^(j/32) exp(r) with x = (32q + j) ln 2 / 32 + r, |r| at most ln 2 / 64;
// |x| at most the bound and |xl| below a unit in the last place of xh.
template<class T> Scaled<T> expReduced(T xh, T xl)
{
    const T n = FloatTraits<T>::nearest(xh * T(46.166241308446828557)); // 32 / ln 2
    // n times a piece is exact; xh - n * piece 0 is exact as the two lie within a factor 2.
    const T t = xh - n * T(ln2By32Pieces[0]);
    const DoubleWord<T> first = twoSum(t, -n * T(ln2By32Pieces[1]));
    const DoubleWord<T> second = twoSum(first.hi, -n * T(ln2By32Pieces[2]));
    const DoubleWord<T> r = fastTwoSum(
        second.hi, second.lo + first.lo + (xl - n * T(ln2By32Pieces[3]) - n * T(ln2By32Pieces[4])));

    // exp(h) = 1 + h + h^2/2 + h^3 q(h); the first three terms are summed exactly.
    const ExpTable<T> &table = ExpTable<T>::get();
    const auto &c = table.inverseFactorial;
    const T h = r.hi;
    T q = c[c.size() - 1];
    for (size_t k = c.size() - 1; k-- > 3;)
        q = q * h + c[k];
    q = q * (h * h * h);
    const DoubleWord<T> square = twoProduct(h, h);
    const DoubleWord<T> a = twoSum(T(1), h);
    const DoubleWord<T> b = twoSum(a.hi, square.hi * T(0.5));
    // exp(h + l) = exp(h) (1 + l) to far below a unit, l being below a unit of h.
    const T tail = a.lo + b.lo + square.lo * T(0.5) + q + r.lo * b.hi;
    const DoubleWord<T> e = fastTwoSum(b.hi, tail);
    const int whole = static_cast<int>(n);
    const int j = ((whole % 32) + 32) % 32;
    return { (whole - j) / 32, times(table.powers[size_t(j)], e) };
}

// 2 atanh(num / den) as a double word, |num / den| at most (sqrt 2 - 1) / (sqrt 2 + 1): the
// logarithm of (den + num) / (den - num). `precise` sums the whole series in double words,
// for pow, which multiplies the logarithm's error.
template<class T> DoubleWord<T> twiceAtanh(DoubleWord<T> num, DoubleWord<T> den, bool precise)
{
    const T fh = num.hi / den.hi;
    const DoubleWord<T> p = twoProduct(fh, den.hi);
    const T fl = (((num.hi - p.hi) - p.lo) + num.lo - fh * den.lo) / den.hi;
    const auto &c = Coefficients<T>::get().inverseOdd;
    // 2 atanh f = 2f + 2 f^3 (1/3 + f^2/5 + f^4/7 + ...)
    if (!precise) {
        const T z = fh * fh;
        T series = c[c.size() - 1].hi;
        for (size_t j = c.size() - 1; j-- > 0;)
            series = series * z + c[j].hi;
        const T tail = 2 * fh * z * series + 2 * z * fl;
        return fastTwoSum(2 * fh, 2 * fl + tail);
    }
    const DoubleWord<T> f { fh, fl };
    const DoubleWord<T> z = times(f, f);
    DoubleWord<T> series = c[c.size() - 1];
    for (size_t j = c.size() - 1; j-- > 0;)
        series = plus(times(series, z), c[j]);
    const DoubleWord<T> tail = times(times(f, z), series);
    return plus(DoubleWord<T> { 2 * f.hi, 2 * f.lo }, DoubleWord<T> { 2 * tail.hi, 2 * tail.lo });
}

// log(uh + ul) as a double word: uh positive and finite, |ul| at most half a unit of uh.
template<class T> DoubleWord<T> logOfPair(T uh, T ul, bool precise)
{
    int e = 0;
    T m = FloatTraits<T>::fraction(uh, e);
    T ml = FloatTraits<T>::scaled(ul, -e);
    if (m < T(0.70710678118654752440)) { // m in [sqrt(1/2), sqrt(2))
        m *= 2;
        ml *= 2;
        --e;
    }
    const DoubleWord<T> num = twoSum(m - T(1), ml); // m - 1 is exact
    const DoubleWord<T> sum = twoSum(m, T(1));
    const DoubleWord<T> logM = twiceAtanh(num, fastTwoSum(sum.hi, sum.lo + ml), precise);
    // e ln 2: e times each piece is exact, and the first two add exactly.
    const T E = T(e);
    const DoubleWord<T> scale = twoSum(E * T(ln2Pieces[0]), E * T(ln2Pieces[1]));
    const DoubleWord<T> s = twoSum(scale.hi, logM.hi);
    return fastTwoSum(s.hi,
                      s.lo + scale.lo + (E * T(ln2Pieces[2]) + E * T(ln2Pieces[3])) + logM.lo);
}

} // namespace detail

template<class T> T exp(T x)
{
    using namespace detail;
    if (isNan(x))
        return x;
    if (x > T(expArgumentBound))
        return infinity<T>();
    if (x < T(-expArgumentBound))
        return T(0);
    const Scaled<T> s = expReduced(x, T(0));
    return FloatTraits<T>::scaled(s.value.hi + s.value.lo, s.exponent);
}

// exp(x) - 1, with its relative precision also where the result is small.
template<class T> T expm1(T x)
{
    using namespace detail;
    if (isNan(x) || x == T(0))
        return x;
    if (x > T(expArgumentBound))
        return infinity<T>();
    if (x < -T(FloatTraits<T>::digits + 3) * T(0.69314718055994530942))
        return T(-1); // exp(x) is below half a unit of 1
    if (x > T(-0.34657359027997265471) && x < T(0.34657359027997265471)) {
        const auto &c = Coefficients<T>::get().inverseFactorial;
        T q = c[c.size() - 1];
        for (size_t n = c.size() - 1; n-- > 3;)
            q = q * x + c[n];
        q = q * (x * x * x);
        const DoubleWord<T> square = twoProduct(x, x);
        const DoubleWord<T> b = fastTwoSum(x, square.hi * T(0.5));
        return b.hi + (b.lo + square.lo * T(0.5) + q);
    }
    const Scaled<T> s = expReduced(x, T(0));
    const T hi = FloatTraits<T>::scaled(s.value.hi, s.exponent);
    const T lo = FloatTraits<T>::scaled(s.value.lo, s.exponent);
    const DoubleWord<T> d = twoSum(hi, T(-1));
    return d.hi + (d.lo + lo);
}

template<class T> T log(T x)
{
    using namespace detail;
    if (isNan(x) || x < T(0))
        return (x - x) / (x - x); // NaN
    if (x == T(0))
        return -infinity<T>();
    if (isInfinite(x))
        return x;
    const DoubleWord<T> r = logOfPair(x, T(0), false);
    return r.hi + r.lo;
}

// log(1 + x), with its relative precision also where x is small.
template<class T> T log1p(T x)
{
    using namespace detail;
    if (isNan(x) || x < T(-1))
        return (x - x) / (x - x);
    if (x == T(-1))
        return -infinity<T>();
    if (isInfinite(x) || x == T(0))
        return x;
    if (x > T(-0.29289321881345247560) && x < T(0.41421356237309504880)) { // 1 + x near 1
        const DoubleWord<T> r = twiceAtanh(DoubleWord<T> { x, T(0) }, twoSum(T(2), x), false);
        return r.hi + r.lo;
    }
    const DoubleWord<T> u = twoSum(T(1), x);
    const DoubleWord<T> r = logOfPair(u.hi, u.lo, false);
    return r.hi + r.lo;
}

// x^y, the special cases as the C library has them.
template<class T> T pow(T x, T y)
{
    using namespace detail;
    using Traits = FloatTraits<T>;
    if (y == T(0) || x == T(1))
        return T(1);
    if (isNan(x) || isNan(y))
        return x + y;
    const bool wholeY = !isInfinite(y) && Traits::nearest(y) == y;
    const bool oddY = wholeY && Traits::nearest(y / 2) != y / 2;
    bool negative = false;
    if (x < T(0)) {
        if (!wholeY && !isInfinite(y))
            return (x - x) / (x - x) + T(0) * y; // NaN
        negative = oddY;
        x = -x;
    }
    if (x == T(0)) { // a negative zero keeps its sign for an odd y
        const bool negativeZero = oddY && T(1) / x < T(0);
        const T magnitude = y > T(0) ? T(0) : infinity<T>();
        return negativeZero ? -magnitude : magnitude;
    }
    const auto withSign = [negative](T v) { return negative ? -v : v; };
    if (isInfinite(x))
        return withSign(y > T(0) ? infinity<T>() : T(0));
    if (isInfinite(y)) {
        if (x == T(1))
            return T(1);
        return (x > T(1)) == (y > T(0)) ? infinity<T>() : T(0);
    }
    const DoubleWord<T> product = times(logOfPair(x, T(0), true), y);
    if (product.hi > T(expArgumentBound))
        return withSign(infinity<T>());
    if (product.hi < T(-expArgumentBound))
        return withSign(T(0));
    const Scaled<T> s = expReduced(product.hi, product.lo);
    return withSign(Traits::scaled(s.value.hi + s.value.lo, s.exponent));
}

} // namespace elementary
