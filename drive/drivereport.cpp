// SPDX-License-Identifier: GPL-3.0-or-later
// The driven burst's report: one section per question asked, then the tables.
#include "drivereport.h"

#include "engineering.h"
#include "extended.h"
#include "figuretext.h"
#include "jsondocument.h"
#include "partstext.h"
#include "stressreport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// Narrows to double only here, at the formatting, so the sums and ratios passed in are still
// worked out in long double.
std::string eng(long double value, const char *unit, int digits = 4)
{
    return EngineeringStr(double(value), unit, digits);
}

// v1 as the report shows it: 0 where it is below a billionth of the burst's largest |v1|,
// which is the rounding of an empty C1.
std::string v1Text(long double v1, const DriveBurst &burst)
{
    // Looks at the states stored per half cycle, not at the waveform between them. If the largest
    // is 10 kV, the limit is 1e-9 * 10000 = 10 uV and a v1 of 3 uV prints as 0.
    long double largest = 0;
    for (const DriveHalfCycle &h : burst.halfCycles)
        largest = std::max(largest, std::abs(h.state[V1]));
    // With <= rather than <, a burst whose stored v1 are all zero still takes the 0 branch.
    return eng(std::abs(v1) <= 1e-9L * largest ? 0 : v1, "V");
}

// The format must take exactly one double ("%.4f", not "%.4Lf"), because the value is cast before
// the call. Text beyond 47 characters is cut off by snprintf.
std::string plain(long double value, const char *format)
{
    char text[48];
    std::snprintf(text, sizeof text, format, double(value));
    return text;
}

void networkLines(const DriveAnalysis &a, std::ostringstream &out)
{
    const LossyNetwork &n = a.network;
    const DriveSettings &s = a.request.settings;
    out << "Driven burst of the transformer-coupled network: "
        << (s.bridge == Bridge::Half ? "half" : "full") << " bridge, bus " << eng(s.bus, "V");
    // The bus printed before this is the voltage the ramp reaches at the on-time; this adds the
    // voltage it starts from.
    if (s.qcwStart)
        out << " ramped from " << eng(*s.qcwStart, "V") << " over the on-time";
    out << '\n';
    out << "  C1 " << eng(n.C1, "F", 6) << ", L1 " << eng(n.L1, "H", 6) << ", L2 "
        << eng(n.L2, "H", 6) << ", C2 " << eng(n.C2, "F", 6) << ", k12 " << plain(n.k12, "%.6g")
        << '\n';
    // One nonzero loss is enough to print the whole line, so the others may show as 0. An rload of
    // 0 stands for no load and prints "none", not a short circuit. The escapes are the UTF-8 bytes
    // of the ohm sign.
    if (n.R1 != 0 || n.R2 != 0 || n.rload != 0 || n.streamer != 0)
        out << "  R1 " << eng(n.R1, "\xCE\xA9") << ", R2 " << eng(n.R2, "\xCE\xA9") << ", load "
            << (n.rload > 0 ? eng(n.rload, "\xCE\xA9") : std::string("none")) << ", streamers "
            << eng(n.streamer, "F") << '\n';
    out << "  Poles:";
    // The poles are numbered from 1 in the order of a.modes, the same order from which
    // driveDocument takes f1_Hz and f2_Hz.
    for (size_t j = 0; j < a.modes.size(); ++j) {
        out << (j ? "," : "") << " f" << (j + 1) << " " << eng(a.modes[j].frequency, "Hz", 6);
        // A mode without damping has no finite Q, so the bracket is left out rather than printing
        // "inf".
        if (std::isfinite(a.modes[j].quality))
            out << " (Q " << plain(a.modes[j].quality, "%.4g") << ")";
    }
    // These f1 and f2 are the uncoupled primary and secondary, not the poles above. As f = 1 / (2
    // pi sqrt(L C)), f1/f2 is the root of the secondary's L C over the primary's: products of 1
    // and 4 give sqrt(1/4) = 0.5, a primary at half the secondary's frequency. The streamers'
    // capacitance adds to C2.
    out << "; f1/f2 of the coils alone "
        << plain(std::sqrt(n.L2 * (n.C2 + n.streamer) / (n.L1 * n.C1)), "%.4f") << " (primary "
        << eng(1 / (constants::twoPi * std::sqrt(n.L1 * n.C1)), "Hz", 6) << ")\n";
}

