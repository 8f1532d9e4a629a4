// SPDX-License-Identifier: GPL-3.0-or-later
// NetworkResponse: the two natural modes of the network and the oscillation from its
// initial state.
#include "response.h"

#include "partserror.h"

#include <cmath>

namespace {

using Matrix = std::array<std::array<double, 2>, 2>;
using Vector = std::array<double, 2>;

Vector multiply(const Matrix &m, const Vector &v)
{
    return { m[0][0] * v[0] + m[0][1] * v[1], m[1][0] * v[0] + m[1][1] * v[1] };
}

double dot(const Vector &a, const Vector &b)
{
    return a[0] * b[0] + a[1] * b[1];
}

// Capacitance matrix of the nodes 1 and 2 (F).
Matrix capacitances(const RealNetwork &n)
{
    const double C1 = n.value(Element::C1), C2 = n.value(Element::C2), C3 = n.value(Element::C3);
    switch (n.kind) {
    case DesignKind::Asymmetrical:
    case DesignKind::Symmetrical:
        return { { { C1 + C2, -C2 }, { -C2, C2 + C3 } } };
    case DesignKind::LowPass:
    case DesignKind::Transformer:
        break;
    }
    return { { { C1, 0 }, { 0, C2 } } };
}

// Inductance matrix L with the node fluxes phi = L i of the inductor currents i as NodeState
// names them (H).
Matrix inductances(const RealNetwork &n)
{
    const double L1 = n.value(Element::L1), L2 = n.value(Element::L2);
    switch (n.kind) {
    case DesignKind::LowPass:
        // phi1 = L1 iL1; phi1 - phi2 = L2 iL2 (node 1 to node 2), with the node currents
        // (iL1 + iL2, -iL2): phi = [[L1, L1], [L1, L1 + L2]] (node currents).
        return { { { L1, L1 }, { L1, L1 + L2 } } };
    case DesignKind::Transformer: {
        const double M = n.value(Element::k12) * std::sqrt(L1 * L2);
        return { { { L1, M }, { M, L2 } } };
    }
    case DesignKind::Asymmetrical:
    case DesignKind::Symmetrical:
        break;
    }
    return { { { L1, 0 }, { 0, L2 } } };
}

Matrix inverse(const Matrix &m)
{
    const double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    return { { { m[1][1] / det, -m[0][1] / det }, { -m[1][0] / det, m[0][0] / det } } };
}

// The quadratic form of the output capacitance's energy in the node voltages (F).
Matrix outputWeights(const RealNetwork &n)
{
    const double C1 = n.value(Element::C1), C2 = n.value(Element::C2), C3 = n.value(Element::C3);
    switch (n.kind) {
    case DesignKind::Asymmetrical:
        // C2 in series with C1, beside C3, all at v2.
        return { { { 0, 0 }, { 0, C3 + C2 * C1 / (C2 + C1) } } };
    case DesignKind::Symmetrical:
        // C2 across v1 - v2 and C3 across v2.
        return { { { C2, -C2 }, { -C2, C2 + C3 } } };
    case DesignKind::LowPass:
    case DesignKind::Transformer:
        break;
    }
    return { { { 0, 0 }, { 0, C2 } } };
}

} // namespace

