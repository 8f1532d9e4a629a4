// SPDX-License-Identifier: GPL-3.0-or-later
// LossyNetwork: the losses checked and turned into resistances, and the closed forms of the
// lossless design.
#include "lossynetwork.h"

#include "limittext.h"
#include "synthesis.h"
#include "valuefile.h"

#include <cmath>
#include <cstdio>

// An option left out passes. The condition is the negation of what is accepted, so a NaN is
// refused along with negative and infinite values; 0 is a valid lossless coil.
void checkResistanceInput(const char *option, const std::optional<long double> &R)
{
    if (R && !(*R >= 0 && std::isfinite(*R)))
        throw LossInputError(option, "the resistance must be a finite number of ohms from 0");
}

void checkQualityInput(const char *option, const std::optional<long double> &Q)
{
    // Zero is refused here, unlike for a resistance, because resistanceOfQ divides by Q.
    if (Q && !(*Q > 0 && std::isfinite(*Q)))
        throw LossInputError(option, "the quality factor must be a finite number above 0");
    if (Q && *Q > highestLossQuality)
        throw LossInputError(option,
                             "the quality factor lies beyond what the analysis resolves: at most "
                             "1e12 (leave it out for a lossless coil)");
}

void checkLoadInputs(const std::optional<long double> &rload, long double streamer)
{
    // Infinity passes this test on purpose of the comparison alone; applyLosses then turns it into
    // 0, which stands for no load. A streamer capacitance must be finite, with 0 for none.
    if (rload && !(*rload > 0))
        throw LossInputError("--rload", "the load must be a number of ohms above 0");
    if (!(streamer >= 0 && std::isfinite(streamer)))
        throw LossInputError("--streamer", "the capacitance must be a finite number from 0");
}

namespace {

DesignedForms designedForms(const DesignState &s)
{
    DesignedForms f;
    f.k = s.k;
    f.l = s.l;
    f.w0 = s.w0.value();
    // The phase and the gain both depend on where the energy starts: a start in L1 takes half pi
    // and the transresistance gain, any other start takes pi and the voltage gain.
    f.phi = s.energyInL1 ? constants::halfPi : constants::pi;
    f.A21 = s.A21.value();
    f.A22 = s.A22.value();
    f.A11 = s.A11.value();
    f.A12 = s.A12.value();
    f.B21 = s.B21.value();
    f.B22 = s.B22.value();
    f.B11 = s.B11.value();
    f.B12 = s.B12.value();
    f.gain = s.energyInL1 ? s.transresistanceGain.value() : s.voltageGain.value();
    f.sign = plotSign(s);
    return f;
}

} // namespace

// Each value is checked by itself before the pairs are compared, and the first fault found is the
// one thrown. R and Q of one coil exclude each other because both would set the same resistance.
void checkLossInputs(const LossInputs &in)
{
    checkResistanceInput("--R1", in.R1);
    checkResistanceInput("--R2", in.R2);
    checkQualityInput("--Q1", in.Q1);
    checkQualityInput("--Q2", in.Q2);
    if (in.R1 && in.Q1)
        throw LossInputError("--Q1", "give R1 or Q1, not both");
    if (in.R2 && in.Q2)
        throw LossInputError("--Q2", "give R2 or Q2, not both");
    checkLoadInputs(in.rload, in.streamer);
}

namespace {

std::string coilNumbered(const char *prefix, size_t coil)
{
    // Coils are indexed from 0 but named from 1: "--R" with index 2 gives "--R3".
    return prefix + std::to_string(coil + 1);
}

} // namespace

// An option counts by being given, not by its value, so R1 = 0 already makes this true; the
// streamer capacitance has no empty state and counts when it differs from 0.
bool NetworkLossInputs::any() const
{
    for (size_t j = 0; j < largestCoilCount; ++j)
        if (R[j] || Q[j])
            return true;
    return rload || streamer != 0;
}

void checkNetworkLossInputs(const NetworkLossInputs &in, size_t coils)
{
    if (coils == 2) { // the 4th-order designs, in the order of their own check
        // The conversion to LossInputs carries only two coils, so values for further coils must be
        // refused before it, or they would be dropped without a word.
        for (size_t j = 2; j < largestCoilCount; ++j) {
            if (in.R[j] || in.Q[j])
                throw LossInputError(coilNumbered(in.R[j] ? "--R" : "--Q", j),
                                     "the network has no coil " + coilNumbered("L", j));
        }
        checkLossInputs(fourthOrderLossInputs(in));
        return;
    }
    // The loop runs over every slot and not just the network's coils, so that a value for a coil
    // the network lacks is refused.
    for (size_t j = 0; j < largestCoilCount; ++j) {
        const std::string r = coilNumbered("--R", j), q = coilNumbered("--Q", j);
        if (j >= coils && (in.R[j] || in.Q[j]))
            throw LossInputError(in.R[j] ? r : q,
                                 "the network has no coil " + coilNumbered("L", j));
        checkResistanceInput(r.c_str(), in.R[j]);
        checkQualityInput(q.c_str(), in.Q[j]);
        if (in.R[j] && in.Q[j])
            throw LossInputError(
                q, "give " + coilNumbered("R", j) + " or " + coilNumbered("Q", j) + ", not both");
    }
    checkLoadInputs(in.rload, in.streamer);
}

LossInputs fourthOrderLossInputs(const NetworkLossInputs &in)
{
    LossInputs inputs;
    inputs.R1 = in.R[0];
    inputs.Q1 = in.Q[0];
    inputs.R2 = in.R[1];
    inputs.Q2 = in.Q[1];
    inputs.rload = in.rload;
    inputs.streamer = in.streamer;
    return inputs;
}

