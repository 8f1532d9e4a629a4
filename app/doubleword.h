// SPDX-License-Identifier: GPL-3.0-or-later
// Double-word arithmetic: a value as the unevaluated sum of two floating values, for results
// that must carry more bits than the type has until their last rounding.
#pragma once

#include "floattraits.h"

// hi + lo with |lo| at most half a unit in the last place of hi.
template<class T> struct DoubleWord
{
    T hi = 0;
    T lo = 0;
};

// a + b exactly (Knuth), for any magnitudes. The sums must not be contracted or reordered,
// which the project's flags guarantee.
template<class T> DoubleWord<T> twoSum(T a, T b)
{
    const T sum = a + b;
    const T bPart = sum - a;
    return { sum, (a - (sum - bPart)) + (b - bPart) };
}

// a + b exactly when |a| >= |b| (or a is 0).
template<class T> DoubleWord<T> fastTwoSum(T a, T b)
{
    const T sum = a + b;
    return { sum, b - (sum - a) };
}

// a * b exactly (Dekker, with Veltkamp's split into halves of the type's width), while the
// product neither overflows nor underflows.
template<class T> DoubleWord<T> twoProduct(T a, T b)
{
    constexpr int half = (FloatTraits<T>::digits + 1) / 2;
    const T splitter = FloatTraits<T>::scaled(T(1), half) + T(1);
    const auto split = [splitter](T x) {
        const T scaled = splitter * x;
        const T high = scaled - (scaled - x);
        return DoubleWord<T> { high, x - high };
    };
    const T product = a * b;
    const DoubleWord<T> x = split(a), y = split(b);
    return { product, ((x.hi * y.hi - product) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo };
}

// A double-word value times a plain one, to about twice the type's precision.
template<class T> DoubleWord<T> times(DoubleWord<T> a, T b)
{
    const DoubleWord<T> p = twoProduct(a.hi, b);
    return fastTwoSum(p.hi, p.lo + a.lo * b);
}

// The sum of two double-word values, to about twice the type's precision.
template<class T> DoubleWord<T> plus(DoubleWord<T> a, DoubleWord<T> b)
{
    const DoubleWord<T> s = twoSum(a.hi, b.hi);
    return fastTwoSum(s.hi, s.lo + a.lo + b.lo);
}

// The product of two double-word values, to about twice the type's precision.
template<class T> DoubleWord<T> times(DoubleWord<T> a, DoubleWord<T> b)
{
    const DoubleWord<T> p = twoProduct(a.hi, b.hi);
    return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}
