// SPDX-License-Identifier: GPL-3.0-or-later
#include "primary.h"

#include "coilerror.h"
#include "coilgeometry.h"

#include <cmath>
#include <numbers>

// A primary's shape is reduced to a radial and an axial step per turn, and from these come its
// circles, its top and its outer radius. The three shapes thus differ only in their steps, and
// later sums see just a list of weighted circles. The geometry functions do not check their input,
// so checkPrimary has to come first.
const char *primaryKindName(PrimaryKind kind)
{
    switch (kind) {
    case PrimaryKind::Spiral:
        return "spiral";
    case PrimaryKind::Helix:
        return "helix";
    case PrimaryKind::Cone:
        return "cone";
    }
    return "spiral";
}

std::optional<PrimaryKind> primaryKindFromName(const std::string &name)
{
    // The names are compared exactly, through the same function that prints them, so the two
    // directions cannot drift apart.
    for (const PrimaryKind kind : { PrimaryKind::Spiral, PrimaryKind::Helix, PrimaryKind::Cone })
        if (name == primaryKindName(kind))
            return kind;
    return std::nullopt;
}

void checkPrimaryShape(const Primary &coil)
{
    requirePositive("primary inner diameter", coil.innerDiameter);
    requirePositive("primary wire", coil.wireDiameter);
    requirePositive("primary pitch", coil.pitch);
    requireWireFits("primary pitch", coil.pitch, coil.wireDiameter);
    if (!(coil.wireDiameter < coil.innerDiameter))
        throw CoilError("primary wire: " + lengthText(coil.wireDiameter)
                        + " is not thinner than the inner diameter "
                        + lengthText(coil.innerDiameter));
    // The angle matters only for a cone, so other kinds may hold any value there.
    if (coil.kind == PrimaryKind::Cone && !(coil.angleDegrees > 0 && coil.angleDegrees < 90))
        throw CoilError("primary angle: a cone rises at more than 0 and less than 90 degrees "
                        "(0 is a spiral, 90 a helix)");
}

void checkPrimary(const Primary &coil)
{
    checkPrimaryShape(coil);
    // The upper bound also limits how many circles primaryWinding allocates; a NaN count fails
    // here.
    if (!(coil.turns > 0 && coil.turns <= 1000))
        throw CoilError("primary turns: more than 0 and at most 1000 are expected");
}

namespace {

// Radial and axial steps (m) from one turn to the next.
void primarySteps(const Primary &coil, long double &radial, long double &axial)
{
    switch (coil.kind) {
    case PrimaryKind::Spiral:
        radial = coil.pitch;
        axial = 0;
        return;
    case PrimaryKind::Helix:
        radial = 0;
        axial = coil.pitch;
        return;
    case PrimaryKind::Cone: {
        const long double angle = coil.angleDegrees * std::numbers::pi_v<long double> / 180;
        // At a pitch of 10 mm and 30 degrees, each turn goes 8.66 mm outwards and 5 mm up.
        radial = coil.pitch * std::cos(angle);
        axial = coil.pitch * std::sin(angle);
        return;
    }
    }
}

// The number of circles: the whole turns and one for a fraction.
size_t circleCount(const Primary &coil)
{
    return size_t(std::ceil(coil.turns));
}

} // namespace

Winding primaryWinding(const Primary &coil)
{
    long double radial = 0;
    long double axial = 0;
    primarySteps(coil, radial, axial);
    Winding winding;
    winding.wireDiameter = coil.wireDiameter;
    const size_t count = circleCount(coil);
    winding.turns.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const auto n = (long double)(i);
        // For 7.25 turns there are 8 circles: indices 0 to 6 get weight 1 and index 7 gets 0.25. A
        // whole count ends with a full turn.
        const long double weight = std::min(1.0L, coil.turns - n);
        winding.turns.push_back({ coil.innerRadius() + n * radial, n * axial, weight });
    }
    return winding;
}

long double primaryInductance(const Primary &coil)
{
    return windingInductance(primaryWinding(coil));
}

long double primaryTop(const Primary &coil)
{
    long double radial = 0;
    long double axial = 0;
    primarySteps(coil, radial, axial);
    // A tapped turn sits a full step above the one before it, so 7.25 turns reach 7 steps. The
    // turns must be more than 0, or the unsigned subtraction wraps.
    return (long double)(circleCount(coil) - 1) * axial;
}

long double primaryOuterRadius(const Primary &coil)
{
    long double radial = 0;
    long double axial = 0;
    primarySteps(coil, radial, axial);
    // For a helix the radial step is 0 and this is the inner radius.
    return coil.innerRadius() + (long double)(circleCount(coil) - 1) * radial;
}
