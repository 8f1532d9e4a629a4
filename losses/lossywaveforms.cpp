// SPDX-License-Identifier: GPL-3.0-or-later
#include "lossywaveforms.h"

#include "lossyresponse.h"

// Samples the lossless waveforms first for their times, then overwrites the four value columns
// with the lossy network's response at those times. Both functions take their losses from
// lossyNetwork, so plot and netlist agree.
WaveformTable lossyWaveforms(const DesignState &state, DesignKind kind, const LossInputs &inputs,
                             int intervals)
{
    WaveformTable table = sampleWaveforms(state, intervals);
    const LossyNetwork network = lossyNetwork(kind, state, inputs);
    // Comes after lossyNetwork, so inputs it rejects throw before this return.
    if (network.lossless())
        return table;
    // The plot's closed forms are the run from the initial value typed times this sign.
    const long double initial
        = state.energyInL1 ? state.i1Initial.value() : state.v1Initial.value();
    const LossyResponse response(network, initial);
    const long double sign = network.designed ? network.designed->sign : 1;
    // A zero stays 0, never -0.
    const auto signedValue = [sign](long double x) { return x == 0 ? 0.0L : sign * x; };
    for (size_t i = 0; i < table.t.size(); ++i) {
        // At t = 0 this is the exact initial state: three values are 0, which a sign of -1 would
        // turn into -0.
        const LossyState x = response.at(table.t[i].value());
        table.v1[i] = signedValue(x.v1);
        table.i1[i] = signedValue(x.i1);
        table.v2[i] = signedValue(x.v2);
        table.i2[i] = signedValue(x.i2);
    }
    return table;
}

NetlistLosses netlistLosses(const DesignState &state, DesignKind kind, const LossInputs &inputs)
{
    const LossyNetwork network = lossyNetwork(kind, state, inputs);
    // Positional, in ohms and F; a load of 0 means none.
    return { network.R1, network.R2, network.rload, network.streamer };
}
