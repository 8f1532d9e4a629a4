// SPDX-License-Identifier: GPL-3.0-or-later
// The C library's long double exp, expm1, log, log1p and pow, replaced where they are not
// correct to the type's precision.
#include "elementary.h"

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

} // extern "C"
#endif
