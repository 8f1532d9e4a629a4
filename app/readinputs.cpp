// SPDX-License-Identifier: GPL-3.0-or-later
#include "readinputs.h"

#include "textconvert.h"

namespace {

// The lowest bit tells odd from even for negative values too, where -3 % 2 would give -1.
bool isOdd(int32_t value)
{
    return (static_cast<uint32_t>(value) & 1u) != 0;
}

} // namespace

bool multipliersFit(int32_t k, int32_t l, bool energyInL1)
{
    // 32-bit wrapping difference, as the check has always worked on the typed values.
    const auto difference
        = static_cast<int32_t>(static_cast<uint32_t>(l) - static_cast<uint32_t>(k));
    if (!energyInL1)
        return isOdd(difference);
    // k = 1, l = 3 gives half 1 and fits; l = 5 gives half 2 and does not. With l = 4 the half is
    // also 1 after truncation, so k and l must be tested themselves.
    const int32_t half = difference / 2; // truncates toward zero
    return isOdd(half) && isOdd(k) && isOdd(l);
}

// Values are stored before the check, so a refused pair stays in `state`, and a conversion that
// throws leaves the earlier inputs already replaced.
bool ReadInputs(DesignState &state, const InputTexts &texts, const LogSink &addLine)
{
    state.k = textToInteger(texts.k);
    state.l = textToInteger(texts.l);
    state.L2 = textToExtended(texts.L2);
    state.C1 = textToExtended(texts.C1);
    state.a = textToExtended(texts.a);
    state.energyInL1 = texts.transferMode == TransferMode::EnergyInL1;
    state.C2 = textToExtended(texts.C2);
    state.v1Initial = textToExtended(texts.v1);
    state.i1Initial = textToExtended(texts.i1);

    if (multipliersFit(state.k, state.l, state.energyInL1))
        return false;
    addLine(state.energyInL1 ? refusalEnergyInL1 : refusalEnergyInC1);
    return true;
}
