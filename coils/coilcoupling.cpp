// SPDX-License-Identifier: GPL-3.0-or-later
#include "coilcoupling.h"

#include "coilerror.h"
#include "coilgeometry.h"

#include <cmath>

// Each primary turn is tested against the secondary by its difference in radius, which gives the
// band of heights where the two wires would meet. Both the overlap test and the lowest clear
// height are read from those bands, so they agree at the boundary. The full coupling runs the
// input checks first, then expands the primary into circles, refuses an overlap, and only then
// sums the inductances.
long double coilMutualInductance(const Winding &primary, const Solenoid &secondary,
                                 long double height)
{
    return windingMutualInductance(primary, solenoidWinding(secondary, height));
}

namespace {

// For a primary turn closer in radius to the secondary than the two wires' half thicknesses,
// the half height of the band of secondary heights it blocks; empty when it blocks none.
std::optional<long double> blockedHalfBand(const Filament &turn, long double wires,
                                           const Solenoid &secondary)
{
    // Wire centres closer than this touch. With wires of 3 mm and 1 mm it is 2 mm; a radial
    // difference of 1.2 mm leaves a half band of sqrt(4 - 1.44) = 1.6 mm.
    const long double clearance = wires / 2;
    const long double radial = std::fabs(turn.radius - secondary.radius());
    if (!(radial < clearance))
        return std::nullopt;
    return std::sqrt(clearance * clearance - radial * radial);
}

// The height of the secondary's highest turn above its lowest.
long double windingSpan(const Solenoid &secondary)
{
    return (secondary.turns - 1) * secondary.pitch;
}

} // namespace

bool coilsOverlap(const Winding &primary, const Solenoid &secondary, long double height)
{
    const long double wires = primary.wireDiameter + secondary.wireDiameter;
    for (const Filament &turn : primary.turns) {
        const std::optional<long double> band = blockedHalfBand(turn, wires, secondary);
        // Both comparisons are strict, so wires that just touch do not overlap, and the height
        // from lowestClearHeight itself passes.
        if (band && turn.z + *band > height && turn.z - *band < height + windingSpan(secondary))
            return true;
    }
    return false;
}

std::optional<long double> lowestClearHeight(const Winding &primary, const Solenoid &secondary)
{
    const long double wires = primary.wireDiameter + secondary.wireDiameter;
    std::optional<long double> lowest;
    for (const Filament &turn : primary.turns) {
        const std::optional<long double> band = blockedHalfBand(turn, wires, secondary);
        // The highest upper edge wins, which puts the secondary's lowest turn above every blocking
        // turn.
        if (band)
            lowest = std::max(lowest.value_or(turn.z + *band), turn.z + *band);
    }
    return lowest;
}

CoilCoupling coilCoupling(const Primary &primary, const Solenoid &secondary, long double height)
{
    checkPrimary(primary);
    checkSolenoid(secondary);
    requireHeight("height", height);
    const Winding winding = primaryWinding(primary);
    if (coilsOverlap(winding, secondary, height)) {
        // An overlap means at least one turn has a band, so this optional holds a value when it is
        // dereferenced below.
        const std::optional<long double> clear = lowestClearHeight(winding, secondary);
        throw CoilError("height: at " + lengthText(height)
                        + " the secondary's wire overlaps the primary's; it clears the "
                          "primary from a height of "
                        + lengthText(*clear) + " up");
    }
    CoilCoupling c;
    c.L1 = windingInductance(winding);
    c.L2 = solenoidInductance(secondary);
    c.M = coilMutualInductance(winding, secondary, height);
    c.k12 = c.M / std::sqrt(c.L1 * c.L2);
    return c;
}