// Builds the section as one stream of optional pieces. Each piece brings its own separator, so
// moving or adding one means checking the punctuation of those that follow.
void burstLines(const DriveAnalysis &a, std::ostringstream &out)
{
    const DriveBurst &b = a.burst;
    const DriveSettings &s = a.request.settings;
    out << "Burst: " << b.halfCycles.size() << " half cycles to " << eng(b.endTime(), "s", 6)
        << ", " << driveEndText(b.endedBy, s) << '\n';
    if (b.switchingFrequency > 0)
        out << "  switching at " << eng(b.switchingFrequency, "Hz", 6) << " on average";
    // The separator depends on whether the switching frequency was written: "; " continues that
    // line, two spaces begin it.
    if (s.start)
        out << (b.switchingFrequency > 0 ? "; " : "  ") << "open loop at "
            << eng(s.start->frequency, "Hz", 6) << " for the first " << s.start->halfCycles
            << " half cycles";
    if (b.turnOff)
        out << "; the bridge turns off up to " << eng(*b.turnOff, "A") << " (lead "
            << eng(s.lead, "s") << ")";
    out << '\n';
    out << "  |i1| peak " << eng(b.i1Peak.value, "A") << " at " << eng(b.i1Peak.time, "s", 6)
        << ", |v2| peak " << eng(b.v2Peak.value, "V") << " at " << eng(b.v2Peak.time, "s", 6)
        << '\n';
    const DriveSystem system(a.network);
    const DriveState &x = b.end();
    // The energy in the whole network at the last state of the burst, the divisor of the share
    // below. A network at rest stores 0, so the share is then given as 0 instead of dividing by
    // zero.
    const long double stored = system.energy(x);
    out << "  drawn from the bus " << eng(b.busEnergy, "J") << "; at the end "
        << eng(system.secondaryEnergy(x), "J") << " in the secondary ("
        << (stored > 0 ? shareText(system.secondaryEnergy(x) / stored) : shareText(0))
        << " of the network's " << eng(stored, "J") << ")";
    // A lossless burst has nothing to report here, so the line ends after the stored energy.
    if (b.dissipated > 0)
        out << ", " << eng(b.dissipated, "J") << " taken by the losses";
    out << '\n';
    // Only v1 goes through v1Text: after a stop that empties C1, its remainder is rounding and
    // would otherwise print as a tiny voltage. The other three are printed as computed.
    out << "  end: v1 " << v1Text(x[V1], b) << ", i1 " << eng(x[I1], "A") << ", v2 "
        << eng(x[V2], "V") << ", i2 " << eng(x[I2], "A") << '\n';
}

// The title mentions the ring-down because the stress figures then run over its pieces as well as
// the burst's, so peaks and charges may come from after the last switching.
void stressTable(const DriveAnalysis &a, std::ostream &out)
{
    out << "\nElement stress per burst" << (a.ringdown ? " (with the ring-down)" : "") << ":\n";
    for (const std::string &line : tableLines(driveStressTable(a)))
        out << line << '\n';
}

// A cell holds the rounded text for display beside the unrounded number and its unit, so the
// number does not have to be parsed back from the text.
TextCell figure(long double value, const char *unit, int digits = 4)
{
    return { eng(value, unit, digits), double(value), unit };
}

} // namespace

std::string networkText(const DriveAnalysis &a)
{
    std::ostringstream out;
    networkLines(a, out);
    return out.str();
}

std::string burstText(const DriveAnalysis &a)
{
    std::ostringstream out;
    burstLines(a, out);
    return out.str();
}

std::string onTimeText(const DriveAnalysis &a)
{
    // A solved on-time goes with the current it was solved for, so a.onTime being set is what
    // allows solveOnTime to be dereferenced below.
    if (!a.onTime)
        return {};
    return "On-time for |i1| = " + eng(*a.request.solveOnTime, "A") + ": "
        + eng(a.onTime->time, "s", 6) + ", in half cycle " + std::to_string(a.onTime->halfCycles)
        + '\n';
}

