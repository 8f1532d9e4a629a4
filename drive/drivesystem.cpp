// SPDX-License-Identifier: GPL-3.0-or-later
// DriveSystem: the state matrices of the coupled network and of the secondary alone, the
// pieces of the burst built on their modes, and the energies.
#include "drivesystem.h"

#include "driveerror.h"
#include "extended.h"

#include <algorithm>
#include <cmath>

namespace {

using Complex = std::complex<long double>;

// NaN, infinite and out-of-range values are refused here because the divisions, determinant and
// square roots that follow have no checks of their own.
void checkPhysical(const LossyNetwork &n)
{
    // A comparison with NaN is false, so x > 0 already refuses NaN; isfinite is there for
    // infinity.
    const auto positive = [](long double x) { return x > 0 && std::isfinite(x); };
    if (!positive(n.C1) || !positive(n.L1) || !positive(n.L2) || !positive(n.C2))
        throw DriveError("The network's C1, L1, L2 and C2 must be finite and positive");
    // Written as a negated range so that NaN fails as well. At k12 = 1 the determinant L1 L2 (1 -
    // k12^2) in coupledModes would be 0; k12 = 0 is allowed and leaves the two circuits uncoupled.
    if (!(n.k12 >= 0 && n.k12 < 1))
        throw DriveError("The coupling k12 must lie from 0 up to (not including) 1");
    // Zero losses are valid; rload = 0 is read as no load, since the constructor then sets its
    // conductance to 0.
    if (!(n.R1 >= 0 && n.R2 >= 0 && n.rload >= 0 && n.streamer >= 0 && std::isfinite(n.R1)
          && std::isfinite(n.R2) && std::isfinite(n.rload) && std::isfinite(n.streamer)))
        throw DriveError("The losses must be finite and not negative");
}

// The coupled network in the order v1, i1, v2, i2 (see DriveState).
StateModes<long double> coupledModes(const LossyNetwork &n, long double M, long double Cout,
                                     long double G)
{
    const long double det = n.L1 * n.L2 - M * M;
    // The inverse of the inductance matrix [L1 M; M L2], which solves the two coil equations for
    // i1' and i2'.
    const long double l11 = n.L2 / det, l12 = -M / det, l22 = n.L1 / det;
    // The bridge voltage e has no place in this matrix: it enters through the p and q of driven().
    const std::vector<long double> A = {
        0,    1 / n.C1,    0,         0, //
        -l11, -l11 * n.R1, l12,       -l12 * n.R2, //
        0,    0,           -G / Cout, -1 / Cout, //
        -l12, -l12 * n.R1, l22,       -l22 * n.R2, //
    };
    // sqrt(C) v and sqrt(L) i share one unit, the root of a joule, so these weights put volts and
    // amperes on a common scale.
    return StateModes<long double>(
        A, { std::sqrt(n.C1), std::sqrt(n.L1), std::sqrt(Cout), std::sqrt(n.L2) });
}

// The secondary with the primary open, in the order v2, i2.
StateModes<long double> secondaryModes(const LossyNetwork &n, long double Cout, long double G)
{
    // With i1' = 0 the mutual term drops out of the L2 equation, so neither M nor the primary's
    // values appear.
    const std::vector<long double> A = { -G / Cout, -1 / Cout, 1 / n.L2, -n.R2 / n.L2 };
    return StateModes<long double>(A, { std::sqrt(Cout), std::sqrt(n.L2) });
}

// Lets the check run inside the initializer list, before m_M and the modes are computed from the
// network.
const LossyNetwork &checked(const LossyNetwork &n)
{
    checkPhysical(n);
    return n;
}

} // namespace

