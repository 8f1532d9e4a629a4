// SPDX-License-Identifier: GPL-3.0-or-later
// driveJson: one member per figure, in the order the report shows them.
#include "drivejson.h"

#include "stressjson.h"

#include <cmath>

using nlohmann::ordered_json;

namespace {

// The JSON library stores floating figures as double, so the long double is narrowed here, in one
// place. A NaN or an infinity then prints as null.
ordered_json number(long double value)
{
    return double(value);
}

// An empty optional becomes an explicit null, so the key stays in the document.
ordered_json optionalNumber(const std::optional<long double> &value)
{
    return value ? number(*value) : ordered_json(nullptr);
}

// HalfCycles breaks out to the last return, which also covers a value outside the enumerators.
// Without a default label the compiler can warn when an enumerator is added and not named here.
const char *endName(BurstEnd end)
{
    switch (end) {
    case BurstEnd::OnTime:
        return "ontime";
    case BurstEnd::OverCurrent:
        return "ocd";
    case BurstEnd::HalfCycles:
        break;
    }
    return "halfcycles";
}

// An rload of zero or below is written as null, so a reader never meets 0 or a negative resistance
// there.
ordered_json networkJson(const LossyNetwork &n)
{
    return { { "C1", number(n.C1) },
             { "L1", number(n.L1) },
             { "L2", number(n.L2) },
             { "C2", number(n.C2) },
             { "k12", number(n.k12) },
             { "R1", number(n.R1) },
             { "R2", number(n.R2) },
             { "rload", n.rload > 0 ? number(n.rload) : ordered_json(nullptr) },
             { "streamer", number(n.streamer) } };
}

ordered_json halfCyclesJson(const DriveBurst &burst)
{
    // The explicit array makes a burst without half cycles print as [], where a
    // default-constructed value would print as null.
    ordered_json list = ordered_json::array();
    for (const DriveHalfCycle &h : burst.halfCycles)
        list.push_back({ { "t_s", number(h.end) },
                         { "i1_peak_A", number(h.i1Peak.value) },
                         { "v2_peak_V", number(h.v2Peak.value) },
                         { "v1_V", number(h.state[V1]) },
                         { "share", number(h.share) } });
    return list;
}

// Needs a.tap to be set, since it is dereferenced unchecked; driveJson calls this only under that
// test.
ordered_json tapJson(const DriveAnalysis &a)
{
    const TapSolution &t = *a.tap;
    const LossyNetwork &n = a.network;
    const DriveSystem system(n);
    // The tuning is the square root of the secondary's LC product over the primary's, which is the
    // uncoupled primary frequency over the secondary's. The streamer capacitance counts with C2.
    // Equal products give 1; a secondary product four times the primary's gives 2.
    return { { "found", t.found },
             { "L1_H", number(t.L1) },
             { "tuning", number(std::sqrt(n.L2 * (n.C2 + n.streamer) / (n.L1 * n.C1))) },
             { "v1_end_V", number(a.burst.end()[V1]) },
             { "secondary_energy_J", number(system.secondaryEnergy(a.burst.end())) },
             { "v2_peak_V", number(a.burst.v2Peak.value) },
             { "searched_L1_H", { number(t.low), number(t.high) } },
             { "reason", t.found ? ordered_json(nullptr) : ordered_json(t.reason) } };
}

// As tav4 losses gives it, with the energy in the whole secondary beside the output's.
ordered_json breakoutJson(const DriveAnalysis &a)
{
    // All the keys are set first, with null where a breakout would give the figure, so a burst
    // that never breaks out has the same members in the same order. Needs settings.breakout to be
    // set, which driveJson tests.
    ordered_json b { { "voltage_V", number(*a.request.settings.breakout) },
                     { "t_s", nullptr },
                     { "v2_V", nullptr },
                     { "half_cycle", nullptr },
                     { "output_energy_J", nullptr },
                     { "secondary_energy_J", nullptr } };
    if (a.breakout) {
        b["t_s"] = number(a.breakout->time);
        b["v2_V"] = number(a.breakout->v2);
        // A half cycle of 0 or below is written as null, not as a number.
        b["half_cycle"] = a.breakout->halfCycle > 0 ? ordered_json(a.breakout->halfCycle)
                                                    : ordered_json(nullptr);
        b["output_energy_J"] = number(a.breakout->outputEnergy);
        b["secondary_energy_J"] = number(a.breakout->secondaryEnergy);
    }
    return b;
}

ordered_json bankJsonOf(const DriveBank &b)
{
    // Starts from the bank's own document and appends one member, with the burst's figures for
    // that bank.
    ordered_json mmc = bankJson(b.bank);
    mmc["with_bank"] = { { "i1_peak_A", number(b.i1Peak.value) },
                         { "v2_peak_V", number(b.v2Peak.value) },
                         { "t_s", number(b.endTime) },
                         { "half_cycles", b.halfCycles },
                         { "secondary_energy_J", number(b.secondaryEnergy) } };
    return mmc;
}

} // namespace

