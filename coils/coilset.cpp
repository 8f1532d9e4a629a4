// SPDX-License-Identifier: GPL-3.0-or-later
#include "coilset.h"

#include "coilcoupling.h"
#include "coilerror.h"
#include "coilgeometry.h"
#include "medhurst.h"
#include "skineffect.h"

#include <cmath>

// Checks a whole resonator and computes its figures. coilFigures runs checkCoilSet first, so the
// later steps work on a geometry that has passed. The inductances and capacitances then give f2,
// and f2 is the frequency at which the resistance and Q of both coils are taken, so it must be
// known before either Q.
std::optional<TopLoad> CoilSet::placedTopLoad() const
{
    return secondaryInPlace().placedTopLoad();
}

SecondaryInPlace CoilSet::secondaryInPlace() const
{
    SecondaryInPlace s;
    s.coil = secondary;
    s.base = base;
    s.topLoad = topLoad;
    s.gap = gap;
    return s;
}

WholeSecondary CoilSet::wholeSecondary(bool inPlace) const
{
    return { secondary, base, topLoad, gap, inPlace };
}

void checkCoilSet(const CoilSet &set)
{
    checkSolenoid(set.secondary);
    checkPrimary(set.primary);
    requireHeight("secondary base", set.base);
    requireHeight("height", set.height);
    requireHeight("top load gap", set.gap);
    // The plane lies at base - height: a base of 0.1 m with a height of 0.15 m puts it at -0.05 m,
    // under the ground.
    if (set.primaryPlane() < 0)
        throw CoilError("secondary base: at " + lengthText(set.base) + " the primary's plane "
                        + lengthText(set.height) + " below its lowest turn lies under the ground");
    if (set.topLoad) {
        if (!(set.gap >= 0))
            throw CoilError("top load gap: the top load would reach below the coil's top turn");
        // The placed load is checked, not the stored one, because its height above the ground
        // follows from base, length and gap.
        checkTopLoad(*set.placedTopLoad());
    }
    const Winding winding = primaryWinding(set.primary);
    // lowestClearHeight is empty only when the secondary passes through every turn; no turn
    // overlaps it then, so inside this branch there is a height to show.
    if (coilsOverlap(winding, set.secondary, set.height))
        throw CoilError("height: at " + lengthText(set.height)
                        + " the secondary's wire overlaps the primary's; it clears the primary "
                          "from a height of "
                        + lengthText(*lowestClearHeight(winding, set.secondary)) + " up");
}

CoilFigures coilFigures(const CoilSet &set)
{
    checkCoilSet(set);
    CoilFigures f;
    f.L2 = solenoidInductance(set.secondary);
    f.L2Sheet = sheetInductance(set.secondary).corrected;
    f.selfCapacitance = medhurstCapacitance(set.secondary);
    if (const std::optional<TopLoad> load = set.placedTopLoad())
        f.topLoadCapacitance = topLoadCapacitance(*load);
    f.C2 = designC2(f.topLoadCapacitance, f.selfCapacitance);
    f.f2 = selfResonance(f.L2, f.C2);
    f.selfResonance = selfResonance(f.L2, f.selfCapacitance);
    const Solenoid &s = set.secondary;
    f.Q2 = qualityFactor(f.L2, wireResistance(s.wireLength(), s.wireDiameter, f.f2), f.f2);
    const Winding winding = primaryWinding(set.primary);
    f.L1 = windingInductance(winding);
    f.M = coilMutualInductance(winding, s, set.height);
    f.k12 = f.M / std::sqrt(f.L1 * f.L2);
    const long double R1
        = wireResistance(windingWireLength(winding), set.primary.wireDiameter, f.f2);
    f.Q1 = qualityFactor(f.L1, R1, f.f2);
    return f;
}