// Repackages the drive's stress as a StressResult so that elementStressTable can lay it out. Just
// the duration, the rate and the elements are filled in; the other fields keep their defaults.
TextTable driveStressTable(const DriveAnalysis &a)
{
    StressResult stress;
    stress.duration = double(a.stress.duration);
    if (a.stress.bps)
        stress.bps = double(*a.stress.bps);
    stress.elements = a.stress.elements;
    return elementStressTable(stress);
}

TextTable driveHalfCycleTable(const DriveAnalysis &a)
{
    // The first inner list is the header and the empty one the rows. Each row pushed below must
    // keep the header's order and its six cells.
    TextTable table { { { "Half cycle" },
                        { "Switching" },
                        { "|i1| peak" },
                        { "|v2| peak" },
                        { "v1" },
                        { "Share" } },
                      {} };
    size_t n = 0;
    for (const DriveHalfCycle &h : a.burst.halfCycles) {
        ++n;
        // The v1 cell may read 0 while its number keeps the unrounded remainder. The share is a
        // fraction in the half cycle and a percentage in the cell: 0.973 becomes 97.3.
        table.rows.push_back({ TextCell(std::to_string(n), double(n)),
                               figure(h.end, "s", 6),
                               figure(h.i1Peak.value, "A"),
                               figure(h.v2Peak.value, "V"),
                               { v1Text(h.state[V1], a.burst), double(h.state[V1]), "V" },
                               { shareText(h.share), double(h.share * 100), "%" } });
    }
    return table;
}

std::string driveEndText(BurstEnd end, const DriveSettings &s)
{
    // The limits are dereferenced only in the case that needs them, as a burst ends by
    // over-current or on-time only if that setting was given. HalfCycles leaves the switch for the
    // return below, which also keeps a return on every path.
    switch (end) {
    case BurstEnd::OverCurrent:
        return "ended at the first switching after |i1| exceeded " + eng(*s.overCurrent, "A");
    case BurstEnd::OnTime:
        return "ended at the first switching at or after the on-time of " + eng(*s.onTime, "s", 6);
    case BurstEnd::HalfCycles:
        break;
    }
    return "ended after the half cycles asked for";
}

std::string tapText(const DriveAnalysis &a)
{
    if (!a.tap)
        return {};
    const TapSolution &t = *a.tap;
    const LossyNetwork &n = a.network;
    // Taken from the network the burst ran with, not from t.L1, so the ratio agrees with the one
    // networkLines prints.
    const std::string tuning = plain(std::sqrt(n.L2 * (n.C2 + n.streamer) / (n.L1 * n.C1)), "%.4f");
    const DriveSystem system(n);
    // The tap solve counts half cycles, so settings.halfCycles must be set in both outcomes. The
    // figures for a found tap are read from the burst itself rather than from the solution.
    if (t.found) {
        const DriveState &x = a.burst.end();
        return "Tap for a clean stop after " + std::to_string(*a.request.settings.halfCycles)
            + " half cycles: L1 " + eng(t.L1, "H", 7) + " (f1/f2 " + tuning + "): C1 empty ("
            + v1Text(x[V1], a.burst) + ") at the last switching, "
            + eng(system.secondaryEnergy(x), "J") + " in the secondary, |v2| peak "
            + eng(a.burst.v2Peak.value, "V");
    }
    return "No tap for a clean stop after " + std::to_string(*a.request.settings.halfCycles)
        + " half cycles: " + t.reason + ". The burst below runs at that L1 (f1/f2 " + tuning + ")";
}

