// SPDX-License-Identifier: GPL-3.0-or-later
// The driven transformer-coupled network between two switchings: the bridge voltage is a
// constant or a ramp there, so the state is the free response about a moving equilibrium, in
// closed form on the eigen-decomposition of the state matrix; and the secondary alone while
// the primary is open.
#pragma once

#include "exponentialsum.h"
#include "lossynetwork.h"
#include "statemodes.h"

#include <array>
#include <complex>
#include <vector>

// x = (v1, i1, v2, i2): v1 on C1 (V); i1 (A) the current the bridge drives into the
// primary, through L1 into C1 (C1 v1' = i1); v2 on C2 (V); i2 (A) in L2 from the top of C2 to
// ground (C2 v2' = -i2). With M = k12 sqrt(L1 L2):
//   L1 i1' + M i2' = e - v1 - R1 i1 and L2 i2' + M i1' = v2 - R2 i2,
// e the bridge's voltage. The equilibrium of a constant e is (e, 0, 0, 0).
using DriveState = std::array<long double, 4>;
enum DriveRow { V1 = 0, I1 = 1, V2 = 2, I2 = 3 };

// What drives the primary in a piece of the burst or ring-down.
enum class PieceKind {
    Driven, // the bridge's transistors: e = sign * amplitude
    Clamped, // the bridge's diodes after the burst: e = -V sign(i1)
    Open, // no current in the primary: i1 = 0, v1 constant, the secondary alone
};

// x(t) = p + q (t - start) + Re sum_j a_j exp(lambda_j (t - start)) for start <= t <= end.
struct DrivePiece
{
    PieceKind kind = PieceKind::Driven;
    long double start = 0, end = 0; // s
    long double e0 = 0, e1 = 0; // the primary's source at start (V) and its slope (V/s)
    DriveState p {}, q {};
    std::vector<StateMode<long double>> modes;
    DriveState initial {}; // the state at start, exactly as the piece took it

    // The state (order 0) or its order-th time derivative at tau = t - start (s).
    DriveState atTau(long double tau, int order = 0) const;
    DriveState at(long double t, int order = 0) const { return atTau(t - start, order); }
    // Row r over tau = t - start, without q (which only v1 of a ramp has): the particular
    // solution's constant and the modes.
    ExponentialSum row(DriveRow r) const;
    long double length() const { return end - start; }
};

class DriveSystem
{
public:
    // Throws DriveError for a network that is not physical.
    explicit DriveSystem(const LossyNetwork &network);

    // The piece from `start` with state x under e = e0 + e1 (t - start); `end` is left at start.
    DrivePiece driven(long double start, const DriveState &x, long double e0, long double e1,
                      PieceKind kind = PieceKind::Driven) const;
    // The piece from `start` with the primary open (i1 taken as 0).
    DrivePiece open(long double start, const DriveState &x) const;
    // The terminal voltage of the open primary, v1 + M i2' (V), over tau = t - start.
    ExponentialSum terminalVoltage(const DrivePiece &open) const;
    // That voltage at the state x with the primary open.
    long double openTerminalVoltage(const DriveState &x) const;

    long double energy(const DriveState &x) const; // J, in every capacitor and coil
    long double secondaryEnergy(const DriveState &x) const; // J, in L2, C2 and the streamers
    // W: in R1, R2 and the load at x.
    long double dissipation(const DriveState &x) const;
    // J: the energy R1, R2 and the load take over [a, b] of the piece (s from its start).
    long double dissipated(const DrivePiece &piece, long double a, long double b) const;
    // J: the energy the primary's source gives over [a, b] of the piece (s from its start),
    // e i1 integrated (negative: energy returned to the bus).
    long double sourceEnergy(const DrivePiece &piece, long double a, long double b) const;

    // The lossy modes of the coupled network (Im lambda > 0), by frequency; real ones after.
    const std::vector<std::complex<long double>> &poles() const { return m_poles; }
    // One period of the slowest oscillation of the coupled network (s).
    long double slowestPeriod() const { return m_slowestPeriod; }

    const LossyNetwork &network() const { return m_network; }
    long double mutual() const { return m_M; } // H
    long double outputCapacitance() const { return m_Cout; } // F, C2 with the streamers

private:
    LossyNetwork m_network;
    long double m_M = 0, m_Cout = 0, m_G = 0;
    StateModes<long double> m_coupled;
    StateModes<long double> m_secondary;
    std::vector<std::complex<long double>> m_poles;
    long double m_slowestPeriod = 0;
};
