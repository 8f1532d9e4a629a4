// SPDX-License-Identifier: GPL-3.0-or-later
#include "coilgeometry.h"

#include "coilerror.h"
#include "engineering.h"

#include <cmath>

// Lengths are refused by throwing a CoilError that carries the input's name and the offending size
// as text. The comparisons are mostly written negated so that NaN fails them too.
std::string lengthText(long double metres)
{
    return EngineeringStr(double(metres), "m", 6);
}

void requirePositive(const std::string &input, long double value)
{
    // An infinity or NaN is worded as "the value", since it has no length to print.
    if (!(value > 0) || !std::isfinite(value))
        throw CoilError(input + ": " + (std::isfinite(value) ? lengthText(value) : "the value")
                        + " is not a positive size");
    if (value < smallestLength)
        throw CoilError(input + ": " + lengthText(value) + " is smaller than 1 nm");
    if (value > largestLength)
        throw CoilError(input + ": " + lengthText(value) + " is larger than 1000 km");
}

void requireHeight(const std::string &input, long double value)
{
    if (!(std::fabs(value) <= largestLength))
        throw CoilError(input + ": a height within 1000 km is expected");
}

void requireWireFits(const std::string &input, long double pitch, long double wire)
{
    // Equality passes, as turns may touch. NaN would pass as well, so both sizes go through
    // requirePositive first, as in checkPrimaryShape.
    if (pitch < wire)
        throw CoilError(input + ": " + lengthText(pitch) + " is smaller than the wire "
                        + lengthText(wire) + ", neighbouring turns would overlap");
}
