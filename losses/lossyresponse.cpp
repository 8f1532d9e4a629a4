// SPDX-License-Identifier: GPL-3.0-or-later
// LossyResponse: the modes of the state matrix (StateModes, in the precision of T) or of the
// design's closed forms, and the response summed from them.
#include "lossyresponse.h"

#include "statemodes.h"

#include <Eigen/Dense>

#include <cmath>
#include <limits>

namespace {

// Describes the network's response as a sum of modes, each a complex lambda with amplitudes for
// v1, i1, v2 and i2. The constructor checks the elements, takes the initial energy and fills
// m_modes once, from the design's closed forms when there is no loss, otherwise from a 4 by 4
// state matrix. at() and derivatives() then sum the real parts of amplitude times exp(lambda t),
// and the energies, shares and currents are computed from the resulting states. Both ways of
// filling m_modes must therefore keep the same amplitude order and the same rule for conjugate
// pairs.
void checkPhysical(const LossyNetwork &n)
{
    // NaN fails x > 0, so it is refused together with zero, negative and infinite values.
    const auto positive = [](long double x) { return x > 0 && std::isfinite(x); };
    if (!positive(n.C1) || !positive(n.L1) || !positive(n.L2) || !positive(n.C2))
        throw LossError("The network's C1, L1, L2 and C2 must be positive");
    if (!(n.C3 >= 0 && std::isfinite(n.C3)))
        throw LossError("The network's C3 must not be negative");
    // At a coupling of 1 the determinant L1 L2 - M^2 is 0 and the inductance matrix has no
    // inverse. The negated test refuses NaN too.
    if (!(std::abs(n.k12) < 1))
        throw LossError("The coupling k12 must lie between -1 and 1");
    if (!(n.R1 >= 0 && n.R2 >= 0 && n.rload >= 0 && n.streamer >= 0 && std::isfinite(n.R1)
          && std::isfinite(n.R2) && std::isfinite(n.rload) && std::isfinite(n.streamer)))
        throw LossError("The losses must be finite and not negative");
    if (!positive(n.transferTime))
        throw LossError("The design has no positive energy transfer time");
}

} // namespace

template<class T> T BasicLossyMode<T>::frequency() const
{
    return modeFrequency(lambda);
}

template<class T> T BasicLossyMode<T>::quality() const
{
    return modeQuality(lambda);
}

template<class T>
BasicLossyResponse<T>::BasicLossyResponse(const LossyNetwork &network, T initial)
    : m_network(network)
{
    checkPhysical(network);
    const LossyNetwork &n = network;
    m_C1 = T(n.C1);
    m_C2 = T(n.C2);
    m_L1 = T(n.L1);
    m_L2 = T(n.L2);
    m_M = n.kind == DesignKind::Transformer ? T(n.k12 * std::sqrt(n.L1 * n.L2)) : T(0);
    // The capacitance from the output node to ground besides C2 of the capacitive networks.
    m_Cout2 = T(capacitiveDesign(n.kind) ? n.C3 + n.streamer : n.C2 + n.streamer);
    State x0;
    if (n.energyInL1)
        x0.i1 = initial;
    else
        x0.v1 = initial;
    m_energy = storedEnergy(x0);
    m_initial = x0;
    if (n.lossless() && n.designed)
        modesFromClosedForms(*n.designed, initial);
    else
        modesFromStateMatrix(initial);
}

