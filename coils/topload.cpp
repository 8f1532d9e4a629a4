// SPDX-License-Identifier: GPL-3.0-or-later
#include "topload.h"

#include "coilerror.h"
#include "coilgeometry.h"
#include "ringcharges.h"

#include <cmath>
#include <numbers>
#include <vector>

// Checks a top load's sizes, cuts its surface into rings and sums the charge they hold at 1 V to
// get its capacitance. topLoadCapacitance runs the check first, then builds the rings, whose count
// comes from topLoadDefaultRings when none is given. The ring functions don't check the load
// themselves, and the default count divides by the gap to the ground, so a direct caller must have
// checked it.
void checkTopLoad(const TopLoad &load)
{
    if (load.kind == TopLoadKind::Sphere) {
        requirePositive("top load diameter", load.diameter);
    } else {
        requirePositive("top load outer diameter", load.diameter);
        requirePositive("top load tube", load.tube);
        // Written as a negated <= so that a NaN is refused too. An outer diameter of 0.6096 allows
        // a tube up to 0.3048.
        if (!(load.tube <= load.diameter / 2))
            throw CoilError("top load tube: " + lengthText(load.tube)
                            + " is more than half the outer diameter " + lengthText(load.diameter)
                            + ", the toroid would cross its axis (half is the horned toroid, "
                              "without a hole)");
    }
    if (load.height)
        requireHeight("top load height", *load.height);
    if (load.height && !(*load.height > load.halfHeight()))
        throw CoilError("top load height: at " + lengthText(*load.height)
                        + " the top load reaches the ground plane; its centre must be higher "
                          "than "
                        + lengthText(load.halfHeight()));
}

// The charge of a load close to the ground gathers over the gap.
int topLoadDefaultRings(const TopLoad &load)
{
    const double base = load.kind == TopLoadKind::Sphere ? 48 : 64;
    if (!load.height)
        return int(base);
    const double gap = double((*load.height - load.halfHeight()) / load.halfHeight());
    // A sphere of radius 0.1 centred at 0.101 has a relative gap of 0.01: 48 * sqrt(10) = 151.8,
    // so 152 rings. From a gap of 0.1 upward the max keeps the base count.
    return int(std::min(512.0, std::ceil(base * std::max(1.0, std::sqrt(0.1 / gap)))));
}

std::vector<RingPanel> topLoadPanels(const TopLoad &load, int rings)
{
    if (rings <= 0)
        rings = topLoadDefaultRings(load);
    const double zc = double(load.height.value_or(0));
    std::vector<RingPanel> panels;
    panels.reserve(size_t(rings));
    // A sphere's meridian from the bottom pole to the top; a torus's whole tube from its
    // innermost point round by the bottom.
    const bool sphere = load.kind == TopLoadKind::Sphere;
    const double rho = double(sphere ? load.diameter / 2 : load.tube / 2);
    const double rc = sphere ? 0 : double(load.diameter / 2) - rho;
    const double start = sphere ? -std::numbers::pi / 2 : -std::numbers::pi;
    const double span = (sphere ? std::numbers::pi : 2 * std::numbers::pi) / rings;
    for (int i = 0; i < rings; ++i)
        panels.push_back(RingPanel::arcPiece(rc, zc, rho, start + i * span, span));
    return panels;
}

long double topLoadCapacitance(const TopLoad &load, int rings)
{
    checkTopLoad(load);
    const RingCharges charges(topLoadPanels(load, rings), bool(load.height));
    // The right-hand side is 1 V at each ring, so the summed charge is the capacitance in number,
    // with no division by the voltage.
    const std::vector<double> density = charges.densities(std::vector<double>(charges.size(), 1.0));
    return ringsCharge(charges, density.data(), 0, charges.size());
}

long double designC2(long double topLoadCapacitance, long double selfCapacitance)
{
    return topLoadCapacitance + selfCapacitance;
}
