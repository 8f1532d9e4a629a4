// SPDX-License-Identifier: GPL-3.0-or-later
#include "networkexports.h"

#include "higherorderlosses.h"
#include "higherordernetlist.h"
#include "lossywaveforms.h"
#include "netlist.h"
#include "waveformcsv.h"

#include <optional>

namespace {

// The higher-order design's lossy network, when the losses change it.
std::optional<HigherOrderLossyNetwork> lossyHigherOrder(const DesignedNetwork &network,
                                                        const NetworkLossInputs &losses)
{
    // Two cases return nothing and so lead to the closed forms: no loss given, and losses given
    // that leave the network lossless. The second can only be told once the lossy network is
    // built.
    if (!losses.any())
        return std::nullopt;
    HigherOrderLossyNetwork lossy = higherOrderLossyNetwork(*network.higherOrder, losses);
    if (lossy.lossless())
        return std::nullopt;
    return lossy;
}

// Only the case of no losses given is decided here; losses given as 0 still go to lossyWaveforms,
// unlike in lossyHigherOrder.
WaveformTable fourthOrderTable(const DesignedNetwork &network, const NetworkLossInputs &losses,
                               int intervals)
{
    if (!losses.any())
        return sampleWaveforms(network.state, intervals);
    return lossyWaveforms(network.state, *fourthOrderDesign(network.kind()),
                          fourthOrderLossInputs(losses), intervals);
}

} // namespace

NetworkTable networkTable(const DesignedNetwork &network, const NetworkLossInputs &losses,
                          int intervals)
{
    NetworkTable table;
    if (network.higherOrder) {
        const HigherOrderDesign &d = *network.higherOrder;
        const std::optional<HigherOrderLossyNetwork> lossy = lossyHigherOrder(network, losses);
        // Both samplers return the same kind of table, so the captions and columns below are made
        // alike with or without losses.
        HigherOrderTable sampled = lossy ? sampleLossyHigherOrder(d, *lossy, intervals)
                                         : sampleHigherOrder(d, intervals);
        table.captions.emplace_back("t (s)");
        // The names list the voltages first, then the currents: with 3 voltages, names 0 to 2 get
        // volts and those from 3 on amperes. The names leave out the time, whose caption was added
        // above.
        for (size_t c = 0; c < sampled.names.size(); ++c)
            table.captions.push_back(sampled.names[c] + (c < d.voltages.size() ? " (V)" : " (A)"));
        // The time goes first to match its caption; a column's place is all that ties it to its
        // caption.
        table.columns.push_back(std::move(sampled.t));
        for (std::vector<Extended> &column : sampled.columns)
            table.columns.push_back(std::move(column));
        return table;
    }
    WaveformTable sampled = fourthOrderTable(network, losses, intervals);
    // These two lists must keep the same order, and a change to one needs the same change in the
    // other.
    table.captions = { "t (s)", "v1 (V)", "i1 (A)", "v2 (V)", "i2 (A)" };
    table.columns = { std::move(sampled.t), std::move(sampled.v1), std::move(sampled.i1),
                      std::move(sampled.v2), std::move(sampled.i2) };
    return table;
}

// Each family's own CSV writer is used rather than the captions and columns of networkTable, so a
// change to those does not reach this export.
std::string networkCsv(const DesignedNetwork &network, const NetworkLossInputs &losses,
                       int intervals)
{
    if (network.higherOrder) {
        const HigherOrderDesign &d = *network.higherOrder;
        const std::optional<HigherOrderLossyNetwork> lossy = lossyHigherOrder(network, losses);
        return lossy ? higherOrderCsv(d, sampleLossyHigherOrder(d, *lossy, intervals))
                     : higherOrderCsv(d, intervals);
    }
    if (!losses.any())
        return waveformCsv(network.state, intervals);
    return waveformCsv(fourthOrderTable(network, losses, intervals));
}

std::string networkNetlist(const DesignedNetwork &network, const NetworkLossInputs &losses,
                           const std::string &tableFile)
{
    if (network.higherOrder) {
        const std::optional<HigherOrderLossyNetwork> lossy = lossyHigherOrder(network, losses);
        // A null pointer tells the writer that there is no lossy network; otherwise it points into
        // the local optional, which lives until the call returns.
        return higherOrderNetlist(*network.higherOrder, tableFile, lossy ? &*lossy : nullptr);
    }
    const DesignKind kind = *fourthOrderDesign(network.kind());
    NetlistOptions options;
    // The file name alone decides on the control block; without one, waveformFile keeps its
    // default.
    options.controlBlock = !tableFile.empty();
    if (!tableFile.empty())
        options.waveformFile = tableFile;
    // Default NetlistLosses stand for the lossless network, so netlistLosses runs only when a loss
    // was given.
    const NetlistLosses netlist = losses.any()
        ? netlistLosses(network.state, kind, fourthOrderLossInputs(losses))
        : NetlistLosses {};
    return spiceNetlist(network.state, kind, options, netlist);
}
