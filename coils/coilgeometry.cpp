// SPDX-License-Identifier: GPL-3.0-or-later
#include "coilgeometry.h"

#include "coilerror.h"
#include "engineering.h"

#include <cmath>

std::string lengthText(long double metres)
{
    return EngineeringStr(double(metres), "m", 6);
}

void requirePositive(const std::string &input, long double value)
{
    if (!(value > 0) || !std::isfinite(value))
        throw CoilError(input + ": " + (std::isfinite(value) ? lengthText(value) : "the value")
                        + " is not a positive size");
}

void requireWireFits(const std::string &input, long double pitch, long double wire)
{
    if (pitch < wire)
        throw CoilError(input + ": " + lengthText(pitch) + " is smaller than the wire "
                        + lengthText(wire) + ", neighbouring turns would overlap");
}
