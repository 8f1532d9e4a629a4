// SPDX-License-Identifier: GPL-3.0-or-later
// The roots of a smooth function on an interval: bracketed on a grid, with a second look
// inside each grid step where the slope changes sign, and refined to the last bit.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

template<class T> struct Root
{
    T t;
    bool rising; // the function passes from negative to positive
};

// The root of f in [a, b] where f(a) and f(b) differ in sign (fa = f(a)): safeguarded Newton
// steps inside a bracket, until a Newton step moves the root by no more than `tolerance`
// (by default 256 units in the last place of T, where the rounding of f starts to move it) or the
// bracket holds no number of T between its ends. f(t) gives {value, slope} as std::array<T, 2>.
template<class T, class F> T refineRoot(const F &f, T a, T b, T fa, T tolerance = 0)
{
    T low = a, high = b; // f(low) has the sign of fa
    T t = (a + b) / 2;
    for (int iteration = 0; iteration < 400; ++iteration) {
        const std::array<T, 2> here = f(t);
        if (here[0] == 0)
            return t;
        if ((here[0] < 0) == (fa < 0))
            low = t;
        else
            high = t;
        T next = here[1] != 0 ? t - here[0] / here[1] : low;
        const T lo = std::min(low, high), hi = std::max(low, high);
        const T close = tolerance > 0
            ? tolerance
            : 256 * std::numeric_limits<T>::epsilon() * std::max(std::abs(lo), std::abs(hi));
        if (next >= lo && next <= hi && std::abs(next - t) <= close)
            return next;
        if (!(next > lo && next < hi))
            next = lo + (hi - lo) / 2;
        if (next == t || next <= lo || next >= hi) {
            const T mid = lo + (hi - lo) / 2;
            if (mid <= lo || mid >= hi)
                return std::abs(f(lo)[0]) <= std::abs(f(hi)[0]) ? lo : hi;
            next = mid;
        }
        t = next;
    }
    return t;
}

// Whether the cubic through f and its slope at both ends of a grid step comes within `margin`
// of zero or crosses it inside the step (h the step).
template<class T> bool cubicNearZero(T fa, T sa, T fb, T sb, T h, T margin)
{
    for (int k = 1; k < 8; ++k) {
        const T s = T(k) / 8, s2 = s * s, s3 = s2 * s;
        const T value = (2 * s3 - 3 * s2 + 1) * fa + (s3 - 2 * s2 + s) * h * sa
            + (-2 * s3 + 3 * s2) * fb + (s3 - s2) * h * sb;
        if ((value < 0) != (fa < 0) || std::abs(value) < margin)
            return true;
    }
    return false;
}

// The roots of f on grid[0] < t <= grid.back(): a sign change between two grid points is one
// root; where f keeps its sign but its slope changes sign and the cubic through the step comes
// near zero (within a thousandth of f's largest grid value), the extremum of f is found first
// and two roots are taken when f passes zero there. `values` holds f and its slope at the
// grid points.
template<class T, class F, class S>
std::vector<Root<T>> scanRoots(const F &f, const S &slope, const std::vector<T> &grid,
                               const std::vector<std::array<T, 2>> &values)
{
    T largest = 0;
    for (const std::array<T, 2> &value : values)
        largest = std::max(largest, std::abs(value[0]));
    const T margin = largest / 1000;
    std::vector<Root<T>> roots;
    const auto bracket = [&](T a, T b, T fa, T fb) {
        if (fb == 0) {
            roots.push_back({ b, fa < 0 });
            return;
        }
        if (fa == 0 || (fa < 0) == (fb < 0))
            return;
        roots.push_back({ refineRoot(f, a, b, fa), fa < 0 });
    };
    for (size_t i = 0; i + 1 < grid.size(); ++i) {
        const T a = grid[i], b = grid[i + 1];
        const T fa = values[i][0], fb = values[i + 1][0];
        const T sa = values[i][1], sb = values[i + 1][1];
        if (fa != 0 && fb != 0 && (fa < 0) == (fb < 0) && sa != 0 && (sa < 0) != (sb < 0)
            && cubicNearZero(fa, sa, fb, sb, b - a, margin)) {
            const T c = refineRoot(slope, a, b, sa);
            const T fc = f(c)[0];
            if (fc == 0 || (fc < 0) != (fa < 0)) {
                bracket(a, c, fa, fc);
                if (fc != 0)
                    bracket(c, b, fc, fb);
                continue;
            }
        }
        bracket(a, b, fa, fb);
    }
    return roots;
}