std::string breakoutText(const DriveAnalysis &a)
{
    // Three outcomes: no breakout voltage asked gives an empty string, one asked but not met gives
    // "not reached", and one met gives its time and energy.
    if (!a.request.settings.breakout)
        return {};
    const std::string head = "Breakout at " + eng(*a.request.settings.breakout, "V") + ": ";
    if (!a.breakout)
        return head + "not reached";
    const DriveBreakout &b = *a.breakout;
    const DriveSystem system(a.network);
    const long double atEnd = system.secondaryEnergy(a.burst.end());
    // A halfCycle of 0 marks a breakout after the last switching, as half cycles count from 1.
    std::string text = head + eng(b.time, "s", 6)
        + (b.halfCycle > 0 ? ", in half cycle " + std::to_string(b.halfCycle)
                           : std::string(", in the ring-down"))
        + ", with " + eng(b.secondaryEnergy, "J") + " in the secondary";
    // The simulation goes on as if nothing broke out, so energy gained later is overstated: 2 J at
    // breakout and 5 J at the end give "3 J more". For a breakout in the ring-down the burst's end
    // lies earlier, so the comparison is skipped.
    if (b.halfCycle > 0 && atEnd > b.secondaryEnergy)
        text += " (the no-load figures after it count " + eng(atEnd - b.secondaryEnergy, "J")
            + " more by the end of the burst)";
    return text;
}

std::string ringdownText(const DriveAnalysis &a)
{
    if (!a.ringdown)
        return {};
    // Start and end both count from the start of the burst, so their difference is the ring-down's
    // own length.
    const RingDown &r = *a.ringdown;
    return "Ring-down over " + eng(r.end - r.start, "s") + ", the diodes clamping to "
        + eng(r.clamp, "V") + ": " + eng(r.returned, "J") + " returned to the bus, "
        + eng(r.secondaryEnergy, "J") + " left in the secondary, |v2| peak "
        + eng(r.v2Peak.value, "V");
}

std::string rateText(const DriveAnalysis &a)
{
    // The rate, C1's rms current and the power are set together by driveStress, so testing bps
    // covers the two dereferences below.
    if (!a.stress.bps)
        return {};
    const ElementStress &c1 = stressOf(a.stress, Element::C1);
    return "At " + plain(*a.stress.bps, "%.6g") + " bursts/s: C1 carries " + eng(*c1.iRms, "A")
        + " rms and up to " + eng(c1.vPeak, "V") + "; the bus gives " + eng(*a.stress.power, "W");
}

std::string driveReport(const DriveAnalysis &a, bool withTable)
{
    std::ostringstream out;
    out << networkText(a);
    // Must come before the burst's section: without a solution, tapText says "The burst below runs
    // at that L1".
    if (const std::string tap = tapText(a); !tap.empty())
        out << tap << '\n';
    // These two bring their own line breaks, and an absent on-time adds nothing. The texts in the
    // loop below come without one, so empty ones are skipped to avoid blank lines.
    out << onTimeText(a) << burstText(a);
    for (const std::string &line : { breakoutText(a), ringdownText(a), rateText(a) })
        if (!line.empty())
            out << line << '\n';
    stressTable(a, out);
    // One row per half cycle, so a burst at the limit would add 100000 lines.
    if (withTable) {
        out << "\nHalf cycles (the figures at the switching that ends each):\n";
        for (const std::string &line : tableLines(driveHalfCycleTable(a)))
            out << line << '\n';
    }
    return out.str();
}

std::vector<std::string> driveBankLines(const DriveBank &b)
{
    std::vector<std::string> lines { "C1 as a bank:" };
    // Wraps the one bank in a plan of a single row so that bankRowLines can format it.
    for (std::string &line : bankRowLines(BankPlan { { b.bank } }))
        lines.push_back(std::move(line));
    lines.push_back("  with the bank: |i1| peak " + eng(b.i1Peak.value, "A") + ", |v2| peak "
                    + eng(b.v2Peak.value, "V") + ", " + eng(b.secondaryEnergy, "J")
                    + " in the secondary after " + std::to_string(b.halfCycles) + " half cycles");
    return lines;
}