template<class T> void BasicLossyResponse<T>::modesFromStateMatrix(T initial)
{
    using Matrix2 = Eigen::Matrix<T, 2, 2>;
    using Matrix4 = Eigen::Matrix<T, 4, 4, Eigen::RowMajor>;
    const LossyNetwork &n = m_network;
    // Internal order: node voltages v1, v2, then coil currents i1, i2.
    Matrix2 C;
    Matrix2 B; // node currents leaving through the coils = B i
    if (capacitiveDesign(n.kind)) {
        C << m_C1 + m_C2, -m_C2, -m_C2, m_C2 + m_Cout2;
        B.setIdentity();
    } else {
        C << m_C1, 0, 0, m_Cout2;
        if (n.kind == DesignKind::LowPass)
            B << 1, -1, 0, 1; // i2 flows from the output node to node 1
        else
            B.setIdentity();
    }
    Matrix2 L;
    L << m_L1, m_M, m_M, m_L2;
    Matrix2 G = Matrix2::Zero();
    if (n.rload > 0)
        G(1, 1) = T(1) / T(n.rload);
    Matrix2 R = Matrix2::Zero();
    R(0, 0) = T(n.R1);
    R(1, 1) = T(n.R2);
    const Matrix2 Ci = C.inverse();
    const Matrix2 Li = L.inverse();
    Matrix4 A;
    A.template block<2, 2>(0, 0) = -Ci * G;
    A.template block<2, 2>(0, 2) = -Ci * B;
    A.template block<2, 2>(2, 0) = Li * B.transpose();
    A.template block<2, 2>(2, 2) = -Li * R;

    const StateModes<T> decomposition(
        std::vector<T>(A.data(), A.data() + 16),
        { std::sqrt(C(0, 0)), std::sqrt(C(1, 1)), std::sqrt(m_L1), std::sqrt(m_L2) });
    std::vector<T> x0(4, T(0));
    x0[n.energyInL1 ? 2 : 0] = initial;
    for (const StateMode<T> &internal : decomposition.modesOf(x0)) {
        Mode mode;
        mode.lambda = internal.lambda;
        // Internal order v1, v2, i1, i2 into v1, i1, v2, i2.
        const int rows[4] = { 0, 2, 1, 3 };
        for (int r = 0; r < 4; ++r)
            mode.amplitude[size_t(r)] = internal.amplitude[size_t(rows[r])];
        m_modes.push_back(mode);
    }
}

// Makes two undamped modes, at k w0 and l w0, without the eigensolver. Voltages follow the cosine
// and currents the sine, which is why the B amplitudes carry the factor -j.
template<class T>
void BasicLossyResponse<T>::modesFromClosedForms(const DesignedForms &f, T initial)
{
    using Complex = std::complex<T>;
    // cos(k (w0 t - phi)) = Re(exp(-j k phi) exp(j k w0 t)), sin = Re(-j ...).
    const T scale = T(f.gain * f.sign) * initial;
    const auto add = [&](long double multiplier, long double A1, long double B1, long double A2,
                         long double B2) {
        Mode mode;
        const long double turn = -multiplier * f.phi;
        Complex phase(T(std::cos(turn)), T(std::sin(turn)));
        Complex lambda(0, T(multiplier * f.w0));
        if (lambda.imag() < 0) { // the same cosine and sine from the conjugate
            // Conjugation leaves the real part of the cosine alone but turns sin(x) into -sin(x),
            // so only the B amplitudes change sign. It keeps the imaginary part of lambda from
            // being negative, as in the matrix path.
            lambda = std::conj(lambda);
            phase = std::conj(phase);
            B1 = -B1;
            B2 = -B2;
        }
        const Complex minusJ(0, -1);
        mode.lambda = lambda;
        mode.amplitude = { scale * T(A1) * phase, scale * T(B1) * minusJ * phase,
                           scale * T(A2) * phase, scale * T(B2) * minusJ * phase };
        m_modes.push_back(mode);
    };
    add(f.k, f.A11, f.B11, f.A21, f.B21);
    add(f.l, f.A12, f.B12, f.A22, f.B22);
}

namespace {

// The products of the sums of the modes, written out: the same products, sums and differences
// as std::complex's (for finite values), without its checks for infinities and NaNs or the
// imaginary part the sums do not use, which cost more than the products where the arithmetic
// is in software (the page's binary128).
template<class T> T realOfProduct(const std::complex<T> &a, const std::complex<T> &z)
{
    return a.real() * z.real() - a.imag() * z.imag();
}

template<class T> std::complex<T> product(const std::complex<T> &a, const std::complex<T> &z)
{
    return { a.real() * z.real() - a.imag() * z.imag(), a.real() * z.imag() + a.imag() * z.real() };
}

// exp(lambda t).
template<class T> std::complex<T> turned(const std::complex<T> &lambda, T t)
{
    const T decay = std::exp(lambda.real() * t);
    const T turn = lambda.imag() * t;
    return { decay * std::cos(turn), decay * std::sin(turn) };
}

} // namespace

template<class T>
typename BasicLossyResponse<T>::State BasicLossyResponse<T>::at(T t, int order) const
{
    // The initial state as given: the sum of the modes leaves rounding where it is 0.
    if (t == 0 && order == 0)
        return m_initial;
    std::array<T, 4> x {};
    for (const Mode &mode : m_modes) {
        std::complex<T> z = turned(mode.lambda, t);
        for (int p = 0; p < order; ++p)
            z = product(z, mode.lambda);
        for (size_t r = 0; r < 4; ++r)
            x[r] += realOfProduct(mode.amplitude[r], z);
    }
    return { x[0], x[1], x[2], x[3] };
}

