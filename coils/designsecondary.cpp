// SPDX-License-Identifier: GPL-3.0-or-later
#include "designsecondary.h"

#include "coilerror.h"
#include "coilgeometry.h"
#include "medhurst.h"
#include "skineffect.h"

SecondaryForDesign secondaryForDesign(const WholeSecondary &s)
{
    checkSolenoid(s.coil);
    SecondaryForDesign d;
    d.selfCapacitance = medhurstCapacitance(s.coil);
    if (s.inPlace) {
        if (!s.base)
            throw CoilError("--in-place: the secondary in place needs the base, the lowest "
                            "turn's height above the ground");
        SecondaryInPlace inPlace;
        inPlace.coil = s.coil;
        inPlace.base = *s.base;
        inPlace.topLoad = s.topLoad;
        if (inPlace.topLoad)
            inPlace.topLoad->height.reset();
        inPlace.gap = s.gap;
        d.inPlace = secondaryInPlace(inPlace);
        d.L2 = d.inPlace->L;
        d.C2 = d.inPlace->C;
        d.f2 = d.inPlace->frequency;
        d.R2 = d.inPlace->R;
        d.Q2 = d.inPlace->Q;
        d.fit = fitSecondaryInPlace(inPlace, *d.inPlace);
        return d;
    }
    if (s.base)
        requireHeight("secondary base", *s.base);
    if (s.topLoad) {
        requireHeight("top load gap", s.gap);
        if (!(s.gap >= 0))
            throw CoilError("top load gap: the top load would reach below the coil's top turn");
        TopLoad load = *s.topLoad;
        if (s.base)
            load.height = *s.base + (s.coil.turns - 1) * s.coil.pitch + s.gap + load.halfHeight();
        else
            load.height.reset();
        d.topLoadCapacitance = topLoadCapacitance(load);
    }
    d.fit = uniformSecondary(s.coil);
    d.L2 = d.fit.L2;
    d.C2 = designC2(d.topLoadCapacitance, d.selfCapacitance);
    d.f2 = selfResonance(d.L2, d.C2);
    d.R2 = wireResistance(s.coil.wireLength(), s.coil.wireDiameter, d.f2);
    d.Q2 = qualityFactor(d.L2, d.R2, d.f2);
    return d;
}