DriveState DrivePiece::atTau(long double tau, int order) const
{
    // Summing p and the modes at tau = 0 would give the start state only to rounding; returning
    // the stored one keeps consecutive pieces joined exactly.
    if (tau == 0 && order == 0)
        return initial;
    // The polynomial part p + q tau: its first derivative is q, and from the second on it adds
    // nothing.
    DriveState x {};
    if (order == 0) {
        for (size_t r = 0; r < 4; ++r)
            x[r] = p[r] + q[r] * tau;
    } else if (order == 1) {
        x = q;
    }
    // Each derivative of exp(lambda tau) multiplies it by lambda. The real part is taken only
    // after the amplitude is applied, since amplitude and exponential are both complex.
    for (const StateMode<long double> &mode : modes) {
        const long double decay = std::exp(mode.lambda.real() * tau);
        const long double turn = mode.lambda.imag() * tau;
        Complex z(decay * std::cos(turn), decay * std::sin(turn));
        for (int k = 0; k < order; ++k)
            z *= mode.lambda;
        for (size_t r = 0; r < 4; ++r)
            x[r] += (mode.amplitude[r] * z).real();
    }
    return x;
}

// For v1 of a ramp the caller must add the q tau term itself, as sourceEnergy does; for other rows
// the sum is complete.
ExponentialSum DrivePiece::row(DriveRow r) const
{
    ExponentialSum sum;
    if (p[r] != 0)
        sum.add(p[r], 0);
    for (const StateMode<long double> &mode : modes)
        if (mode.amplitude[r] != Complex(0))
            sum.add(mode.amplitude[r], mode.lambda);
    return sum;
}

// The initializers use one another, so the members must stay declared in this order: network, M,
// Cout, G, then the modes.
DriveSystem::DriveSystem(const LossyNetwork &network)
    : m_network(checked(network))
    , m_M(network.k12 * std::sqrt(network.L1 * network.L2))
    , m_Cout(network.C2 + network.streamer)
    , m_G(network.rload > 0 ? 1 / network.rload : 0)
    , m_coupled(coupledModes(network, m_M, m_Cout, m_G))
    , m_secondary(secondaryModes(network, m_Cout, m_G))
{
    long double slowest = 0;
    for (const Complex &lambda : m_coupled.eigenvalues()) {
        // The matrix is real, so complex eigenvalues come in conjugate pairs; the one with
        // positive imaginary part stands for both.
        if (lambda.imag() > 0)
            m_poles.push_back(lambda);
        if (lambda.imag() > 0 && (slowest == 0 || lambda.imag() < slowest))
            slowest = lambda.imag();
    }
    // Sorted before the real poles are appended, which keeps those at the end.
    std::sort(m_poles.begin(), m_poles.end(),
              [](const Complex &a, const Complex &b) { return a.imag() < b.imag(); });
    for (const Complex &lambda : m_coupled.eigenvalues())
        if (lambda.imag() == 0)
            m_poles.push_back(lambda);
    // Without an oscillation the slowest time constant stands for a period.
    if (slowest == 0)
        for (const Complex &lambda : m_coupled.eigenvalues())
            slowest = slowest == 0 ? std::abs(lambda.real())
                                   : std::min(slowest, std::abs(lambda.real()));
    // An oscillation at 1e5 rad/s gives about 63 us; without one, a slowest decay rate of 100 per
    // second gives about 63 ms.
    m_slowestPeriod = constants::twoPi / slowest;
}

DrivePiece DriveSystem::driven(long double start, const DriveState &x, long double e0,
                               long double e1, PieceKind kind) const
{
    DrivePiece piece;
    piece.kind = kind;
    // The length is 0 until the caller has found where the piece ends and sets end.
    piece.start = piece.end = start;
    piece.e0 = e0;
    piece.e1 = e1;
    // The particular solution of a ramp e0 + e1 tau: C1 charged along with it by the
    // constant current C1 e1, whose drop in R1 it lags by.
    const long double current = m_network.C1 * e1;
    // With C1 = 1 uF, R1 = 0.1 ohm and e1 = 1e6 V/s the current is 1 A and v1 runs 0.1 V behind e.
    // For a constant e this reduces to (e0, 0, 0, 0).
    piece.p = { e0 - m_network.R1 * current, current, 0, 0 };
    piece.q = { e1, 0, 0, 0 };
    piece.initial = x;
    std::vector<long double> y(4);
    // The modes carry only the departure from the particular solution; at tau = 0 that solution is
    // p alone.
    for (size_t r = 0; r < 4; ++r)
        y[r] = x[r] - piece.p[r];
    piece.modes = m_coupled.modesOf(y);
    return piece;
}

