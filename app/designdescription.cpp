// SPDX-License-Identifier: GPL-3.0-or-later
#include "designdescription.h"

// Supplies the coil keys and the rules for a design's texts: whether losses are given, the default
// multipliers of a mode, the inputs a higher-order network has, and when two designs are equal.
// The list from higherOrderTextFields pairs names with pointers to members, so the comparison here
// and the code for design files walk the same inputs in the same order. Values stay texts
// throughout, so "1" and "1.0" are different inputs.
const std::array<const char *, 16> coilTextKeys {
    "secondary-diameter", "secondary-turns", "secondary-length",       "secondary-wire",
    "secondary-base",     "topload-kind",    "topload-diameter",       "topload-tube",
    "topload-gap",        "primary-kind",    "primary-inner-diameter", "primary-turns",
    "primary-pitch",      "primary-wire",    "primary-angle",          "primary-height",
};

bool LossTexts::any() const
{
    // R and Q have the same size, so one index serves both. An optional that holds an empty string
    // still counts as given.
    for (size_t j = 0; j < R.size(); ++j) {
        if (R[j] || Q[j])
            return true;
    }
    return rload || streamer;
}

HigherOrderTexts defaultHigherOrderTexts(TransferMode mode)
{
    HigherOrderTexts texts;
    texts.mode = mode;
    for (size_t i = 0; i < multiplierTexts.size(); ++i) {
        // For i = 2, the text m, this gives 2*2+1 = 5 from L1 and 2+1 = 3 from C1.
        const int first = mode == TransferMode::EnergyInL1 ? int(2 * i + 1) : int(i + 1);
        texts.*multiplierTexts[i] = std::to_string(first);
    }
    return texts;
}

std::vector<HigherOrderTextField> higherOrderTextFields(HigherOrderNetwork network)
{
    const HigherOrderNetworkFacts &facts = higherOrderFacts(network);
    std::vector<HigherOrderTextField> fields {
        { "C1", &HigherOrderTexts::C1, false, Quantity::Capacitance },
        { "L" + std::to_string(outputCoilNumber(network)), &HigherOrderTexts::outputCoil, false,
          Quantity::Inductance },
    };
    if (network == HigherOrderNetwork::Magnifier)
        fields.push_back({ "C3", &HigherOrderTexts::topLoad, false, Quantity::Capacitance });
    // The node count must not exceed four, the size of both multiplier arrays.
    for (int i = 0; i < facts.nodes; ++i)
        fields.push_back(
            { multiplierNames[size_t(i)], multiplierTexts[size_t(i)], true, Quantity::Number });
    fields.push_back({ "v1", &HigherOrderTexts::v1, false, Quantity::Voltage });
    fields.push_back({ "i1", &HigherOrderTexts::i1, false, Quantity::Current });
    return fields;
}

TransferMode DesignDescription::mode() const
{
    return fourthOrderDesign(network) ? texts.transferMode : higherOrder.mode;
}

bool operator==(const DesignDescription &a, const DesignDescription &b)
{
    if (a.network != b.network || a.currentUnit != b.currentUnit || a.losses != b.losses
        || a.coils != b.coils)
        return false;
    const std::optional<HigherOrderNetwork> network = higherOrderNetwork(a.network);
    if (!network)
        return a.texts == b.texts;
    // The mode is no entry of the field list, so it needs a comparison of its own.
    if (a.higherOrder.mode != b.higherOrder.mode)
        return false;
    for (const HigherOrderTextField &field : higherOrderTextFields(*network)) {
        if (a.higherOrder.*field.text != b.higherOrder.*field.text)
            return false;
    }
    return true;
}
