// SPDX-License-Identifier: GPL-3.0-or-later
// The primary fitted to a design for people and for programs.
#include "fitreport.h"

#include "coilgeometry.h"
#include "designdescription.h"
#include "figuretext.h"
#include "higherordermodes.h"
#include "jsondocument.h"
#include "skineffect.h"

#include <cmath>

using nlohmann::ordered_json;

namespace {

// Where the design's L2 and C2 came from.
std::string elementsSource(const WholeSecondary &secondary, const SecondaryForDesign &d, bool L2)
{
    // This comes first because in place there is no split to report: the equivalent C already
    // holds the top load, and topLoadCapacitance was left at 0.
    if (d.inPlace)
        return "the secondary in place, equivalent";
    if (L2)
        return "the secondary's filament sum";
    if (!secondary.topLoad)
        return "Medhurst's C self, no top load";
    // The base decides the wording just as it decided the value: secondaryForDesign() clears the
    // load's height when there is no base.
    return "top load " + shown6(d.topLoadCapacitance, "F")
        + (secondary.base ? " over the ground" : " isolated") + " + self "
        + shown6(d.selfCapacitance, "F");
}

} // namespace

WindingLosses windingLosses(const Solenoid &secondary, const Primary &shape, const PrimaryFit &fit,
                            long double C1, long double L2, long double C2)
{
    WindingLosses w;
    Primary primary = shape;
    // The turns come from the fit and replace whatever the shape holds. They must be set before
    // primaryWinding() builds the turns whose wire length is used below.
    primary.turns = fit.turns;
    const Winding winding = primaryWinding(primary);
    // Resonance, then resistance, then Q: the skin effect makes the wire's resistance depend on
    // the frequency, so each step needs the one before.
    w.f1 = selfResonance(fit.L1, C1);
    w.R1 = wireResistance(windingWireLength(winding), primary.wireDiameter, w.f1);
    w.Q1 = qualityFactor(fit.L1, w.R1, w.f1);
    w.f2 = selfResonance(L2, C2);
    w.R2 = wireResistance(secondary.wireLength(), secondary.wireDiameter, w.f2);
    // The L2 passed in only sets the frequency here; Q2 uses the inductance computed from the coil
    // itself, so it can differ from the Q2 in SecondaryForDesign.
    w.Q2 = qualityFactor(solenoidInductance(secondary), w.R2, w.f2);
    return w;
}

ordered_json fitDocument(const FitFigures &f)
{
    ordered_json document = jsonDocument();
    // The figures are long double and are narrowed to double here, the floating type the JSON
    // library stores by default.
    document["design_L1_H"] = double(f.designL1);
    document["design_k12"] = double(f.designK12);
    // Whoever sets `whole` must also set `secondary`, because the pointer is followed without a
    // test of its own, here and in fitLines().
    if (f.whole) {
        document["design_L2_H"] = double(f.whole->L2);
        document["design_C2_F"] = double(f.whole->C2);
        document["in_place"] = f.secondary->inPlace;
    }
    // The losses are filled only for a fit that was found, so they are written in this branch
    // alone and the return keeps the refusal's keys out.
    if (f.fit.found) {
        document["turns"] = double(f.fit.turns);
        document["height_m"] = double(f.fit.height);
        document["L1_H"] = double(f.fit.L1);
        document["k12"] = double(f.fit.k12);
        // Taken from the sign of the design's k12, not from the k12 the fit reached.
        document["reversed"] = f.designK12 < 0;
        document["f1_Hz"] = double(f.losses.f1);
        document["R1_ac_ohm"] = double(f.losses.R1);
        document["Q1"] = double(f.losses.Q1);
        document["f2_Hz"] = double(f.losses.f2);
        document["R2_ac_ohm"] = double(f.losses.R2);
        document["Q2"] = double(f.losses.Q2);
        return document;
    }
    // From here on there is no fit: the document gives the reason and the largest coupling with
    // its height in place of the turns and losses.
    document["reason"] = f.fit.reason;
    document["largest_k12"] = double(f.fit.largestK12);
    document["height_of_largest_m"] = double(f.fit.heightOfLargest);
    // An explicit null keeps the nearest_mode key in each refusal, so a reader can tell that no
    // mode is reached without testing for a missing key.
    if (!f.nearest) {
        document["nearest_mode"] = nullptr;
        return document;
    }
    ordered_json mode;
    // Names and multipliers are paired by index, so multiplierNames needs at least as many
    // entries, in the same order.
    for (size_t i = 0; i < f.nearest->multipliers.size(); ++i)
        mode[multiplierNames[i]] = f.nearest->multipliers[i];
    // The mode's k12, which the fit of the primary reaches.
    mode["k12"] = double(f.nearest->k12);
    mode["turns"] = double(f.nearest->fit.turns);
    mode["height_m"] = double(f.nearest->fit.height);
    mode["L1_H"] = double(f.nearest->fit.L1);
    document["nearest_mode"] = mode;
    return document;
}