NetworkResponse::NetworkResponse(const RealNetwork &network, double initial)
    : m_kind(network.kind)
    , m_L1(network.value(Element::L1))
    , m_L2(network.value(Element::L2))
{
    checkPhysical(network);
    const Matrix C = capacitances(network);
    const Matrix L = inductances(network);
    const Matrix G = inverse(L);
    m_inverseInductance = G;

    // C = R R^T with R lower triangular; A = R^-1 G R^-T is symmetric.
    const double r11 = std::sqrt(C[0][0]);
    const double r21 = C[1][0] / r11;
    const double r22 = std::sqrt(C[1][1] - r21 * r21);
    // R^-1 = [[1/r11, 0], [-r21/(r11 r22), 1/r22]]
    const Matrix Ri { { { 1 / r11, 0 }, { -r21 / (r11 * r22), 1 / r22 } } };
    const auto sandwich = [&](int i, int j) {
        double sum = 0;
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b)
                sum += Ri[size_t(i)][size_t(a)] * G[size_t(a)][size_t(b)]
                    * Ri[size_t(j)][size_t(b)];
        return sum;
    };
    const double a11 = sandwich(0, 0), a12 = sandwich(0, 1), a22 = sandwich(1, 1);
    const double mean = (a11 + a22) / 2;
    const double radius = std::hypot((a11 - a22) / 2, a12);
    const double theta = std::atan2(2 * a12, a11 - a22) / 2;
    const double c = std::cos(theta), s = std::sin(theta);
    // Eigenvalues w^2: mean + radius for (c, s), mean - radius for (-s, c); the smaller is
    // formed from the product, det A / larger, so that it keeps its digits.
    const double larger = mean + radius;
    const double det = a11 * a22 - a12 * a12;
    const std::array<double, 2> lambda { det / larger, larger };
    const std::array<Vector, 2> y { Vector { -s, c }, Vector { c, s } };
    if (!(lambda[0] > 0 && lambda[1] > 0))
        throw PartsError("The network has no real natural frequencies with these values");

    // x = R^-T y; the modal coordinate of a node vector u is y^T R^T u.
    const Matrix RiT { { { Ri[0][0], Ri[1][0] }, { Ri[0][1], Ri[1][1] } } };
    const Matrix RT { { { r11, r21 }, { 0, r22 } } };

    Vector v0 { 0, 0 }; // V
    Vector nodeCurrents { 0, 0 }; // A, leaving each node through the inductors
    if (network.energyInL1) {
        nodeCurrents = { initial, 0 };
        m_energy = 0.5 * m_L1 * initial * initial;
    } else {
        v0 = { initial, 0 };
        m_energy = 0.5 * dot(v0, multiply(C, v0));
    }
    const Vector phi0 = multiply(L, nodeCurrents);
    const Vector RTv0 = multiply(RT, v0);
    const Vector RTphi0 = multiply(RT, phi0);
    for (size_t j = 0; j < 2; ++j) {
        m_omega[j] = std::sqrt(lambda[j]);
        m_shape[j] = multiply(RiT, y[j]);
        m_p[j] = dot(y[j], RTv0);
        m_q[j] = -m_omega[j] * dot(y[j], RTphi0);
    }
    const Matrix W = outputWeights(network);
    for (size_t j = 0; j < 2; ++j)
        for (size_t m = 0; m < 2; ++m)
            m_weight[j][m] = dot(m_shape[j], multiply(W, m_shape[m])) / (2 * m_energy);
}

NodeState NetworkResponse::at(double t) const
{
    Vector v { 0, 0 };
    Vector phi { 0, 0 };
    for (size_t j = 0; j < 2; ++j) {
        const double c = std::cos(m_omega[j] * t), s = std::sin(m_omega[j] * t);
        const double modal = m_p[j] * c + m_q[j] * s;
        const double integral = (m_p[j] * s - m_q[j] * c) / m_omega[j];
        for (size_t i = 0; i < 2; ++i) {
            v[i] += m_shape[j][i] * modal;
            phi[i] += m_shape[j][i] * integral;
        }
    }
    NodeState state;
    state.v1 = v[0];
    state.v2 = v[1];
    switch (m_kind) {
    case DesignKind::LowPass:
        state.i1 = phi[0] / m_L1;
        state.i2 = (phi[0] - phi[1]) / m_L2;
        break;
    case DesignKind::Transformer: {
        const Vector i = multiply(m_inverseInductance, phi);
        state.i1 = i[0];
        state.i2 = i[1];
        break;
    }
    case DesignKind::Asymmetrical:
    case DesignKind::Symmetrical:
        state.i1 = phi[0] / m_L1;
        state.i2 = phi[1] / m_L2;
        break;
    }
    return state;
}

double NetworkResponse::outputShare(double t) const
{
    Vector g;
    for (size_t j = 0; j < 2; ++j)
        g[j] = m_p[j] * std::cos(m_omega[j] * t) + m_q[j] * std::sin(m_omega[j] * t);
    return dot(g, multiply(m_weight, g));
}