template<class T> void BasicLossyResponse<T>::derivatives(T t, State *out, int count) const
{
    std::array<std::array<T, 4>, 4> x {};
    for (const Mode &mode : m_modes) {
        std::complex<T> z = turned(mode.lambda, t);
        for (int p = 0; p < count && p < 4; ++p) {
            for (size_t r = 0; r < 4; ++r)
                x[size_t(p)][r] += realOfProduct(mode.amplitude[r], z);
            z = product(z, mode.lambda);
        }
    }
    for (int p = 0; p < count && p < 4; ++p)
        out[p] = { x[size_t(p)][0], x[size_t(p)][1], x[size_t(p)][2], x[size_t(p)][3] };
}

template<class T> T BasicLossyResponse<T>::storedEnergy(const State &x) const
{
    T capacitors = 0;
    if (capacitiveDesign(m_network.kind)) {
        // C2 stores by the voltage between the nodes: C2 = 2 with v1 = 3 and v2 = 1 adds 2 * 4 = 8
        // here, 4 after the halving.
        const T across = x.v1 - x.v2;
        capacitors = m_C1 * x.v1 * x.v1 + m_C2 * across * across + m_Cout2 * x.v2 * x.v2;
    } else {
        capacitors = m_C1 * x.v1 * x.v1 + m_Cout2 * x.v2 * x.v2;
    }
    const T coils = m_L1 * x.i1 * x.i1 + 2 * m_M * x.i1 * x.i2 + m_L2 * x.i2 * x.i2;
    return (capacitors + coils) / 2;
}

// A symmetric form, linear in each state; with the same state twice it is double the output
// energy. Taking two states lets shareWithSlopes apply the product rule to it.
template<class T> T BasicLossyResponse<T>::outputForm(const State &a, const State &b) const
{
    switch (m_network.kind) {
    case DesignKind::Asymmetrical:
        // C2 in series with C1, beside C3 and the streamers, all at v2.
        return (m_Cout2 + m_C2 * m_C1 / (m_C2 + m_C1)) * a.v2 * b.v2;
    case DesignKind::Symmetrical:
        // Here the energy in C2 counts as output too, so the difference of the node voltages
        // enters beside v2.
        return m_C2 * (a.v1 - a.v2) * (b.v1 - b.v2) + m_Cout2 * a.v2 * b.v2;
    case DesignKind::LowPass:
    case DesignKind::Transformer:
        break;
    }
    return m_Cout2 * a.v2 * b.v2;
}

template<class T> T BasicLossyResponse<T>::outputEnergy(const State &x) const
{
    return outputForm(x, x) / 2;
}

template<class T> T BasicLossyResponse<T>::c1Energy(const State &x) const
{
    return m_C1 * x.v1 * x.v1 / 2;
}

template<class T> T BasicLossyResponse<T>::dissipation(const State &x) const
{
    // This is the rate at which storedEnergy falls, since coil resistances and load are the only
    // terms of the state equations that take energy out.
    const LossyNetwork &n = m_network;
    T power = T(n.R1) * x.i1 * x.i1 + T(n.R2) * x.i2 * x.i2;
    if (n.rload > 0)
        power += x.v2 * x.v2 / T(n.rload);
    return power;
}

template<class T> std::array<T, 3> BasicLossyResponse<T>::shareWithSlopes(T t) const
{
    State x[3];
    derivatives(t, x, 3);
    // With F the output form, the energy F(x,x) / 2 has the slope F(x,x') and the second
    // derivative F(x',x') + F(x,x''). For a low-pass with output capacitance 2, v2 = 3, v2' = 1
    // and v2'' = -4 these are 9, 6 and 2 - 24 = -22, before the division by the initial energy.
    return { outputForm(x[0], x[0]) / 2 / m_energy, outputForm(x[0], x[1]) / m_energy,
             (outputForm(x[1], x[1]) + outputForm(x[0], x[2])) / m_energy };
}

template<class T> std::array<T, 2> BasicLossyResponse<T>::c1Current(T t) const
{
    State x[3];
    derivatives(t, x, 3);
    // The current is C1 v1' and its slope C1 v1'', so the second derivative is needed although
    // only v1 is used.
    return { m_C1 * x[1].v1, m_C1 * x[2].v1 };
}

// The member templates are defined in this source file, so another precision links only after it
// is instantiated here as well.
template struct BasicLossyMode<long double>;
template struct BasicLossyMode<double>;
template class BasicLossyResponse<long double>;
template class BasicLossyResponse<double>;