long double q2Capacitance(const LossyNetwork &n)
{
    // For the capacitive designs this is C3 plus C1 and C2 in series: with C1 = C2 = 2 nF and C3 =
    // 1 nF it is 1 + 4 / 4 = 2 nF.
    if (capacitiveDesign(n.kind))
        return n.C3 + n.C2 * n.C1 / (n.C2 + n.C1);
    return n.C2;
}

long double resistanceOfQ(long double L, long double C, long double Q)
{
    // With L = 100 µH and C = 10 nF the impedance is 100 ohms, so a Q of 50 means 2 ohms. Q must
    // not be 0.
    return std::sqrt(L / C) / Q;
}

long double qOfResistance(long double L, long double C, long double R)
{
    // The reverse of resistanceOfQ: 100 ohms of impedance over 2 ohms gives 50.
    return std::sqrt(L / C) / R;
}

namespace {

// The bound of a refusal in ohms, rounded towards the accepted side.
std::string mostOhms(long double value)
{
    return shownAtMost(value) + " ohms";
}

std::string leastOhms(long double value)
{
    return shownAtLeast(value) + " ohms";
}

} // namespace

// Losses beyond these bounds make the network's time scales differ by more than a million:
// the eigen-decomposition would lose the digits of the slow modes, and the coil or the
// output is as good as open or shorted anyway.
void checkCoilResolvable(int coil, const std::optional<long double> &Q, long double R,
                         long double Z)
{
    // When Q was given it is compared directly, not through the resistance derived from it, so
    // rounding in that division cannot refuse a Q right at the limit. The message names the option
    // the user gave.
    if (Q ? *Q >= smallestQuality : R <= lossSpreadLimit * Z)
        return;
    const std::string number = std::to_string(coil);
    throw LossInputError((Q ? "--Q" : "--R") + number,
                         "the loss of L" + number
                             + " lies beyond what the analysis resolves: at most "
                             + mostOhms(lossSpreadLimit * Z) + " (a Q" + number + " from 1e-6)");
}

void checkOutputResolvable(long double rload, long double streamer, long double Zout,
                           long double Cout)
{
    // A load of 0 means none, so it must skip this lower bound; it passes the upper one by itself.
    // For an output impedance of 100 kilohms the least load is 0.1 ohm.
    if (rload > 0 && rload < Zout / lossSpreadLimit)
        throw LossInputError("--rload",
                             "the load shorts the output beyond what the analysis "
                             "resolves: at least "
                                 + leastOhms(Zout / lossSpreadLimit));
    if (rload > highestLossQuality * Zout)
        throw LossInputError("--rload",
                             "the load is as good as open beyond what the analysis resolves: at "
                             "most "
                                 + mostOhms(highestLossQuality * Zout)
                                 + " (leave it out for no load)");
    if (streamer > lossSpreadLimit * Cout)
        throw LossInputError("--streamer",
                             "the streamers exceed a million times the output "
                             "capacitance, beyond what the analysis resolves");
}

namespace {

void checkResolvable(const LossyNetwork &n, const LossInputs &in)
{
    // Z2 serves twice, as the impedance of the second coil's Q and as that of the output against
    // which the load is measured.
    const long double Z1 = std::sqrt(n.L1 / n.C1), Z2 = std::sqrt(n.L2 / q2Capacitance(n));
    checkCoilResolvable(1, in.Q1, n.R1, Z1);
    checkCoilResolvable(2, in.Q2, n.R2, Z2);
    checkOutputResolvable(n.rload, n.streamer, Z2, q2Capacitance(n));
}

} // namespace

void applyLosses(LossyNetwork &n, const LossInputs &in)
{
    // Must come first: afterwards at most one of R and Q is set for each coil, and any Q is above
    // 0 for the divisions below.
    checkLossInputs(in);
    n.R1 = in.R1 ? *in.R1 : in.Q1 ? resistanceOfQ(n.L1, n.C1, *in.Q1) : 0;
    // q2Capacitance reads the kind and the capacitances, so these and the inductances must already
    // be in the network.
    n.R2 = in.R2 ? *in.R2 : in.Q2 ? resistanceOfQ(n.L2, q2Capacitance(n), *in.Q2) : 0;
    n.rload = in.rload && std::isfinite(*in.rload) ? *in.rload : 0;
    n.streamer = in.streamer;
    // Runs last because it judges the resistances just set; if it throws, the network has already
    // been changed.
    checkResolvable(n, in);
}

LossyNetwork lossyNetwork(DesignKind kind, const DesignState &s, const LossInputs &inputs)
{
    LossyNetwork n;
    n.kind = kind;
    n.energyInL1 = s.energyInL1;
    n.C1 = s.C1.value();
    n.L1 = s.L1.value();
    n.L2 = s.L2.value();
    n.C2 = s.C2.value();
    // A part the design does not have is set to 0 and its value in the state is not read; the
    // coupling is treated likewise.
    n.C3 = capacitiveDesign(kind) ? s.C3.value() : 0;
    n.k12 = kind == DesignKind::Transformer ? s.k12.value() : 0;
    n.transferTime = energyTransferTime(s).value();
    n.designed = designedForms(s);
    // Comes after all the elements are filled in, as the resistances are worked out from them.
    applyLosses(n, inputs);
    return n;
}

const char *outputCapacitanceName(DesignKind kind)
{
    switch (kind) {
    case DesignKind::Asymmetrical:
        return "C3 with C2 in series with C1";
    case DesignKind::Symmetrical:
        return "C2 and C3";
    // These two kinds break out to the common return below, which also gives a result for a value
    // outside the enumeration.
    case DesignKind::LowPass:
    case DesignKind::Transformer:
        break;
    }
    return "C2";
}
