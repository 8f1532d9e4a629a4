// SPDX-License-Identifier: GPL-3.0-or-later
// The higher-order networks with losses: the losses turned into resistances, the modes of the
// state matrix (Eigen's real eigensolver in long double) or of the design's closed forms, and
// the response summed from them.
#include "higherorderlosses.h"

#include "faults.h"
#include "modalanalysis.h"

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Real = long double;
using Complex = std::complex<Real>;
using Matrix = Eigen::Matrix<Real, Eigen::Dynamic, Eigen::Dynamic>;
using RealVector = Eigen::Matrix<Real, Eigen::Dynamic, 1>;
using ComplexMatrix = Eigen::Matrix<Complex, Eigen::Dynamic, Eigen::Dynamic>;
using ComplexVector = Eigen::Matrix<Complex, Eigen::Dynamic, 1>;

// Coils count from 0 in the code and from 1 in the names: ("C", 0) gives "C1".
std::string coilNumbered(const char *prefix, size_t coil)
{
    return prefix + std::to_string(coil + 1);
}

// The waves are stored in the order allWaves gives them, and modesFromClosedForms uses that
// position as the state row. It must therefore be the order of the state: the node voltages first,
// then the coil currents.
HigherOrderForms closedFormsOf(const HigherOrderDesign &d)
{
    HigherOrderForms f;
    f.w0 = d.w0.value();
    for (const int32_t m : d.inputs.multipliers)
        f.multipliers.push_back(Real(m));
    for (const ClosedFormWave *wave : allWaves(d)) {
        std::vector<Real> amplitudes;
        for (const Extended a : wave->amplitudes)
            amplitudes.push_back(a.value());
        f.amplitudes.push_back(std::move(amplitudes));
        f.sine.push_back(wave->sine);
    }
    return f;
}

void checkNetworkPhysical(const HigherOrderLossyNetwork &n)
{
    const auto positive = [](Real x) { return x > 0 && std::isfinite(x); };
    // The sizes are checked first because everything below, including L[1] in the coupling test,
    // indexes by node.
    const size_t count = n.nodes();
    if (count < 2 || count > largestCoilCount || n.L.size() != count || n.R.size() != count)
        throw LossError("The network must have two to four nodes, each with its coil");
    for (size_t j = 0; j < count; ++j) {
        if (!positive(n.C[j]) || !positive(n.L[j]))
            throw LossError("The network's capacitors and coils must be positive");
        // Written as a negated "good" condition so that NaN, for which every comparison is false,
        // is refused too.
        if (!(n.R[j] >= 0 && std::isfinite(n.R[j])))
            throw LossError("The losses must be finite and not negative");
    }
    // k12 squared is M^2 / (L1 L2), so this demands |k12| < 1 strictly. At 1 the inductance matrix
    // would be singular, and modesFromStateMatrix has to invert it.
    if (!(n.mutualInductance * n.mutualInductance < n.L[0] * n.L[1]))
        throw LossError("The coupling k12 must lie between -1 and 1");
    if (!(n.rload >= 0 && n.streamer >= 0 && std::isfinite(n.rload) && std::isfinite(n.streamer)))
        throw LossError("The losses must be finite and not negative");
    if (!positive(n.transferTime))
        throw LossError("The design has no positive energy transfer time");
}

// B(node, coil): +1 where the coil's current leaves the node, -1 where it enters.
Matrix coilIncidence(const HigherOrderLossyNetwork &n)
{
    // Rows are nodes and columns are coils. L1 runs from node 1 to ground in both kinds of
    // network, so its column has a single entry.
    const Eigen::Index count = Eigen::Index(n.nodes());
    Matrix B = Matrix::Zero(count, count);
    B(0, 0) = 1;
    if (n.network == HigherOrderNetwork::Magnifier) {
        B(1, 1) = 1; // L2: node 2 to ground
        B(1, 2) = 1; // L3: node 2 to node 3
        B(2, 2) = -1;
        return B;
    }
    // In a ladder each further coil joins neighbouring nodes: L2 has +1 at node 1 and -1 at node
    // 2.
    for (Eigen::Index j = 1; j < count; ++j) {
        B(j - 1, j) = 1;
        B(j, j) = -1;
    }
    return B;
}

} // namespace

