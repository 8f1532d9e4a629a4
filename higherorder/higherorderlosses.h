// SPDX-License-Identifier: GPL-3.0-or-later
// The higher-order networks with losses: a series resistance in every coil, a load across the
// output capacitor and the streamers' capacitance added to it, and the free oscillation from
// the design's initial state in closed form through the eigen-decomposition of the state
// matrix (node voltages and coil currents).
#pragma once

#include "higherorder.h"
#include "higherorderwaves.h"
#include "lossanalysis.h"
#include "lossinverse.h"
#include "lossyresponse.h"

#include <array>
#include <complex>
#include <optional>
#include <vector>

// The closed forms of the lossless design: per state row (v1 .. vn, then i(L1) .. i(Ln)) the
// amplitude of each natural frequency n_i w0, of a cosine or of a sine.
struct HigherOrderForms
{
    long double w0 = 0; // rad/s
    std::vector<long double> multipliers;
    std::vector<std::vector<long double>> amplitudes;
    std::vector<bool> sine;
};

// Units: F, H, ohms. Coil j carries its current from its first node to its second, as the
// exported netlist orients it: L1 node 1 to ground; the ladders' Lj node j-1 to node j; the
// magnifier's L2 node 2 to ground and L3 node 2 to node 3.
struct HigherOrderLossyNetwork
{
    HigherOrderNetwork network = HigherOrderNetwork::Ladder6;
    bool energyInL1 = false;
    std::vector<long double> C; // C1 .. Cn, each node to ground
    std::vector<long double> L; // L1 .. Ln
    long double mutualInductance = 0; // of the magnifier's L1 and L2 (H)
    std::vector<long double> R; // in series with each coil
    long double rload = 0; // across the output capacitor; 0: no load
    long double streamer = 0; // F, beside the output capacitor
    long double transferTime = 0; // s, of the lossless design
    long double initial = 0; // V on C1 or A in L1 at t = 0, as the design starts
    std::optional<HigherOrderForms> designed;

    size_t nodes() const { return C.size(); }
    bool lossless() const;
};

// The design's network with the losses of `inputs` (checked: throws LossInputError, also for
// losses beyond what the analysis resolves, as lossyNetwork does).
HigherOrderLossyNetwork higherOrderLossyNetwork(const HigherOrderDesign &design,
                                                const NetworkLossInputs &inputs);

// The losses of `inputs` on a network of its elements (C, L, the mutual inductance): its
// resistances, load and streamers, checked as higherOrderLossyNetwork checks them.
void applyHigherOrderLosses(HigherOrderLossyNetwork &network, const NetworkLossInputs &inputs);

// The state: node voltages v1 .. vn in x[0 .. n-1], coil currents in x[n .. 2n-1]; the rest 0.
struct HigherOrderLossyState
{
    std::array<long double, 2 * largestCoilCount> x {};
};

struct HigherOrderLossyMode
{
    std::complex<long double> lambda; // 1/s
    std::array<std::complex<long double>, 2 * largestCoilCount> amplitude;
    size_t rows = 0; // of the amplitudes in use: twice the nodes

    long double frequency() const { return modeFrequency(lambda); }
    long double quality() const { return modeQuality(lambda); }
};

// x(t) = Re sum_j a_j exp(lambda_j t) over the modes; a lossless network with its design's
// closed forms takes its modes from them. Throws LossError for values that are not physical.
class HigherOrderLossyResponse
{
public:
    using State = HigherOrderLossyState;
    using Mode = HigherOrderLossyMode;

    explicit HigherOrderLossyResponse(const HigherOrderLossyNetwork &network);

    State at(long double t) const;
    void derivatives(long double t, State *out, int count) const;
    const std::vector<Mode> &modes() const { return m_modes; }

    long double initialEnergy() const { return m_energy; } // J
    long double storedEnergy(const State &x) const; // J
    long double outputEnergy(const State &x) const { return outputForm(x, x) / 2; }
    long double outputForm(const State &a, const State &b) const
    {
        return m_outputCapacitance * a.x[m_nodes - 1] * b.x[m_nodes - 1];
    }
    long double c1Energy(const State &x) const { return m_network.C[0] * x.x[0] * x.x[0] / 2; }
    long double dissipation(const State &x) const; // W
    long double share(long double t) const { return outputEnergy(at(t)) / m_energy; }

    static void addMode(State &x, const Mode &mode, std::complex<long double> w)
    {
        for (size_t r = 0; r < mode.rows; ++r)
            x.x[r] += (mode.amplitude[r] * w).real();
    }
    static long double c1Voltage(const State &x) { return x.x[0]; }

    const HigherOrderLossyNetwork &network() const { return m_network; }

private:
    void modesFromStateMatrix();
    void modesFromClosedForms(const HigherOrderForms &forms);

    HigherOrderLossyNetwork m_network;
    size_t m_nodes = 0;
    long double m_outputCapacitance = 0; // with the streamers
    std::vector<Mode> m_modes;
    State m_initial;
    long double m_energy = 0;
};

// The peaks, current zeros, best quench and lossy modes, as analyzeLosses gives them for the
// 4th-order designs (R1 and R2 of the result are left 0: the network holds every R).
LossAnalysis analyzeHigherOrderLosses(const HigherOrderLossyNetwork &network,
                                      size_t halfcycles = 0);

// The best share of the first `halfcycles` peaks (0: all), 0 when there is none.
long double higherOrderBestShare(const HigherOrderLossyNetwork &network, size_t halfcycles = 0);

// The inverse questions as inverseAnswers answers them for the 4th-order designs, with
// smallestOutputQ the smallest Q of the output coil (L3, or L4 of the 8th-order ladder) with the
// other coils' losses as given, smallestEqualQ the smallest Q on every coil, and the load
// that halves the best share. Throws LossInputError("--target") for a target outside
// 0 < target <= the lossless best share.
InverseAnswers higherOrderInverseAnswers(const HigherOrderLossyNetwork &network, long double target,
                                         size_t halfcycles = 0);

// The lossy waves at the times and in the columns of sampleHigherOrder(design, intervals).
HigherOrderTable sampleLossyHigherOrder(const HigherOrderDesign &design,
                                        const HigherOrderLossyNetwork &network, int intervals);
