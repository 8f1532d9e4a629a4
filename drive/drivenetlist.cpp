// SPDX-License-Identifier: GPL-3.0-or-later
// The driven netlist: the elements with their losses, the bridge as a B source, a transient
// from rest to the end of the burst and the figures it prints.
#include "drivenetlist.h"

#include "exportnumbers.h"
#include "extended.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string number(long double value)
{
    return spiceNumber(double(value));
}

// A value for people in a comment line: "340", "2.9e-05".
std::string commentNumber(long double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6Lg", value);
    return text;
}

long double shortestHalfCycle(const DriveBurst &burst)
{
    long double shortest = burst.halfCycles.front().end;
    for (const DriveHalfCycle &half : burst.halfCycles)
        shortest = std::min(shortest, half.end - half.start);
    return shortest;
}

// The bridge's sign: the current's; at the start frequency first; or, with a lead, a PWL of
// the computed instants (each switching a step over a billionth of the shortest half cycle),
// whose source goes into `sources`.
std::string bridgeSign(const DriveAnalysis &a, std::string &sources)
{
    const DriveSettings &s = a.request.settings;
    const std::string follower = "(i(VS) >= 0 ? 1 : -1)";
    if (s.lead > 0) {
        const long double edge = shortestHalfCycle(a.burst) * 1e-9L;
        std::string pwl = "VSIGN sign 0 PWL(0 " + std::to_string(s.firstSign);
        int sign = s.firstSign;
        for (size_t j = 0; j + 1 < a.burst.halfCycles.size(); ++j) {
            const long double t = a.burst.halfCycles[j].end;
            pwl += "\n+ " + number(t) + " " + std::to_string(sign) + " " + number(t + edge) + " "
                + std::to_string(-sign);
            sign = -sign;
        }
        sources += pwl + ")\n";
        return "v(sign)";
    }
    if (s.start) {
        const long double until = s.start->halfCycles / (2 * s.start->frequency);
        return "(time < " + number(until) + " ? (sin("
            + number(constants::twoPi * s.start->frequency)
            + " * time) >= 0 ? 1 : -1) : " + follower + ")";
    }
    return follower;
}

// The bridge's amplitude: the bus (half of it for a half bridge), ramped with time.
std::string bridgeAmplitudeText(const DriveSettings &s)
{
    const long double a0 = bridgeAmplitude(s, 0), slope = bridgeSlope(s);
    if (slope == 0)
        return number(a0);
    return "(" + number(a0) + " + " + number(slope) + " * time)";
}

// A coil with a series resistance ends in its own node, the resistance going on from there.
std::string coil(const char *name, const char *plus, const char *minus, long double L,
                 long double R, const char *resistor, const char *between)
{
    if (R == 0)
        return std::string(name) + " " + plus + " " + minus + " " + number(L) + " IC=0\n";
    return std::string(name) + " " + plus + " " + between + " " + number(L) + " IC=0\n" + resistor
        + " " + between + " " + minus + " " + number(R) + "\n";
}

} // namespace

std::string driveNetlist(const DriveAnalysis &a, const DriveNetlistOptions &options)
{
    const LossyNetwork &n = a.network;
    const DriveSettings &s = a.request.settings;
    const long double end = a.burst.endTime();
    std::string out = "* tav4: transformer-coupled network driven by a "
        + std::string(s.bridge == Bridge::Half ? "half" : "full") + " bridge from a "
        + commentNumber(s.bus) + " V bus, " + std::to_string(a.burst.halfCycles.size())
        + " half cycles to t = " + commentNumber(end) + " s\n";
    out += "* Node in carries v1 (C1), node out v2 (C2); i(VS) is i1, from the bridge through "
           "L1 into C1; i(L2) is i2.\n";
    out += s.lead > 0 ? "* The bridge switches at the instants tav4 computed, "
            + commentNumber(s.lead) + " s before the zeros of i1.\n"
                      : "* The bridge follows the sign of i1: it switches at the zeros of the "
                        "current.\n";
    if (n.R1 != 0 || n.R2 != 0 || n.rload != 0 || n.streamer != 0)
        out += "* With losses: R1 and R2 in series with the coils, RLOAD and CS across the "
               "output.\n";
    out += "VS br mid 0\n";
    out += coil("L1", "mid", "in", n.L1, n.R1, "R1", "l1");
    out += "C1 in 0 " + number(n.C1) + " IC=0\n";
    out += coil("L2", "out", "0", n.L2, n.R2, "R2", "l2");
    out += "C2 out 0 " + number(n.C2) + " IC=0\n";
    out += "K12 L1 L2 " + number(n.k12) + "\n";
    if (n.rload != 0)
        out += "RLOAD out 0 " + number(n.rload) + "\n";
    if (n.streamer != 0)
        out += "CS out 0 " + number(n.streamer) + " IC=0\n";
    std::string sources;
    const std::string sign = bridgeSign(a, sources);
    out += sources;
    out += "BBR br 0 V = " + bridgeAmplitudeText(s) + " * " + sign + "\n";
    // Steps of at most a thousandth of the shortest half cycle, results every 1/20000 of
    // the burst.
    out += ".tran " + number(end / 20000) + " " + number(end) + " 0 "
        + number(shortestHalfCycle(a.burst) / 1000) + " uic\n";
    // The end state a billionth of the burst before its end, which the simulator's last step
    // may round below.
    const std::string at = " AT=" + number(end * (1 - 1e-9L)) + "\n";
    out += ".measure tran i1_max MAX i(VS)\n"
           ".measure tran i1_min MIN i(VS)\n"
           ".measure tran v2_max MAX v(out)\n"
           ".measure tran v2_min MIN v(out)\n"
           ".measure tran v1_end FIND v(in)"
        + at + ".measure tran i1_end FIND i(VS)" + at + ".measure tran v2_end FIND v(out)" + at
        + ".measure tran i2_end FIND i(L2)" + at;
    if (options.controlBlock)
        out += waveformControlBlock("v(in) i(vs) v(out) i(l2)",
                                    simulatorWord(options.waveformFile, "tav4-drive.txt"));
    out += ".end\n";
    return out;
}
