// SPDX-License-Identifier: GPL-3.0-or-later
// The samples of the pieces and their CSV table.
#include "drivetable.h"

#include "exportnumbers.h"
#include "extended.h"

#include <algorithm>
#include <cmath>

namespace {

// The pointers refer into the analysis, which must outlive them. The burst comes first and the
// ring-down after it, so the list is in time order.
std::vector<const DrivePiece *> piecesOf(const DriveAnalysis &a)
{
    std::vector<const DrivePiece *> pieces;
    for (const DrivePiece &piece : a.burst.pieces)
        pieces.push_back(&piece);
    if (a.ringdown)
        for (const DrivePiece &piece : a.ringdown->pieces)
            pieces.push_back(&piece);
    return pieces;
}

DriveSample sampleOf(const DriveSystem &system, const DrivePiece &piece, long double tau)
{
    DriveSample s;
    s.t = piece.start + tau;
    s.x = piece.atTau(tau);
    // An open piece has no source and its e0 and e1 stay 0, so the voltage is worked out from the
    // state.
    s.e = piece.kind == PieceKind::Open ? system.openTerminalVoltage(s.x)
                                        : piece.e0 + piece.e1 * tau;
    return s;
}

} // namespace

DriveSample driveSampleAt(const DriveAnalysis &a, long double t)
{
    const DriveSystem system(a.network);
    const std::vector<const DrivePiece *> pieces = piecesOf(a);
    const DrivePiece *piece = pieces.back();
    // The first piece ending at or after t wins, so at a switching instant the sample shows the
    // bridge voltage before the step. A t past the end keeps the last piece, and the clamp below
    // then holds it to that piece's end.
    for (const DrivePiece *candidate : pieces)
        if (t <= candidate->end) {
            piece = candidate;
            break;
        }
    return sampleOf(system, *piece, std::clamp(t - piece->start, 0.0L, piece->length()));
}

std::vector<DriveSample> driveSamples(const DriveAnalysis &a, size_t largest)
{
    const DriveSystem system(a.network);
    long double fastest = 0; // rad/s
    // The magnitude counts decay as well as oscillation, so a fast real pole also shortens the
    // step.
    for (const std::complex<long double> &pole : system.poles())
        fastest = std::max(fastest, std::abs(pole));
    const std::vector<const DrivePiece *> pieces = piecesOf(a);
    const long double total = pieces.back()->end;
    long double step = constants::twoPi / fastest / 64;
    // A piece takes at most length / step + 33 samples, hence the 33 reserved for each. With
    // largest = 1000 and 10 pieces, 330 are reserved and the step grows to total / 670.
    if (total / step + 33 * pieces.size() > largest)
        step = total
            / (long double)(largest > 33 * pieces.size() ? largest - 33 * pieces.size() : 1);
    std::vector<DriveSample> samples;
    for (const DrivePiece *piece : pieces) {
        const long double length = piece->length();
        const size_t intervals = std::max<size_t>(32, size_t(std::ceil(length / step)));
        // Both ends are included, which gives the switchings their two samples. The size test
        // matters when the 33 per piece alone exceed the limit: the later pieces are then cut
        // short.
        for (size_t j = 0; j <= intervals && samples.size() < largest; ++j) {
            samples.push_back(
                sampleOf(system, *piece, length * (long double)j / (long double)intervals));
        }
    }
    return samples;
}

std::string driveCsv(const DriveAnalysis &a)
{
    std::string out = "t (s),e (V),v1 (V),i1 (A),v2 (V),i2 (A)\r\n";
    for (const DriveSample &s : driveSamples(a)) {
        appendTableNumber(out, s.t);
        for (const long double value : { s.e, s.x[V1], s.x[I1], s.x[V2], s.x[I2] }) {
            out += ',';
            appendTableNumber(out, value);
        }
        out += "\r\n";
    }
    return out;
}
