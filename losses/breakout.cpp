// SPDX-License-Identifier: GPL-3.0-or-later
#include "breakout.h"

#include "lossyresponse.h"

// Checks the breakout voltage and hands the network's response to the shared root search, with v2
// as the output.
void checkBreakoutVoltage(long double voltage)
{
    // The negated comparison refuses NaN along with zero and negatives.
    if (!(voltage > 0) || !std::isfinite(voltage))
        throw LossInputError("--breakout", "the breakout voltage must be positive and finite");
}

Breakout breakoutOf(const LossyNetwork &network, long double initial, long double voltage)
{
    checkBreakoutVoltage(voltage);
    return breakoutOfResponse(LossyResponse(network, initial), network.transferTime, voltage,
                              [](const LossyState &x) { return x.v2; });
}