// Compares exactly with 0, because even a tiny loss makes the design's closed forms inapplicable
// and has to go through the state matrix.
bool HigherOrderLossyNetwork::lossless() const
{
    for (const Real r : R)
        if (r != 0)
            return false;
    return rload == 0 && streamer == 0;
}

// Needs L and C already filled in. R is rebuilt from empty and the load and streamers are
// overwritten, so the same network can be given new losses again without the old ones adding up.
void applyHigherOrderLosses(HigherOrderLossyNetwork &n, const NetworkLossInputs &in)
{
    const size_t count = n.nodes();
    checkNetworkLossInputs(in, count);
    n.R.clear();
    // A resistance given directly wins over a Q, and a coil with neither has no loss. With sqrt(L
    // / C) = 1000 ohms, a Q of 100 gives 10 ohms.
    for (size_t j = 0; j < count; ++j) {
        // R = w L / Q with w = 1 / sqrt(Lj Cj).
        const Real R = in.R[j] ? *in.R[j] : in.Q[j] ? resistanceOfQ(n.L[j], n.C[j], *in.Q[j]) : 0;
        n.R.push_back(R);
        checkCoilResolvable(int(j + 1), in.Q[j], R, std::sqrt(n.L[j] / n.C[j]));
    }
    // 0 stands for "no load", and an infinite resistance is turned into it. Code that divides by
    // rload therefore tests rload > 0 first.
    n.rload = in.rload && std::isfinite(*in.rload) ? *in.rload : 0;
    n.streamer = in.streamer;
    checkOutputResolvable(n.rload, n.streamer, std::sqrt(n.L.back() / n.C.back()), n.C.back());
}

HigherOrderLossyNetwork higherOrderLossyNetwork(const HigherOrderDesign &d,
                                                const NetworkLossInputs &in)
{
    HigherOrderLossyNetwork n;
    n.network = d.inputs.network;
    n.energyInL1 = d.inputs.mode == TransferMode::EnergyInL1;
    // There is one voltage wave per node, so this is the number of nodes and, equally, of coils.
    const size_t count = d.voltages.size();
    checkNetworkLossInputs(in, count);
    for (size_t j = 0; j < count; ++j) {
        n.C.push_back(d.value(coilNumbered("C", j)).value());
        n.L.push_back(d.value(coilNumbered("L", j)).value());
    }
    n.mutualInductance = d.mutualInductance.value();
    n.transferTime = d.transferTime.value();
    // The unit depends on the mode: amperes in L1 or volts on C1. The constructor of the response
    // puts it in the matching row of the state.
    n.initial = n.energyInL1 ? d.inputs.i1.value() : d.inputs.v1.value();
    n.designed = closedFormsOf(d);
    // Must come after the loop above, since it turns each Q into a resistance with that coil's L
    // and C.
    applyHigherOrderLosses(n, in);
    return n;
}

HigherOrderLossyResponse::HigherOrderLossyResponse(const HigherOrderLossyNetwork &network)
    : m_network(network)
{
    checkNetworkPhysical(network);
    // The node count and the output capacitance have to be set before storedEnergy is called,
    // because it reads both.
    m_nodes = network.nodes();
    m_outputCapacitance = network.C.back() + network.streamer;
    State x0;
    // The state holds the n node voltages and then the n coil currents, so row n is i(L1) and row
    // 0 is v1.
    x0.x[network.energyInL1 ? m_nodes : 0] = network.initial;
    m_energy = storedEnergy(x0);
    m_initial = x0;
    // The closed forms belong to the design without losses, so they serve only when nothing
    // dissipates and no streamer capacitance detunes the output. Otherwise the modes are computed
    // numerically.
    if (network.lossless() && network.designed)
        modesFromClosedForms(*network.designed);
    else
        modesFromStateMatrix();
}

