// SPDX-License-Identifier: GPL-3.0-or-later
// The samples of the pieces and their CSV table.
#include "drivetable.h"

#include "exportnumbers.h"
#include "extended.h"

#include <algorithm>
#include <cmath>

std::vector<DriveSample> driveSamples(const DriveAnalysis &a, size_t largest)
{
    const DriveSystem system(a.network);
    long double fastest = 0; // rad/s
    for (const std::complex<long double> &pole : system.poles())
        fastest = std::max(fastest, std::abs(pole));
    std::vector<const DrivePiece *> pieces;
    for (const DrivePiece &piece : a.burst.pieces)
        pieces.push_back(&piece);
    if (a.ringdown)
        for (const DrivePiece &piece : a.ringdown->pieces)
            pieces.push_back(&piece);
    const long double total = pieces.back()->end;
    long double step = constants::twoPi / fastest / 64;
    if (total / step + 33 * pieces.size() > largest)
        step = total
            / (long double)(largest > 33 * pieces.size() ? largest - 33 * pieces.size() : 1);
    std::vector<DriveSample> samples;
    const long double k = system.mutual() / a.network.L2;
    for (const DrivePiece *piece : pieces) {
        const long double length = piece->length();
        const size_t intervals = std::max<size_t>(32, size_t(std::ceil(length / step)));
        for (size_t j = 0; j <= intervals && samples.size() < largest; ++j) {
            const long double tau = length * (long double)j / (long double)intervals;
            DriveSample s;
            s.t = piece->start + tau;
            s.x = piece->atTau(tau);
            s.e = piece->kind == PieceKind::Open ? s.x[V1] + k * (s.x[V2] - a.network.R2 * s.x[I2])
                                                 : piece->e0 + piece->e1 * tau;
            samples.push_back(s);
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
