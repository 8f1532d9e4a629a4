// SPDX-License-Identifier: GPL-3.0-or-later
#include "sparklength.h"

#include "lossynetwork.h"

#include <cmath>

// Multiplies energy by rate into watts, applies the square-root rule and spreads it by a quarter:
// 4 J at 100 per second is 400 W, 34 inches or 0.8636 m, with a band from 0.6477 to 1.0795 m.
SparkLengthBand sparkLengthBand(long double energyPerBang, long double bangsPerSecond)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(bangsPerSecond > 0) || !std::isfinite(bangsPerSecond))
        throw LossInputError("--bps", "the bangs per second must be positive and finite");
    SparkLengthBand band;
    band.power = energyPerBang * bangsPerSecond;
    band.rule = sparkRuleInchesPerRootWatt * std::sqrt(band.power) * 0.0254L;
    band.low = band.rule * (1 - sparkRuleSpread);
    band.high = band.rule * (1 + sparkRuleSpread);
    return band;
}