// C v' = -G v - B i and L i' = B^T v - R i, C the node capacitors (the output's with the
// streamers), G the load, L the inductance matrix (the magnifier's L1 and L2 coupled by M).
void HigherOrderLossyResponse::modesFromStateMatrix()
{
    const HigherOrderLossyNetwork &n = m_network;
    const Eigen::Index count = Eigen::Index(m_nodes), size = 2 * count;
    RealVector C(count), Lself(count);
    for (Eigen::Index j = 0; j < count; ++j) {
        C(j) = n.C[size_t(j)];
        Lself(j) = n.L[size_t(j)];
    }
    C(count - 1) = m_outputCapacitance;
    Matrix L = Lself.asDiagonal();
    // For the ladders M is 0 and the matrix stays diagonal. The constructor's check guarantees at
    // least two coils.
    L(0, 1) = L(1, 0) = n.mutualInductance;
    Matrix G = Matrix::Zero(count, count), R = Matrix::Zero(count, count);
    if (n.rload > 0)
        G(count - 1, count - 1) = 1 / n.rload;
    for (Eigen::Index j = 0; j < count; ++j)
        R(j, j) = n.R[size_t(j)];
    const Matrix B = coilIncidence(n);
    const Matrix Li = L.inverse();
    const RealVector Ci = C.cwiseInverse();
    // The two equations solved for the derivatives, as x' = A x with x = (v, i): the top rows are
    // divided by C, the bottom rows multiplied by the inverse of L.
    Matrix A(size, size);
    A.topLeftCorner(count, count) = -(Ci.asDiagonal() * G);
    A.topRightCorner(count, count) = -(Ci.asDiagonal() * B);
    A.bottomLeftCorner(count, count) = Li * B.transpose();
    A.bottomRightCorner(count, count) = -Li * R;

    // In the square roots of energies, sqrt(C) v and sqrt(L) i, the matrix is balanced.
    RealVector D(size);
    // Farads and henries differ by many orders of magnitude: sqrt(1e-9) is about 3.2e-5 and
    // sqrt(28.2e-3) about 0.17. The scaling D A D^-1 keeps the eigenvalues but multiplies the
    // eigenvectors by D, which is undone when the amplitudes are stored.
    D << C.cwiseSqrt(), Lself.cwiseSqrt();
    const Matrix balanced = D.asDiagonal() * A * D.cwiseInverse().asDiagonal();
    Eigen::EigenSolver<Matrix> solver(balanced, true);
    if (solver.info() != Eigen::Success)
        throw LossError("The network's state matrix has no eigen-decomposition");
    const ComplexMatrix W = solver.eigenvectors();
    ComplexVector x0 = ComplexVector::Zero(size);
    const Eigen::Index start = n.energyInL1 ? count : 0;
    // The start state has to be in the scaled coordinates as well, hence the factor D(start).
    x0(start) = Complex(n.initial * D(start));
    // Solves W c = x0 for the weight of each eigenvector, so that the modes add up to the initial
    // state at t = 0.
    const ComplexVector c = W.fullPivLu().solve(x0);
    for (Eigen::Index j = 0; j < size; ++j) {
        const Complex lambda = solver.eigenvalues()(j);
        // A is real, so its complex eigenvalues come in conjugate pairs whose contributions add to
        // 2 Re(z). One of each pair is kept with factor 2; a real eigenvalue, an aperiodic decay,
        // has no partner and keeps factor 1.
        if (lambda.imag() < 0)
            continue; // the conjugate of a mode taken with its partner
        const Real factor = lambda.imag() > 0 ? 2 : 1;
        Mode mode;
        mode.lambda = lambda;
        mode.amplitude.fill(0);
        mode.rows = size_t(size);
        for (Eigen::Index r = 0; r < size; ++r)
            mode.amplitude[size_t(r)] = factor * c(j) * W(r, j) / D(r);
        m_modes.push_back(mode);
    }
}