ordered_json driveJson(const DriveAnalysis &a, const std::optional<DriveBank> &bank)
{
    const DriveSettings &s = a.request.settings;
    const DriveBurst &b = a.burst;
    const DriveSystem system(a.network);
    ordered_json d;
    d["network"] = networkJson(a.network);
    d["bridge"] = s.bridge == Bridge::Half ? "half" : "full";
    d["bus_V"] = number(s.bus);
    d["L1_H"] = number(a.network.L1);
    // Each index is checked against the number of modes first, so a network with fewer than two
    // gives null.
    d["f1_Hz"] = a.modes.size() > 0 ? number(a.modes[0].frequency) : ordered_json(nullptr);
    d["f2_Hz"] = a.modes.size() > 1 ? number(a.modes[1].frequency) : ordered_json(nullptr);
    d["switching_frequency_Hz"]
        = b.switchingFrequency > 0 ? number(b.switchingFrequency) : ordered_json(nullptr);
    d["ended_by"] = endName(b.endedBy);
    d["half_cycles"] = halfCyclesJson(b);
    d["i1_peak_A"] = number(b.i1Peak.value);
    d["v2_peak_V"] = number(b.v2Peak.value);
    d["bus_energy_J"] = number(b.busEnergy);
    d["dissipated_J"] = number(b.dissipated);
    const DriveState &x = b.end();
    d["end"] = {
        { "t_s", number(b.endTime()) }, { "v1_V", number(x[V1]) },
        { "i1_A", number(x[I1]) },      { "v2_V", number(x[V2]) },
        { "i2_A", number(x[I2]) },      { "secondary_energy_J", number(system.secondaryEnergy(x)) }
    };
    d["turn_off_A"] = optionalNumber(b.turnOff);
    if (a.tap)
        d["tap"] = tapJson(a);
    // The target comes from the request, not from the solution, so onTime may be set only together
    // with solveOnTime.
    if (a.onTime)
        d["ontime"] = { { "target_A", number(*a.request.solveOnTime) },
                        { "t_s", number(a.onTime->time) },
                        { "half_cycles", a.onTime->halfCycles } };
    if (s.breakout)
        d["breakout"] = breakoutJson(a);
    // Without a ring-down the key stays as null, unlike tap, ontime, breakout and mmc, which are
    // left out.
    d["ringdown"] = a.ringdown
        ? ordered_json { { "duration_s", number(s.ringdown) },
                         { "returned_J", number(a.ringdown->returned) },
                         { "secondary_energy_J", number(a.ringdown->secondaryEnergy) },
                         { "v2_peak_V", number(a.ringdown->v2Peak.value) } }
        : ordered_json(nullptr);
    // The repetition rate decides for the whole group: power and C1's RMS current are dereferenced
    // unchecked, so the analysis must set them whenever it sets bps.
    if (a.stress.bps) {
        const ElementStress &c1 = stressOf(a.stress, Element::C1);
        d["bps"] = number(*a.stress.bps);
        d["C1_i_rms_A"] = *c1.iRms;
        d["C1_v_peak_V"] = c1.vPeak;
        d["power_W"] = number(*a.stress.power);
    }
    // elementsJson takes the rate as an optional double; it stays empty when no rate was given.
    std::optional<double> bps;
    if (a.stress.bps)
        bps = double(*a.stress.bps);
    d["elements"] = elementsJson(a.stress.elements, bps);
    if (bank)
        d["mmc"] = bankJsonOf(*bank);
    return d;
}
