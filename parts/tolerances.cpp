// SPDX-License-Identifier: GPL-3.0-or-later
// The check of the tolerances and the network with one element changed.
#include "tolerances.h"

#include "partserror.h"

#include <cmath>

// Refuses tolerances out of range by throwing PartsError at the first offending element, and makes
// varied copies of a network while the given one stays as it is.
void checkTolerances(const RealNetwork &network, const Tolerances &tolerances)
{
    for (const Element element : elementsOf(network)) {
        const double tolerance = tolerances.of(element);
        // The negated form also refuses NaN, for which both comparisons are false.
        if (!(tolerance >= 0 && tolerance <= largestTolerance))
            throw PartsError(std::string("The tolerance of ") + elementName(element)
                             + " must lie between 0 and 50 %");
        // A k12 of 0.8 with a tolerance of 0.25 reaches 1.0 and is refused; std::abs does the same
        // for a negative coupling.
        if (element == Element::k12 && !(std::abs(network.value(element)) * (1 + tolerance) < 1))
            throw PartsError("The tolerance of k12 takes the coupling to 1 or beyond");
    }
}

RealNetwork withChange(const RealNetwork &network, Element element, double change)
{
    RealNetwork changed = network;
    changed.value(element) *= 1 + change;
    return changed;
}