// a cos(w t) = Re(a exp(j w t)), a sin(w t) = Re(-j a exp(j w t)).
void HigherOrderLossyResponse::modesFromClosedForms(const HigherOrderForms &f)
{
    // Each multiplier becomes one undamped mode, with the eigenvalue on the imaginary axis at n_i
    // w0. These modes have the same form as the numerical ones, so the evaluation does not need to
    // know where they came from.
    for (size_t i = 0; i < f.multipliers.size(); ++i) {
        Mode mode;
        mode.lambda = Complex(0, f.multipliers[i] * f.w0);
        mode.amplitude.fill(0);
        mode.rows = f.amplitudes.size();
        for (size_t r = 0; r < f.amplitudes.size(); ++r)
            mode.amplitude[r] = f.sine[r] ? Complex(0, -f.amplitudes[r][i]) : f.amplitudes[r][i];
        m_modes.push_back(mode);
    }
}

HigherOrderLossyResponse::State HigherOrderLossyResponse::at(Real t) const
{
    // The initial state as given: the sum of the modes leaves rounding where it is 0.
    if (t == 0)
        return m_initial;
    // A count of 1 asks for the state alone, without derivatives.
    State x;
    derivatives(t, &x, 1);
    return x;
}

// Differentiating exp(lambda t) multiplies it by lambda, so out[p] receives the p-th derivative: a
// count of 3 fills in x, x' and x''. The caller provides room for count states; they are cleared
// first.
void HigherOrderLossyResponse::derivatives(Real t, State *out, int count) const
{
    for (int p = 0; p < count; ++p)
        out[p] = State {};
    for (const Mode &mode : m_modes) {
        // exp(lambda t) split into its magnitude and its angle. The exponential and the angle are
        // computed once per mode and shared by all derivatives.
        const Real decay = std::exp(mode.lambda.real() * t);
        const Real turn = mode.lambda.imag() * t;
        Complex z(decay * std::cos(turn), decay * std::sin(turn));
        for (int p = 0; p < count; ++p) {
            addMode(out[p], mode, z);
            z *= mode.lambda;
        }
    }
}

// Half the sum of C v^2 and L i^2, plus M i1 i2. The output node counts with its streamer
// capacitance, the same value the state matrix uses; with another one the energy would not balance
// against dissipation.
Real HigherOrderLossyResponse::storedEnergy(const State &s) const
{
    const HigherOrderLossyNetwork &n = m_network;
    Real energy = 0;
    for (size_t j = 0; j < m_nodes; ++j) {
        const Real v = s.x[j], i = s.x[m_nodes + j];
        energy += (j + 1 == m_nodes ? m_outputCapacitance : n.C[j]) * v * v + n.L[j] * i * i;
    }
    // Twice the mutual term, because the division by 2 follows. It is 0 for the ladders.
    energy += 2 * n.mutualInductance * s.x[m_nodes] * s.x[m_nodes + 1];
    return energy / 2;
}

// The power in the coil resistances and the load. By the network's equations it is the rate at
// which storedEnergy falls, so a new loss in the state matrix needs its term here too.
Real HigherOrderLossyResponse::dissipation(const State &s) const
{
    const HigherOrderLossyNetwork &n = m_network;
    Real power = 0;
    for (size_t j = 0; j < m_nodes; ++j)
        power += n.R[j] * s.x[m_nodes + j] * s.x[m_nodes + j];
    if (n.rload > 0)
        power += s.x[m_nodes - 1] * s.x[m_nodes - 1] / n.rload;
    return power;
}

LossAnalysis analyzeHigherOrderLosses(const HigherOrderLossyNetwork &network, size_t halfcycles)
{
    LossAnalysis a
        = modal::analyze(HigherOrderLossyResponse(network), network.transferTime, halfcycles);
    requireFiniteFigures(a);
    return a;
}

