// SPDX-License-Identifier: GPL-3.0-or-later
#include "netlist.h"

#include "exactint.h"
#include "exportnumbers.h"
#include "floatstr.h"
#include "synthesis.h"

#include <cstdlib>
#include <string_view>

namespace {

std::string element(std::string_view name, std::string_view plus, std::string_view minus,
                    Extended value, Extended initial)
{
    std::string line(name);
    line.append(" ").append(plus).append(" ").append(minus).append(" ");
    return line + spiceNumber(value) + " IC=" + spiceNumber(initial) + "\n";
}

const char *networkName(DesignKind kind)
{
    switch (kind) {
    case DesignKind::LowPass:
        return "directly coupled low-pass network";
    case DesignKind::Asymmetrical:
        return "capacitive transformer, asymmetrical design";
    case DesignKind::Symmetrical:
        return "capacitive transformer, symmetrical design";
    case DesignKind::Transformer:
        return "transformer-coupled network";
    }
    return "network";
}

} // namespace

std::string spiceNetlist(const DesignState &s, DesignKind kind, const NetlistOptions &options,
                         const NetlistLosses &losses)
{
    if (kind == DesignKind::Transformer && !(s.k12 > 0 && s.k12 < 1))
        throw ExportRefused(ExportRefusalKind::CouplingOutOfRange);

    const bool inL1 = s.energyInL1;
    const std::string mode = IntStr(s.k) + ":" + IntStr(s.l) + (inL1 ? " L-C" : " C-C");
    // Volts on C1 (and on C2 of the capacitive transformer), or amperes in L1, as the plot
    // starts: the simulator's traces are then the plot's and the waveform table's, v2 ending
    // positive.
    const Extended sign(static_cast<long double>(plotSign(s)));
    const Extended v1 = inL1 ? Extended(0) : sign * s.v1Initial;
    const Extended i1 = inL1 ? sign * s.i1Initial : Extended(0);

    // One period of w0 in seconds; the energy reaches the output after half a period (from
    // C1) or a quarter (from L1). Steps: at least 2000 per cycle of the faster natural
    // frequency, results every 1/3000 of the period.
    const Extended period = Extended(constants::twoPi) / s.w0;
    const Extended transfer = (inL1 ? Extended(constants::halfPi) : Extended(constants::pi)) / s.w0;
    const int64_t fastest = std::max(std::llabs(s.k), std::llabs(s.l));
    const Extended maxStep
        = period / (Extended(2000) * Extended(static_cast<long double>(fastest)));
    const Extended printStep = period / Extended(3000);
    // The Fourier analysis of the run (which also makes "ngspice -b" run it) at the harmonics
    // of w0: the k-th and l-th are the natural frequencies. ngspice wants its window inside
    // the run, so it is a ten-thousandth of a period shorter.
    const Extended baseFrequency = Extended(1.0001L) / period;

    std::string out = "* tav4: " + std::string(networkName(kind)) + ", mode " + mode
        + ", energy in " + (inL1 ? "L1" : "C1") + " transferred to the output\n";
    out += "* Node in carries v1, node out v2; i(L1) is i1 and i(L2) is i2 of the plot.\n";
    out += std::string(inL1 ? "* L1 starts at " : "* C1 starts at ") + spiceNumber(inL1 ? i1 : v1)
        + (inL1 ? " A" : " V") + " as the plot does: the energy reaches the output with v2 > 0.\n";
    out += "* The energy reaches the output at t = " + spiceNumber(transfer) + " s.\n";
    // A coil with a series resistance ends in its own node, the resistance going on from there.
    const auto coil
        = [&](const char *name, const char *plus, const char *minus, Extended value,
              Extended initial, long double R, const char *resistor, const char *between) {
              if (R == 0)
                  return element(name, plus, minus, value, initial);
              return element(name, plus, between, value, initial) + resistor + " " + between + " "
                  + minus + " " + spiceNumber(Extended(R)) + "\n";
          };
    if (losses.any())
        out += "* With losses: R1 and R2 in series with the coils, RLOAD and CS across the "
               "output.\n";
    out += element("C1", "in", "0", s.C1, v1);
    out += coil("L1", "in", "0", s.L1, i1, losses.R1, "R1", "l1");
    switch (kind) {
    case DesignKind::LowPass:
        out += coil("L2", "out", "in", s.L2, 0, losses.R2, "R2", "l2");
        out += element("C2", "out", "0", s.C2, 0);
        break;
    case DesignKind::Asymmetrical:
    case DesignKind::Symmetrical:
        out += element("C2", "in", "out", s.C2, v1);
        out += coil("L2", "out", "0", s.L2, 0, losses.R2, "R2", "l2");
        if (s.C3 != 0)
            out += element("C3", "out", "0", s.C3, 0);
        break;
    case DesignKind::Transformer:
        out += coil("L2", "out", "0", s.L2, 0, losses.R2, "R2", "l2");
        out += element("C2", "out", "0", s.C2, 0);
        out += "K12 L1 L2 " + spiceNumber(s.k12) + "\n";
        break;
    }
    if (losses.rload != 0)
        out += "RLOAD out 0 " + spiceNumber(Extended(losses.rload)) + "\n";
    if (losses.streamer != 0)
        out += element("CS", "out", "0", Extended(losses.streamer), 0);
    out += ".tran " + spiceNumber(printStep) + " " + spiceNumber(period) + " 0 "
        + spiceNumber(maxStep) + " uic\n";
    out += ".four " + spiceNumber(baseFrequency) + " v(in) v(out)\n";
    if (options.controlBlock)
        out += waveformControlBlock("v(in) i(l1) v(out) i(l2)",
                                    simulatorWord(options.waveformFile, "tav4-waveforms.txt"));
    out += ".end\n";
    return out;
}

std::string waveformFileFor(const std::string &netlistPath)
{
    std::string name = netlistPath.substr(netlistPath.find_last_of('/') + 1);
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    return simulatorWord((name.empty() ? std::string("tav4") : name) + "-waveforms.txt");
}
