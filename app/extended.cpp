// SPDX-License-Identifier: GPL-3.0-or-later
#include "extended.h"

#include <limits>
#include <math.h>

namespace {

Extended result(long double value)
{
    if (std::isnan(value))
        throw FloatFault(FloatFaultKind::InvalidOperation);
    if (std::isinf(value))
        throw FloatFault(FloatFaultKind::Overflow);
    return Extended(value);
}

} // namespace

Extended sqrt(Extended x)
{
    if (x.value() < 0 || std::isnan(x.value()))
        throw FloatFault(FloatFaultKind::InvalidOperation);
    return Extended(std::sqrt(x.value()));
}

Extended sin(Extended x)
{
    if (!std::isfinite(x.value()))
        throw FloatFault(FloatFaultKind::InvalidOperation);
    return Extended(std::sin(x.value()));
}

Extended cos(Extended x)
{
    if (!std::isfinite(x.value()))
        throw FloatFault(FloatFaultKind::InvalidOperation);
    return Extended(std::cos(x.value()));
}

void sinCos(Extended x, Extended &sine, Extended &cosine)
{
    if (!std::isfinite(x.value()))
        throw FloatFault(FloatFaultKind::InvalidOperation);
    long double s = 0, c = 0;
    ::sincosl(x.value(), &s, &c);
    sine = Extended(s);
    cosine = Extended(c);
}

Extended ln(Extended x)
{
    if (x.value() < 0 || std::isnan(x.value()))
        throw FloatFault(FloatFaultKind::InvalidOperation);
    if (x.value() == 0)
        throw FloatFault(FloatFaultKind::DivisionByZero);
    return result(std::log(x.value()));
}

Extended exp(Extended x)
{
    return result(std::exp(x.value()));
}

const char *arithmeticDescription()
{
    switch (std::numeric_limits<long double>::digits) {
    case 64:
        return "80-bit extended precision (64-bit significand)";
    case 113:
        return "128-bit quadruple precision (113-bit significand)";
    case 53:
        return "64-bit double precision (53-bit significand)";
    default:
        return "long double";
    }
}

Extended abs(Extended x)
{
    return Extended(std::fabs(x.value()));
}

// rint rounds as nearbyint does (to nearest, ties to even) and only also raises the inexact
// flag, which nothing reads; nearbyint's saving of the floating-point environment would cost
// more than the rest of a pixel's mapping in a paint.
int64_t roundToInt64(Extended x)
{
    const long double r = std::rint(x.value());
    // 2^63 is exact in 80 bits; the range is [-2^63, 2^63).
    if (!(r >= -0x1p63L && r < 0x1p63L))
        throw FloatFault(FloatFaultKind::InvalidOperation);
    return static_cast<int64_t>(r);
}

int32_t roundToInt32(Extended x)
{
    const long double r = std::rint(x.value());
    if (!(r >= -0x1p31L && r < 0x1p31L))
        throw FloatFault(FloatFaultKind::InvalidOperation);
    return static_cast<int32_t>(r);
}