long double higherOrderBestShare(const HigherOrderLossyNetwork &network, size_t halfcycles)
{
    const std::vector<SharePeak> peaks
        = modal::sharePeaksOf(HigherOrderLossyResponse(network), network.transferTime);
    const std::optional<size_t> best = modal::bestOf(peaks, halfcycles);
    // bestOf gives an index into peaks, or nothing when no peak qualifies, which counts as a share
    // of 0.
    return best ? finiteDouble(peaks[*best].share) : 0;
}

InverseAnswers higherOrderInverseAnswers(const HigherOrderLossyNetwork &network, Real target,
                                         size_t halfcycles)
{
    // The target is checked against the share of the same network without losses. R is filled with
    // zeros and not cleared, because the network check demands one resistance per coil.
    HigherOrderLossyNetwork lossless = network;
    std::fill(lossless.R.begin(), lossless.R.end(), Real(0));
    lossless.rload = lossless.streamer = 0;
    checkTarget(target, higherOrderBestShare(lossless, halfcycles));
    InverseAnswers answers;
    answers.target = target;
    const size_t output = network.nodes() - 1;
    // Takes the network by value, so each trial changes its own copy and the caller's losses stay
    // as they are.
    const auto withQ = [&](HigherOrderLossyNetwork n, size_t coil, Real Q) {
        n.R[coil] = resistanceOfQ(n.L[coil], n.C[coil], Q);
        return n;
    };
    // Only the output coil's Q varies here; the other coils, the load and the streamers keep their
    // losses.
    answers.smallestOutputQ = smallestRising(
        [&](Real Q) {
            return higherOrderBestShare(withQ(network, output, Q), halfcycles) >= target;
        },
        inverseLowestQ, inverseHighestQ);
    // Here every coil's resistance is replaced by the one for the common Q, while the load and the
    // streamers stay.
    answers.smallestEqualQ = smallestRising(
        [&](Real Q) {
            HigherOrderLossyNetwork n = network;
            for (size_t j = 0; j < n.nodes(); ++j)
                n = withQ(n, j, Q);
            return higherOrderBestShare(n, halfcycles) >= target;
        },
        inverseLowestQ, inverseHighestQ);
    // The reference for the halving is the share with the load removed but the coil losses and
    // streamers kept. If that is 0.8, the search looks for the smallest load resistance that still
    // gives 0.4.
    HigherOrderLossyNetwork unloaded = network;
    unloaded.rload = 0;
    answers.unloadedShare = higherOrderBestShare(unloaded, halfcycles);
    // The search range scales with the output's impedance. With 28.2 mH and 15 pF it is about 43.4
    // kilohms, so the loads tried lie between about 0.043 ohms and 4.3e13 ohms. The lower end must
    // stay above 0, which would mean no load.
    const Real impedance = std::sqrt(network.L[output] / network.C[output]);
    answers.halvingLoad = smallestRising(
        [&](Real load) {
            HigherOrderLossyNetwork n = unloaded;
            n.rload = load;
            return higherOrderBestShare(n, halfcycles) >= answers.unloadedShare / 2;
        },
        1e-6L * impedance, 1e9L * impedance);
    return answers;
}

HigherOrderTable sampleLossyHigherOrder(const HigherOrderDesign &design,
                                        const HigherOrderLossyNetwork &network, int intervals)
{
    // The lossless table supplies the time points and the columns, and its values are then
    // overwritten. Column c takes state row c, so the table's columns must be the voltages
    // followed by the currents.
    HigherOrderTable table = sampleHigherOrder(design, intervals);
    const HigherOrderLossyResponse response(network);
    for (size_t r = 0; r < table.t.size(); ++r) {
        const HigherOrderLossyResponse::State x = response.at(table.t[r].value());
        for (size_t c = 0; c < table.columns.size(); ++c)
            table.columns[c][r] = Extended(x.x[c]);
    }
    return table;
}
