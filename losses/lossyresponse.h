// SPDX-License-Identifier: GPL-3.0-or-later
// LossyResponse: the free oscillation of a LossyNetwork from the mode's initial state, in
// closed form through the eigen-decomposition of its state matrix.
#pragma once

#include "lossynetwork.h"

#include <array>
#include <complex>
#include <limits>
#include <vector>

// The node voltages (V) and coil currents (A) at one time, or one of their time derivatives
// (V/s^n, A/s^n), oriented as LossyNetwork says.
template<class T> struct BasicLossyState
{
    T v1 = 0, i1 = 0, v2 = 0, i2 = 0;
};

// A mode's natural frequency Im lambda / 2 pi (Hz) and quality |lambda| / (-2 Re lambda),
// infinite without loss.
template<class T> T modeFrequency(std::complex<T> lambda)
{
    return lambda.imag() / T(2 * 3.14159265358979323846264338327950288L);
}
template<class T> T modeQuality(std::complex<T> lambda)
{
    if (lambda.real() == 0)
        return std::numeric_limits<T>::infinity();
    return std::abs(lambda) / (-2 * lambda.real());
}

// One natural mode: the response is x(t) = Re sum_j a_j exp(lambda_j t) over the modes, with
// x = (v1, i1, v2, i2). A complex conjugate pair of eigenvalues is one mode (Im lambda > 0,
// its amplitude doubled); a real eigenvalue (an overdamped mode) is one mode of its own.
template<class T> struct BasicLossyMode
{
    std::complex<T> lambda; // 1/s
    std::array<std::complex<T>, 4> amplitude; // of v1, i1, v2, i2 from the initial value given

    T frequency() const; // Hz: Im lambda / 2 pi
    T quality() const; // |lambda| / (-2 Re lambda); infinite without loss
};

// The state x of the network follows M x' = -K x (M the capacitances and inductances, K the
// resistances, the load and the connections), so x(t) = V exp(Lambda t) V^-1 x(0).
template<class T> class BasicLossyResponse
{
public:
    using State = BasicLossyState<T>;
    using Mode = BasicLossyMode<T>;

    // `initial`: volts on C1 (the capacitive networks: C1 and C2 at v1, v2 = 0) or amperes
    // in L1, by the network's mode. A lossless network with its design's closed forms takes
    // its modes from them. Throws LossError for values that are not physical.
    explicit BasicLossyResponse(const LossyNetwork &network, T initial = 1);

    // The state (order 0) or its order-th time derivative at t (s from the initial state); at
    // t = 0 the state is the initial one, exactly.
    State at(T t, int order = 0) const;
    // The state and its first count - 1 derivatives at t into out[0..count-1], count 1 to 4;
    // one exponential per mode for all of them.
    void derivatives(T t, State *out, int count) const;
    const std::vector<Mode> &modes() const { return m_modes; }

    T initialEnergy() const { return m_energy; } // J
    T storedEnergy(const State &x) const; // J, in every capacitor and coil
    T outputEnergy(const State &x) const; // J, in the output capacitance with the streamers
    // The output energy's bilinear form in the node voltages of a and b: the energy is
    // outputForm(x, x) / 2, its slope outputForm(x, x').
    T outputForm(const State &a, const State &b) const;
    T c1Energy(const State &x) const; // J, in C1 alone
    T dissipation(const State &x) const; // W, in the resistances and the load

    // The output share E_out / E0, its time derivative (1/s) and its second (1/s^2).
    T share(T t) const { return outputEnergy(at(t)) / m_energy; }
    std::array<T, 3> shareWithSlopes(T t) const;
    // The current through C1 (A) and its time derivative (A/s); C1 always lies from node 1
    // to ground.
    std::array<T, 2> c1Current(T t) const;

    const LossyNetwork &network() const { return m_network; }

    // For the modal analysis: x += Re(a w) of the mode's amplitudes a, and C1's voltage.
    static void addMode(State &x, const Mode &mode, std::complex<T> w)
    {
        x.v1 += (mode.amplitude[0] * w).real();
        x.i1 += (mode.amplitude[1] * w).real();
        x.v2 += (mode.amplitude[2] * w).real();
        x.i2 += (mode.amplitude[3] * w).real();
    }
    static T c1Voltage(const State &x) { return x.v1; }

private:
    void modesFromStateMatrix(T initial);
    void modesFromClosedForms(const DesignedForms &forms, T initial);

    LossyNetwork m_network;
    std::vector<Mode> m_modes;
    State m_initial;
    T m_energy = 0;
    T m_C1 = 0, m_C2 = 0, m_Cout2 = 0; // node capacitances (F): C2 across v1 - v2 or v2
    T m_L1 = 0, m_L2 = 0, m_M = 0;
};

using LossyState = BasicLossyState<long double>;
using LossyMode = BasicLossyMode<long double>;
using LossyResponse = BasicLossyResponse<long double>;

extern template struct BasicLossyMode<long double>;
extern template struct BasicLossyMode<double>;
extern template class BasicLossyResponse<long double>;
extern template class BasicLossyResponse<double>;
