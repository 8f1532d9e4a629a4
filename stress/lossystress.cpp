// SPDX-License-Identifier: GPL-3.0-or-later
// The lossy element stress: the modes of the lossy response as sums of exponentials.
#include "lossystress.h"

#include "valuefile.h"

// Turns the modes of a lossy response into exponential waveforms and derives the element stress
// from them. Each mode adds one term to each of the four node waveforms; elementStress then works
// on the element waveforms built from these, and the coil and load energies are added to its
// result. With no losses given, the whole job goes to designStress and no response is built.
NodeWaveforms lossyNodeWaveforms(const LossyResponse &response)
{
    NodeWaveforms nodes;
    // x(t) = Re sum_j a_j exp(lambda_j t), x = (v1, i1, v2, i2).
    for (const LossyMode &mode : response.modes()) {
        nodes.v1.add(mode.amplitude[0], mode.lambda);
        nodes.i1.add(mode.amplitude[1], mode.lambda);
        nodes.v2.add(mode.amplitude[2], mode.lambda);
        nodes.i2.add(mode.amplitude[3], mode.lambda);
    }
    return nodes;
}

StressResult lossyDesignStress(DesignKind kind, const DesignState &state, const LossInputs &inputs,
                               const StressSettings &settings)
{
    if (!inputs.any())
        return designStress(kind, state, settings);
    checkAnalysedMode(state);
    const LossyNetwork network = lossyNetwork(kind, state, inputs);
    // A bang starts from a single nonzero quantity, the current of L1 or the voltage of C1, so one
    // number is enough to start the response.
    const long double initial
        = state.energyInL1 ? state.i1Initial.value() : state.v1Initial.value();
    const LossyResponse response(network, initial);
    const NodeWaveforms nodes = lossyNodeWaveforms(response);
    const long double transferTime = energyTransferTime(state).value();
    StressResult result = elementStress(elementWaveforms(kind, state, nodes), transferTime,
                                        response.initialEnergy(), settings);
    for (ElementStress &s : result.elements) {
        if (s.element == Element::L1 || s.element == Element::L2) {
            s.resistance = double(s.element == Element::L1 ? network.R1 : network.R2);
            // Ohms times the integral of i squared give joules per bang: 2 ohm and 0.5 A2s make 1
            // J.
            s.dissipated = *s.resistance * s.currentSquared;
        }
    }
    // Needs result.duration, so it has to follow elementStress. An rload of 0 means no load here,
    // and the test also keeps it out of the division.
    if (network.rload > 0)
        result.loadDissipated
            = double(nodes.v2.integralOfSquare(0, result.duration) / network.rload);
    return result;
}