std::vector<std::string> fitLines(const FitFigures &f)
{
    std::vector<std::string> lines;
    // Without a whole secondary these two lines are left out, since L2 and C2 were then not
    // derived from one.
    if (f.whole) {
        lines.push_back("L2      " + shown6(f.whole->L2, "H") + " ("
                        + elementsSource(*f.secondary, *f.whole, true) + ")");
        lines.push_back("C2      " + shown6(f.whole->C2, "F") + " ("
                        + elementsSource(*f.secondary, *f.whole, false) + ")");
    }
    const WindingLosses &w = f.losses;
    // Nothing here tests fit.found; the caller must use this for a fit that was found and
    // fitRefusalLines() otherwise, or the lines show unset figures.
    lines.push_back("turns   " + fixedText(f.fit.turns, 6) + " (tap)");
    lines.push_back("height  " + shown6(f.fit.height, "m")
                    + " (the secondary's lowest turn above the primary's plane)");
    lines.push_back("L1      " + shown6(f.fit.L1, "H"));
    lines.push_back("k12     " + fixedText(f.fit.k12, 8));
    lines.push_back("Q1      " + fixedText(w.Q1, 1) + " (R ac " + shown6(w.R1, "\xCE\xA9")
                    + " at L1-C1 resonance " + shown6(w.f1, "Hz") + ")");
    lines.push_back("Q2      " + fixedText(w.Q2, 1) + " (R ac " + shown6(w.R2, "\xCE\xA9")
                    + " at L2-C2 resonance " + shown6(w.f2, "Hz") + ")");
    // The sign changes only how the primary is connected, so it is told as an instruction after
    // the figures.
    if (f.designK12 < 0)
        lines.push_back("The design's k12 is negative: connect the primary the other way.");
    return lines;
}

std::vector<std::string> fitRefusalLines(const FitFigures &f)
{
    std::vector<std::string> lines { "no such primary: " + f.fit.reason };
    if (f.nearest) {
        std::string mode;
        // The separator goes before each entry but the first, so three multipliers 1, 2, 3 read
        // "name=1, name=2, name=3" with no trailing comma.
        for (size_t i = 0; i < f.nearest->multipliers.size(); ++i)
            mode += (i ? ", " : "") + std::string(multiplierNames[i]) + "="
                + std::to_string(f.nearest->multipliers[i]);
        lines.push_back("the nearest mode it reaches is " + mode + " (k12 "
                        + fixedText(f.nearest->k12, 4) + "): " + fixedText(f.nearest->fit.turns, 4)
                        + " turns at " + shown6(f.nearest->fit.height, "m"));
    } else if (f.higherOrder) {
        // A higher-order design has sets of multipliers for modes, so the bound searched is the
        // multipliers' limit, printed from its constant.
        lines.push_back("it reaches no mode with multipliers up to "
                        + std::to_string(higherOrderModesDefaultLimit));
    } else {
        // Here the bound is spelled out in the text rather than taken from a constant, so it does
        // not follow a change of the search range.
        lines.push_back("it reaches no mode with l up to 21");
    }
    return lines;
}
