// SPDX-License-Identifier: GPL-3.0-or-later
// The roots of a smooth function on an interval: bracketed on a grid, with a second look
// inside each grid step where the slope changes sign, and refined to the last bit.
#pragma once

#include <array>
#include <cmath>
#include <vector>

template<class T> struct Root
{
    T t;
    bool rising; // the function passes from negative to positive
};

// The root of f in [a, b] where f(a) and f(b) differ in sign (fa = f(a)): safeguarded Newton
// steps inside a bracket that shrinks until it holds no double between its ends.
// f(t) gives {value, slope} as std::array<T, 2>.
template<class T, class F> T refineRoot(const F &f, T a, T b, T fa)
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

// The roots of f on grid[0] < t <= grid.back(): a sign change between two grid points is one
// root; where f keeps its sign but its slope changes sign, the extremum of f is found first
// and two roots are taken when f passes zero there. `values` holds f at the grid points.
template<class T, class F, class S>
std::vector<Root<T>> scanRoots(const F &f, const S &slope, const std::vector<T> &grid,
                               const std::vector<std::array<T, 2>> &values)
{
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
        if (fa != 0 && fb != 0 && (fa < 0) == (fb < 0) && sa != 0 && (sa < 0) != (sb < 0)) {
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
