// SPDX-License-Identifier: GPL-3.0-or-later
#include "designsecondary.h"

#include "coilerror.h"
#include "coilgeometry.h"
#include "floatchars.h"
#include "medhurst.h"
#include "skineffect.h"

// Works out the L2, C2, resonance, resistance and Q that a secondary gives a design, with the
// turns a primary is fitted against. A lumped secondary gets them from its uniform winding and
// from Medhurst's capacitance plus the top load's; one in place is solved over the ground first
// and handed to the overload that copies the figures. Both routes fill the same structure, and the
// last function writes its L2 and C2 into the design's input texts.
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
        // A height already on the load is dropped, since placedTopLoad() derives it from the top
        // turn, the gap and half the load's height.
        if (inPlace.topLoad)
            inPlace.topLoad->height.reset();
        inPlace.gap = s.gap;
        return secondaryForDesign(inPlace, secondaryInPlace(inPlace));
    }
    if (s.base)
        requireHeight("secondary base", *s.base);
    if (s.topLoad) {
        requireHeight("top load gap", s.gap);
        // Written as a negation so that a NaN gap is refused as well.
        if (!(s.gap >= 0))
            throw CoilError("top load gap: the top load would reach below the coil's top turn");
        // Over the ground at its place on the coil, or isolated without a base.
        const SecondaryInPlace placed { s.coil, s.base.value_or(0), s.topLoad, s.gap };
        // The dereference holds because the top load is set here. Without a base the 0 only lets
        // the load be placed, and the height that results is cleared again below.
        TopLoad load = *placed.placedTopLoad();
        if (!s.base)
            load.height.reset();
        d.topLoadCapacitance = topLoadCapacitance(load);
    }
    d.fit = uniformSecondary(s.coil);
    d.L2 = d.fit.L2;
    d.C2 = designC2(d.topLoadCapacitance, d.selfCapacitance);
    // The order matters: C2 sets f2, the wire's resistance is taken at f2, and Q2 needs both.
    d.f2 = selfResonance(d.L2, d.C2);
    d.R2 = wireResistance(s.coil.wireLength(), s.coil.wireDiameter, d.f2);
    d.Q2 = qualityFactor(d.L2, d.R2, d.f2);
    return d;
}

SecondaryForDesign secondaryForDesign(const SecondaryInPlace &secondary,
                                      const InPlaceFigures &figures)
{
    SecondaryForDesign d;
    d.selfCapacitance = medhurstCapacitance(secondary.coil);
    d.inPlace = figures;
    // L and C are already the equivalents of the whole secondary, so the top load's own
    // capacitance is not added and topLoadCapacitance stays 0.
    d.L2 = figures.L;
    d.C2 = figures.C;
    d.f2 = figures.frequency;
    d.R2 = figures.R;
    d.Q2 = figures.Q;
    // Each turn is weighted here by its section's share of the current, where the lumped route
    // takes the winding as uniform.
    d.fit = fitSecondaryInPlace(secondary, figures);
    return d;
}

namespace {

std::string roundTripText(long double value)
{
    char text[64];
    const std::to_chars_result end = floatToChars(text, text + sizeof text, value);
    // The end pointer sets the length, so no terminating zero is relied on.
    return std::string(text, end.ptr);
}

} // namespace

InputTexts withSecondaryElements(InputTexts texts, const SecondaryForDesign &secondary)
{
    texts.L2 = roundTripText(secondary.L2);
    texts.C2 = roundTripText(secondary.C2);
    return texts;
}
