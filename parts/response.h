// SPDX-License-Identifier: GPL-3.0-or-later
// NetworkResponse: the free oscillation of a RealNetwork in closed form, through its two
// natural modes.
#pragma once

#include "realnetwork.h"

#include <array>

// The node voltages (V) and the inductor currents (A) at one time. i1 is the current in L1
// from node 1 to ground; i2 the current in L2 from node 1 to node 2 (low-pass) or from
// node 2 to ground (capacitive, transformer; with the dots of both windings on the nodes).
struct NodeState
{
    double v1 = 0;
    double i1 = 0;
    double v2 = 0;
    double i2 = 0;
};

// Node fluxes phi (V s) follow C phi'' + G phi = 0, C the capacitance matrix of the two nodes
// and G the inverse inductance matrix. The generalized eigenproblem G x = w^2 C x is solved
// in closed form (Cholesky factor of C, then a plane rotation), so the node voltages are
// sum_j x_j (p_j cos(w_j t) + q_j sin(w_j t)) from the mode's initial state: v1 = initial
// (C1, and C2 in the capacitive networks, charged) or i1 = initial in L1, all else at rest.
class NetworkResponse
{
public:
    // Throws PartsError for values that are not physical (checkPhysical).
    explicit NetworkResponse(const RealNetwork &network, double initial = 1);

    NodeState at(double t) const; // t in s from the initial state
    // The share of the initial energy held by the output capacitance at t: C2 (low-pass,
    // transformer), C3 with C2 in series with C1 at v2 (asymmetrical), C2 and C3 (symmetrical).
    double outputShare(double t) const;

    double initialEnergy() const { return m_energy; } // J
    const std::array<double, 2> &angularFrequencies() const { return m_omega; } // rad/s

    // The output share is sum_jm W_jm g_j g_m with g_j = p_j cos(w_j t) + q_j sin(w_j t).
    const std::array<double, 2> &cosineAmplitudes() const { return m_p; }
    const std::array<double, 2> &sineAmplitudes() const { return m_q; }
    const std::array<std::array<double, 2>, 2> &shareWeights() const { return m_weight; }

private:
    std::array<double, 2> m_omega {};
    std::array<std::array<double, 2>, 2> m_shape {}; // m_shape[j]: node vector of mode j
    std::array<double, 2> m_p {};
    std::array<double, 2> m_q {};
    std::array<std::array<double, 2>, 2> m_weight {};
    std::array<std::array<double, 2>, 2> m_inverseInductance {};
    double m_energy = 0;
    DesignKind m_kind = DesignKind::LowPass;
    double m_L1 = 0;
    double m_L2 = 0;
};