namespace {

using nlohmann::ordered_json;

// The library prints an infinite or NaN double as null, so such a figure does not make the
// document invalid JSON.
ordered_json jsonNumber(long double value)
{
    return double(value);
}

// Null keeps the key in the document when there is no value. The explicit ordered_json gives both
// arms of the conditional one type.
ordered_json optionalJsonNumber(const std::optional<long double> &value)
{
    return value ? jsonNumber(*value) : ordered_json(nullptr);
}

ordered_json peakJson(const DrivePeak &peak)
{
    return { { "t_s", jsonNumber(peak.time) }, { "value", jsonNumber(peak.value) } };
}

// Fixed words for programs to compare, kept apart from driveEndText's sentences, so rewording the
// report does not change the document.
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

// The same ratio that networkLines and tapText work out in place; a change to the formula has to
// reach all three for text and JSON to agree.
long double tuningRatio(const LossyNetwork &n)
{
    return std::sqrt(n.L2 * (n.C2 + n.streamer) / (n.L1 * n.C1));
}

ordered_json halfCyclesJson(const DriveBurst &burst)
{
    // Starting from array() makes a burst without half cycles come out as [] rather than null.
    // Unlike the table, v1 is not rounded to 0 here and the share stays a fraction from 0 to 1.
    ordered_json list = ordered_json::array();
    for (const DriveHalfCycle &h : burst.halfCycles)
        list.push_back({ { "t_s", jsonNumber(h.end) },
                         { "i1_peak_A", peakJson(h.i1Peak) },
                         { "v2_peak_V", peakJson(h.v2Peak) },
                         { "v1_V", jsonNumber(h.state[V1]) },
                         { "share", jsonNumber(h.share) } });
    return list;
}

ordered_json tapJson(const DriveAnalysis &a)
{
    // The caller must have checked a.tap; driveDocument does.
    const TapSolution &t = *a.tap;
    const DriveSystem system(a.network);
    return { { "found", t.found },
             { "L1_H", jsonNumber(t.L1) },
             { "tuning_ratio", jsonNumber(tuningRatio(a.network)) },
             { "v1_end_V", jsonNumber(a.burst.end()[V1]) },
             { "secondary_energy_J", jsonNumber(system.secondaryEnergy(a.burst.end())) },
             { "v2_peak_V", peakJson(a.burst.v2Peak) },
             { "searched_L1_H", { jsonNumber(t.low), jsonNumber(t.high) } },
             { "reason", t.found ? ordered_json(nullptr) : ordered_json(t.reason) } };
}

// As tav4 losses gives it, with the energy in the whole secondary beside the output's.
ordered_json breakoutJson(const DriveAnalysis &a)
{
    // Every key is set up front, so a breakout that was asked for but not reached shows nulls
    // instead of missing keys, and the order of the keys is the same either way.
    ordered_json b { { "voltage_V", jsonNumber(*a.request.settings.breakout) },
                     { "t_s", nullptr },
                     { "v2_V", nullptr },
                     { "half_cycle", nullptr },
                     { "output_energy_J", nullptr },
                     { "secondary_energy_J", nullptr } };
    if (a.breakout) {
        b["t_s"] = jsonNumber(a.breakout->time);
        b["v2_V"] = jsonNumber(a.breakout->v2);
        // Null here with a time in t_s means the breakout came in the ring-down.
        b["half_cycle"] = a.breakout->halfCycle > 0 ? ordered_json(a.breakout->halfCycle)
                                                    : ordered_json(nullptr);
        b["output_energy_J"] = jsonNumber(a.breakout->outputEnergy);
        b["secondary_energy_J"] = jsonNumber(a.breakout->secondaryEnergy);
    }
    return b;
}

ordered_json bankDocument(const DriveBank &b, const DriveStress &stress)
{
    // The bank is set against C1's stress from the analysed burst, while with_bank below holds the
    // results of the burst run with the bank.
    ordered_json mmc = bankJson(b.bank, &stressOf(stress, Element::C1));
    mmc["with_bank"] = { { "i1_peak_A", peakJson(b.i1Peak) },
                         { "v2_peak_V", peakJson(b.v2Peak) },
                         { "t_s", jsonNumber(b.endTime) },
                         { "half_cycle_count", b.halfCycles },
                         { "secondary_energy_J", jsonNumber(b.secondaryEnergy) } };
    return mmc;
}

} // namespace

