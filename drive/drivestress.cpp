// SPDX-License-Identifier: GPL-3.0-or-later
// The element stress piece by piece: peaks refined on each piece's closed form, integrals in
// closed form, C1's voltage at the ends and the current's zeros (its extremes) since a ramp
// gives it a linear part.
#include "drivestress.h"

#include "driveerror.h"
#include "wavesearch.h"

#include <algorithm>
#include <cmath>

namespace {

// The voltage across and the current through one element over a piece, as closed forms of
// tau (C1's voltage without the linear part of a ramp, which it alone has).
struct ElementWaves
{
    ExponentialSum voltage, current;
};

ElementWaves wavesOf(const DriveSystem &system, const DrivePiece &piece, Element element)
{
    const LossyNetwork &n = system.network();
    switch (element) {
    case Element::C1:
        return { piece.row(V1), piece.row(I1) };
    case Element::L1:
        if (piece.kind == PieceKind::Open) {
            // M i2' with L2 i2' = v2 - R2 i2.
            const long double k = system.mutual() / n.L2;
            return { piece.row(V2).scaled(k) - piece.row(I2).scaled(k * n.R2), piece.row(I1) };
        }
        // e - v1: the ramps of both cancel.
        return { constantSum(piece.e0) - piece.row(V1), piece.row(I1) };
    case Element::L2:
        return { piece.row(V2), piece.row(I2) };
    default:
        break;
    }
    // C2 v2' = C2 / (C2 + Cs) (-i2 - v2 / Rload).
    const long double share = n.C2 / system.outputCapacitance();
    ExponentialSum current = piece.row(I2).scaled(-share);
    if (n.rload > 0)
        current = current - piece.row(V2).scaled(share / n.rload);
    return { piece.row(V2), current };
}

void takeLarger(double &value, double &time, long double candidate, long double at)
{
    if (candidate > value) {
        value = double(candidate);
        time = double(at);
    }
}

void addPiece(ElementStress &s, const DriveSystem &system, const DrivePiece &piece)
{
    const long double length = piece.length();
    const ElementWaves w = wavesOf(system, piece, s.element);
    const ModalWave current(w.current);
    const std::vector<long double> zeros = signChanges(current, length);
    if (s.element == Element::C1) {
        // v1' = i1 / C1: v1 is extreme at the ends and where i1 changes sign.
        takeLarger(s.vPeak, s.vPeakTime, std::abs(piece.atTau(0)[V1]), piece.start);
        for (const long double tau : zeros)
            takeLarger(s.vPeak, s.vPeakTime, std::abs(piece.atTau(tau)[V1]), piece.start + tau);
        takeLarger(s.vPeak, s.vPeakTime, std::abs(piece.atTau(length)[V1]), piece.end);
    } else {
        const ModalPeak v = largestMagnitude(ModalWave(w.voltage), length);
        takeLarger(s.vPeak, s.vPeakTime, v.value, piece.start + v.tau);
        s.dvdtMax = std::max(
            s.dvdtMax, double(largestMagnitude(ModalWave(w.voltage.derivative()), length).value));
    }
    const ModalPeak i = largestMagnitude(current, length);
    takeLarger(s.iPeak, s.iPeakTime, i.value, piece.start + i.tau);
    s.didtMax = std::max(s.didtMax,
                         double(largestMagnitude(ModalWave(w.current.derivative()), length).value));
    long double charge = 0, from = 0;
    for (const long double tau : zeros) {
        charge += std::abs(w.current.integral(from, tau));
        from = tau;
    }
    charge += std::abs(w.current.integral(from, length));
    s.charge += double(charge);
    s.currentSquared += double(w.current.integralOfSquare(0, length));
}

} // namespace

DriveStress driveStress(const DriveSystem &system, const DriveBurst &burst,
                        const RingDown *ringdown, std::optional<long double> bps)
{
    const LossyNetwork &n = system.network();
    DriveStress result;
    result.duration = (ringdown ? ringdown->end : burst.endTime());
    result.drawn = burst.busEnergy - (ringdown ? ringdown->returned : 0);
    if (bps) {
        if (!(*bps > 0 && std::isfinite(*bps)))
            throw DriveError("The bursts per second must be a finite number above 0");
        if (*bps * result.duration > 1)
            throw DriveError("The bursts overlap: at this rate a burst and its ring-down last "
                             "longer than the time between bursts");
        result.bps = bps;
        result.power = *bps * result.drawn;
    }
    std::vector<const DrivePiece *> pieces;
    for (const DrivePiece &piece : burst.pieces)
        pieces.push_back(&piece);
    if (ringdown)
        for (const DrivePiece &piece : ringdown->pieces)
            pieces.push_back(&piece);
    const struct
    {
        Element element;
        long double value, resistance;
    } elements[] = { { Element::C1, n.C1, 0 },
                     { Element::L1, n.L1, n.R1 },
                     { Element::L2, n.L2, n.R2 },
                     { Element::C2, n.C2, 0 } };
    for (const auto &e : elements) {
        ElementStress s;
        s.element = e.element;
        s.value = double(e.value);
        for (const DrivePiece *piece : pieces)
            addPiece(s, system, *piece);
        if (e.element == Element::C1)
            s.dvdtMax = s.iPeak / s.value;
        s.energy = isCapacitor(e.element) ? s.value * s.vPeak * s.vPeak / 2
                                          : s.value * s.iPeak * s.iPeak / 2;
        if (bps)
            s.iRms = std::sqrt(s.currentSquared * double(*bps));
        if (e.resistance > 0) {
            s.resistance = double(e.resistance);
            s.dissipated = double(e.resistance) * s.currentSquared;
        }
        result.elements.push_back(s);
    }
    if (n.rload > 0) {
        long double load = 0;
        for (const DrivePiece *piece : pieces)
            load += piece->row(V2).integralOfSquare(0, piece->length()) / n.rload;
        result.loadDissipated = load;
    }
    return result;
}

const ElementStress &stressOf(const DriveStress &stress, Element element)
{
    return *std::find_if(stress.elements.begin(), stress.elements.end(),
                         [element](const ElementStress &s) { return s.element == element; });
}
