// SPDX-License-Identifier: GPL-3.0-or-later
// The C library's long double exp, expm1, log, log1p and pow, and the compiler's runtime
// multiplication and division of long double, replaced where they are not correct to the
// type's precision.
#include "binary128.h"
#include "elementary.h"

#include <cstring>

// Emscripten's C library computes these five in double precision for its 113-bit long double.
// Defined here, they take the place of the library's for every caller in the program: the
// core, the standard library's complex functions and Eigen.
#if defined(__EMSCRIPTEN__)
extern "C" {

long double expl(long double x)
{
    return elementary::exp(x);
}

long double expm1l(long double x)
{
    return elementary::expm1(x);
}

long double logl(long double x)
{
    return elementary::log(x);
}

long double log1pl(long double x)
{
    return elementary::log1p(x);
}

long double powl(long double x, long double y)
{
    return elementary::pow(x, y);
}

// Emscripten's runtime (compiler-rt of LLVM 14) multiplies and divides its software binary128
// wrongly for some operands: (2 - 2^-112)^2 comes out one unit low, and 2^k / (2 - 2^-112)
// twice too large. The multiplication here takes the place of the runtime's; the runtime's
// division (faster than one bit at a time) is kept where a check of its remainder finds it
// right, which the link's --wrap=__divtf3 arranges (and --wrap=__addtf3 for the addition).
long double __multf3(long double a, long double b)
{
    binary128::Bits x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    const binary128::Bits r = binary128::product(x, y);
    long double result = 0;
    std::memcpy(&result, &r, sizeof result);
    return result;
}

long double __real___divtf3(long double a, long double b);
long double __real___addtf3(long double a, long double b);

// The runtime's addition is right but slow (its 128-bit shifts are calls in WebAssembly): the
// common case, normal operands and a normal sum, is added on 64-bit words; subtraction comes
// here too, as the runtime's __subtf3 adds the negated operand.
long double __wrap___addtf3(long double a, long double b)
{
    binary128::Bits x = 0, y = 0, r = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    if (!binary128::sum(x, y, r))
        return __real___addtf3(a, b);
    long double result = 0;
    std::memcpy(&result, &r, sizeof result);
    return result;
}

long double __wrap___divtf3(long double a, long double b)
{
    const long double fast = __real___divtf3(a, b);
    binary128::Bits x = 0, y = 0, q = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    std::memcpy(&q, &fast, sizeof q);
    if (binary128::isQuotient(x, y, q))
        return fast;
    const binary128::Bits r = binary128::quotient(x, y);
    long double result = 0;
    std::memcpy(&result, &r, sizeof result);
    return result;
}

} // extern "C"
#endif
