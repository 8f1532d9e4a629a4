// SPDX-License-Identifier: GPL-3.0-or-later
// The spark length a spark-gap Tesla coil reaches by the builders' rule of thumb, from the power
// its bangs deliver: an estimate with a wide band, never a prediction.
#pragma once

// John Freau's rule of thumb for spark-gap coils, from builders' reports on the Tesla Coil
// Mailing List: the spark length in inches is about 1.7 times the square root of the power in
// watts. Coils scatter about it (their gaps, toroids, rates and air): the band shown is the
// rule +-25 %.
inline constexpr long double sparkRuleInchesPerRootWatt = 1.7L;
inline constexpr long double sparkRuleSpread = 0.25L;

struct SparkLengthBand
{
    long double power = 0; // W, the energy per bang times the rate
    long double rule = 0; // m, the rule itself
    long double low = 0; // m
    long double high = 0; // m
};

// From the energy (J) one bang delivers and the bangs per second; throws LossInputError naming
// --bps for a rate that is not positive and finite.
SparkLengthBand sparkLengthBand(long double energyPerBang, long double bangsPerSecond);