ordered_json driveDocument(const DriveAnalysis &a, const std::optional<DriveBank> &bank)
{
    const DriveSettings &s = a.request.settings;
    const DriveBurst &b = a.burst;
    const LossyNetwork &n = a.network;
    const DriveSystem system(n);
    // An ordered_json keeps its keys in the order they are first assigned, so the order of the
    // statements below is the order in the output.
    ordered_json d = jsonDocument();
    d["values"]
        = { { "C1", jsonNumber(n.C1) }, { "L1", jsonNumber(n.L1) },   { "L2", jsonNumber(n.L2) },
            { "C2", jsonNumber(n.C2) }, { "k12", jsonNumber(n.k12) }, { "R1", jsonNumber(n.R1) },
            { "R2", jsonNumber(n.R2) } };
    // The network uses 0 for no load; written as a number it would read as a short circuit.
    d["rload_ohm"] = n.rload > 0 ? jsonNumber(n.rload) : ordered_json(nullptr);
    d["streamer_F"] = jsonNumber(n.streamer);
    d["bridge"] = s.bridge == Bridge::Half ? "half" : "full";
    d["bus_V"] = jsonNumber(s.bus);
    d["L1_H"] = jsonNumber(n.L1);
    // The coupled poles, not the coils' own frequencies. The size is checked first, so a missing
    // mode gives null.
    d["f1_Hz"] = a.modes.size() > 0 ? jsonNumber(a.modes[0].frequency) : ordered_json(nullptr);
    d["f2_Hz"] = a.modes.size() > 1 ? jsonNumber(a.modes[1].frequency) : ordered_json(nullptr);
    d["switching_frequency_Hz"]
        = b.switchingFrequency > 0 ? jsonNumber(b.switchingFrequency) : ordered_json(nullptr);
    d["ended_by"] = endName(b.endedBy);
    d["half_cycles"] = halfCyclesJson(b);
    d["i1_peak_A"] = peakJson(b.i1Peak);
    d["v2_peak_V"] = peakJson(b.v2Peak);
    d["bus_energy_J"] = jsonNumber(b.busEnergy);
    d["dissipated_J"] = jsonNumber(b.dissipated);
    const DriveState &x = b.end();
    d["end"] = { { "t_s", jsonNumber(b.endTime()) },
                 { "v1_V", jsonNumber(x[V1]) },
                 { "i1_A", jsonNumber(x[I1]) },
                 { "v2_V", jsonNumber(x[V2]) },
                 { "i2_A", jsonNumber(x[I2]) },
                 { "secondary_energy_J", jsonNumber(system.secondaryEnergy(x)) } };
    d["turn_off_A"] = optionalJsonNumber(b.turnOff);
    // Tap, ontime and breakout are left out when not asked for, whereas turn_off_A and ringdown
    // are always present and null without a value.
    if (a.tap)
        d["tap"] = tapJson(a);
    if (a.onTime)
        d["ontime"] = { { "target_A", jsonNumber(*a.request.solveOnTime) },
                        { "t_s", jsonNumber(a.onTime->time) },
                        { "half_cycle", a.onTime->halfCycles } };
    // Tests the setting, not a.breakout, so that a breakout voltage that was never reached is
    // still reported.
    if (s.breakout)
        d["breakout"] = breakoutJson(a);
    d["ringdown"] = a.ringdown
        ? ordered_json { { "duration_s", jsonNumber(s.ringdown) },
                         { "returned_J", jsonNumber(a.ringdown->returned) },
                         { "secondary_energy_J", jsonNumber(a.ringdown->secondaryEnergy) },
                         { "v2_peak_V", peakJson(a.ringdown->v2Peak) } }
        : ordered_json(nullptr);
    if (a.stress.bps) {
        const ElementStress &c1 = stressOf(a.stress, Element::C1);
        d["bps_Hz"] = jsonNumber(*a.stress.bps);
        d["C1_i_rms_A"] = *c1.iRms;
        d["C1_v_peak_V"] = { { "t_s", c1.vPeakTime }, { "value", c1.vPeak } };
        d["power_W"] = jsonNumber(*a.stress.power);
    }
    // Narrowed by hand because the rate is an optional long double in the stress and
    // elementStressJson is given an optional double. It stays empty without a rate.
    std::optional<double> bps;
    if (a.stress.bps)
        bps = double(*a.stress.bps);
    d["elements"] = elementStressJson(a.stress.elements, bps);
    if (bank)
        d["mmc"] = bankDocument(*bank, a.stress);
    return d;
}
