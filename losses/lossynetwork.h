// SPDX-License-Identifier: GPL-3.0-or-later
// LossyNetwork: one of the four networks with the series resistances of its coils, a load
// across the output capacitor and the capacitance of the streamers added to it.
#pragma once

#include "designs.h"
#include "designstate.h"
#include "faults.h"
#include "networkkinds.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

// The capacitive transformers: C2 between the nodes, C3 from the output node to ground.
inline bool capacitiveDesign(DesignKind kind)
{
    return kind == DesignKind::Asymmetrical || kind == DesignKind::Symmetrical;
}

// What the user asks for: per coil a series resistance (ohms) or a quality factor at the
// coil's own resonance, or neither (a lossless coil); a load (ohms) across the output
// capacitor or none; the streamers' capacitance (F) added to the output capacitor.
struct LossInputs
{
    std::optional<long double> R1, Q1, R2, Q2;
    std::optional<long double> rload;
    long double streamer = 0;

    // True when any of them is given (a given zero resistance counts: it asks for the
    // lossy analysis of a lossless network).
    bool any() const { return R1 || Q1 || R2 || Q2 || rload || streamer != 0; }
    friend bool operator==(const LossInputs &, const LossInputs &) = default;
};

// The loss inputs of any network: per coil L1 .. Ln (index 0 .. n-1) a series resistance
// (ohms) or a quality factor at the coil's resonance with its capacitance, or neither; a load
// (ohms) across the output capacitor or none; the streamers' capacitance (F) added to it.
struct NetworkLossInputs
{
    std::array<std::optional<long double>, largestCoilCount> R, Q;
    std::optional<long double> rload;
    long double streamer = 0;

    bool any() const;
    friend bool operator==(const NetworkLossInputs &, const NetworkLossInputs &) = default;
};

// The losses of a 4th-order design: those of L1 and L2.
LossInputs fourthOrderLossInputs(const NetworkLossInputs &inputs);

// A network the lossy analysis cannot take (element values that are not physical).
class LossError : public Fault
{
public:
    using Fault::Fault;
};

// A loss input that no network can have. option() is the command-line option that gave it
// ("--Q1"), message() says what is wrong with it.
class LossInputError : public LossError
{
public:
    LossInputError(std::string option, const std::string &message)
        : LossError(option + ": " + message)
        , m_option(std::move(option))
    {
    }
    const std::string &option() const { return m_option; }

private:
    std::string m_option;
};

// Throws LossInputError for a negative, infinite or NaN resistance, a quality factor that is
// not positive and finite, both R and Q for one coil, a load that is not positive (an
// infinite load is none), a negative or non-finite streamer capacitance.
void checkLossInputs(const LossInputs &inputs);
// The same for a network of `coils` coils, and for a loss given to a coil it does not have.
void checkNetworkLossInputs(const NetworkLossInputs &inputs, size_t coils);

// The highest quality factor of a coil, and of the load across the output (Rload over the
// output's characteristic impedance): beyond it the loss changes no shown digit.
inline constexpr long double highestLossQuality = 1e12L;

// The waveforms of the lossless design in closed form, as the synthesis computes them:
// v(t) = gain * sign * (A cos(k x) + A' cos(l x)) with x = w0 t - phi, per volt (or ampere)
// of the initial value. `sign` turns the closed forms, which end with v2 = +1, into the run
// that starts from +1 V on C1 (or +1 A in L1).
struct DesignedForms
{
    long double k = 0, l = 0, w0 = 0, phi = 0;
    long double A21 = 0, A22 = 0, A11 = 0, A12 = 0, B21 = 0, B22 = 0, B11 = 0, B12 = 0;
    long double gain = 0; // V of v2 per V (or per A) of the initial value
    long double sign = 1; // +1 or -1
};

// Units: F, H, ohms; k12 has none. Currents: i1 in L1 from node 1 to ground; i2 in L2 from
// the output node to node 1 (low-pass) or from the output node to ground (capacitive,
// transformer), as the exported netlist orients L1 and L2.
struct LossyNetwork
{
    DesignKind kind = DesignKind::LowPass;
    bool energyInL1 = false;
    long double C1 = 0, L1 = 0, L2 = 0, C2 = 0, C3 = 0, k12 = 0;
    long double R1 = 0, R2 = 0; // in series with L1 and L2
    long double rload = 0; // across the output capacitor; 0: no load
    long double streamer = 0; // F, in parallel with the output capacitor
    long double transferTime = 0; // s, of the lossless design
    // The closed forms of the design the values came from, when they are its own.
    std::optional<DesignedForms> designed;

    // No resistance, no load and no streamer: the waveforms are the design's closed forms.
    bool lossless() const { return R1 == 0 && R2 == 0 && rload == 0 && streamer == 0; }
};

// The capacitance that a quality factor of L2 is taken with (F): C2 (low-pass, transformer),
// or for the capacitive transformers what the design puts across L2 with L1 open, C3 beside
// C2 in series with C1 (the output capacitance of the design's normalization). Never the
// streamers.
long double q2Capacitance(const LossyNetwork &network);

// R = w L / Q with w = 1/sqrt(L C): sqrt(L / C) / Q (ohms).
long double resistanceOfQ(long double L, long double C, long double Q);
long double qOfResistance(long double L, long double C, long double R);

// The checks of checkLossInputs for any network: one coil's R or Q (option "--R3"), the load
// and the streamers.
void checkResistanceInput(const char *option, const std::optional<long double> &R);
void checkQualityInput(const char *option, const std::optional<long double> &Q);
void checkLoadInputs(const std::optional<long double> &rload, long double streamer);

// The time scales the eigen-decomposition resolves: losses that spread them by more than this
// factor are refused.
inline constexpr long double lossSpreadLimit = 1e6L;
inline constexpr long double smallestQuality = 1e-6L; // 1 / lossSpreadLimit
// Throws LossInputError (naming --R<coil> or --Q<coil>) for a series resistance R of coil
// number `coil` above lossSpreadLimit * Z, Z = sqrt(L/C) of the coil with the capacitance its
// Q is taken with, or for a given Q below smallestQuality; and for a load below
// Zout / lossSpreadLimit or streamers above lossSpreadLimit * Cout, the output coil's Z and the
// output capacitance.
void checkCoilResolvable(int coil, const std::optional<long double> &Q, long double R,
                         long double Z);
void checkOutputResolvable(long double rload, long double streamer, long double Zout,
                           long double Cout);

// The elements of a network without losses, then the losses of `inputs` (checked, throws
// LossInputError, also for losses that make the network's time scales differ by more than a
// million: R above 1e6 sqrt(L/C), a Q below 1e-6, a load below 1e-6 sqrt(L2/C), streamers
// above 1e6 times the output capacitance). With zero losses a completed design keeps its
// closed forms.
LossyNetwork lossyNetwork(DesignKind kind, const DesignState &state, const LossInputs &inputs);
void applyLosses(LossyNetwork &network, const LossInputs &inputs);

// The name of each design's output capacitance, for reports ("C2", "C3 with C2 and C1").
const char *outputCapacitanceName(DesignKind kind);