DrivePiece DriveSystem::open(long double start, const DriveState &x) const
{
    DrivePiece piece;
    piece.kind = PieceKind::Open;
    piece.start = piece.end = start;
    piece.p = { x[V1], 0, 0, 0 };
    // i1 is forced to 0 here too, so that the state at tau = 0 agrees with the modes, which have
    // no i1 part.
    piece.initial = { x[V1], 0, x[V2], x[I2] };
    // The two-row secondary modes are placed in four-row amplitudes whose v1 and i1 entries stay
    // zero, so row() and dissipated() treat both kinds of piece alike.
    for (const StateMode<long double> &secondary : m_secondary.modesOf({ x[V2], x[I2] })) {
        StateMode<long double> mode { secondary.lambda, std::vector<Complex>(4) };
        mode.amplitude[V2] = secondary.amplitude[0];
        mode.amplitude[I2] = secondary.amplitude[1];
        piece.modes.push_back(std::move(mode));
    }
    return piece;
}

ExponentialSum DriveSystem::terminalVoltage(const DrivePiece &open) const
{
    // L2 i2' = v2 - R2 i2 with i1' = 0.
    const long double k = m_M / m_network.L2;
    return open.row(V1) + open.row(V2).scaled(k) - open.row(I2).scaled(k * m_network.R2);
}

// The pointwise form of terminalVoltage. With v1 = 50 V, M / L2 = 0.01, v2 = 2000 V and i2 = 0 it
// gives 70 V. x[I1] is not read.
long double DriveSystem::openTerminalVoltage(const DriveState &x) const
{
    return x[V1] + m_M / m_network.L2 * (x[V2] - m_network.R2 * x[I2]);
}

// After the halving the mutual term is M i1 i2; k12 < 1 keeps the total from going negative.
long double DriveSystem::energy(const DriveState &x) const
{
    const LossyNetwork &n = m_network;
    return (n.C1 * x[V1] * x[V1] + n.L1 * x[I1] * x[I1] + 2 * m_M * x[I1] * x[I2]
            + n.L2 * x[I2] * x[I2] + m_Cout * x[V2] * x[V2])
        / 2;
}

// Has no mutual term, so it is the whole energy outside C1 only when i1 = 0.
long double DriveSystem::secondaryEnergy(const DriveState &x) const
{
    return (m_network.L2 * x[I2] * x[I2] + m_Cout * x[V2] * x[V2]) / 2;
}

long double DriveSystem::dissipation(const DriveState &x) const
{
    return m_network.R1 * x[I1] * x[I1] + m_network.R2 * x[I2] * x[I2] + m_G * x[V2] * x[V2];
}

// Integrates the three terms of dissipation() in closed form. The rows i1, i2 and v2 have no q
// part, so row() gives them whole.
long double DriveSystem::dissipated(const DrivePiece &piece, long double a, long double b) const
{
    long double energy = 0;
    if (m_network.R1 != 0)
        energy += m_network.R1 * piece.row(I1).integralOfSquare(a, b);
    if (m_network.R2 != 0)
        energy += m_network.R2 * piece.row(I2).integralOfSquare(a, b);
    if (m_G != 0)
        energy += m_G * piece.row(V2).integralOfSquare(a, b);
    return energy;
}

long double DriveSystem::sourceEnergy(const DrivePiece &piece, long double a, long double b) const
{
    if (piece.kind == PieceKind::Open)
        return 0;
    // e i1 = C1 e v1': by parts, C1 [e v1] - C1 e1 (integral of v1).
    const long double ea = piece.e0 + piece.e1 * a, eb = piece.e0 + piece.e1 * b;
    const long double v1a = piece.atTau(a)[V1], v1b = piece.atTau(b)[V1];
    // For a constant e this is charge times voltage: C1 = 1 uF, e = 300 V and v1 going from -100 V
    // to 100 V give 0.06 J.
    long double energy = eb * v1b - ea * v1a;
    if (piece.e1 != 0) {
        // row() leaves out q tau, so its integral over [a, b] is added by hand.
        const long double linear = piece.q[V1] * (b * b - a * a) / 2;
        energy -= piece.e1 * (piece.row(V1).integral(a, b) + linear);
    }
    return m_network.C1 * energy;
}
