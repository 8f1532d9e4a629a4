// SPDX-License-Identifier: GPL-3.0-or-later
#include "primaryfit.h"

#include "coilcoupling.h"
#include "coilerror.h"
#include "coilgeometry.h"
#include "engineering.h"
#include "figuretext.h"

#include <cmath>
#include <functional>

// Builds the longest winding allowed once and adds its turns from the first on, keeping the
// inductance of those passed, until the next turn would reach L1; a quadratic then gives the part
// of that turn needed. This works because a turn's place does not depend on how many follow it.
// Gives nothing when even the longest winding stays below L1.
std::optional<long double> turnsForInductance(const Primary &shape, long double L1)
{
    Primary coil = shape;
    coil.turns = primaryFitLargestTurns;
    const Winding winding = primaryWinding(coil);
    const long double rho = coil.wireDiameter / 2;
    // L(n + w) = L(n) + 2 w S + w^2 Ls, with S the turn's mutual inductance to the n turns
    // below it and Ls its own.
    long double below = 0; // L(n)
    for (size_t n = 0; n < winding.turns.size(); ++n) {
        const Filament &turn = winding.turns[n];
        long double S = 0;
        for (size_t j = 0; j < n; ++j)
            S += mutualInductance(winding.turns[j].radius, turn.radius,
                                  turn.z - winding.turns[j].z);
        const long double Ls = ringSelfInductance(turn.radius, rho);
        const long double above = below + 2 * S + Ls;
        if (above >= L1) {
            const long double rest = L1 - below;
            // The positive root of Ls w^2 + 2 S w = rest, in a form that subtracts no nearly equal
            // numbers and holds for the first turn, where S is 0. With below = 10, S = 3, Ls = 2
            // and L1 = 13.5, rest is 3.5 and the fraction 3.5 / (3 + 4) = 0.5.
            const long double fraction = rest / (S + std::sqrt(S * S + Ls * rest));
            return (long double)(n) + std::min(1.0L, std::max(0.0L, fraction));
        }
        below = above;
    }
    return std::nullopt;
}

FitSecondary uniformSecondary(const Solenoid &coil)
{
    return { coil, solenoidWinding(coil), solenoidInductance(coil) };
}

namespace {

using Coupling = std::function<long double(long double)>;

// k12 of the primary's winding with the secondary's lowest turn at each height.
Coupling couplingOf(const Winding &primary, const FitSecondary &secondary)
{
    // Sliding a coil changes neither self-inductance, so the norm is computed once and only the
    // mutual inductance is summed again per height.
    const long double norm = std::sqrt(windingInductance(primary) * secondary.L2);
    // Both coils are captured by reference and must outlive the returned function.
    return [&primary, &secondary, norm](long double h) {
        // A fresh copy per call, so that each height counts from the secondary's own position and
        // shifts do not add up.
        Winding placed = secondary.turns;
        for (Filament &turn : placed.turns)
            turn.z += h;
        return windingMutualInductance(primary, placed) / norm;
    };
}

// The heights to search for the strongest coupling: from the lowest the coils allow (or the
// secondary's top turn at the primary's plane, when it passes through) to the primary's top.
void searchRange(const Winding &winding, const Solenoid &secondary, long double top,
                 long double &low, long double &high)
{
    const std::optional<long double> clear = lowestClearHeight(winding, secondary);
    // Here the top turn starts one pitch below the primary's plane: 500 turns at 0.4 mm give -0.2
    // m.
    low = clear ? *clear : -(secondary.turns - 1) * secondary.pitch - secondary.pitch;
    // Keeps the range from turning inside out when the lowest clear height is already above the
    // primary; it then shrinks to the single point low.
    high = std::max(low, top + secondary.pitch);
}

// Golden-section search for the maximum of a unimodal k(h) on [low, high].
LargestCoupling goldenMaximum(const Coupling &k, long double low, long double high)
{
    // About 0.618, whose square equals 1 minus itself: the inner point that survives a step falls
    // where the next step needs it, so each step costs one new coupling.
    const long double ratio = (std::sqrt(5.0L) - 1) / 2;
    long double a = low;
    long double b = high;
    long double x1 = b - ratio * (b - a);
    long double x2 = a + ratio * (b - a);
    long double k1 = k(x1);
    long double k2 = k(x2);
    const long double tolerance = 1e-7L * std::max(1e-3L, std::fabs(high - low));
    while (b - a > tolerance) {
        if (k1 < k2) {
            a = x1;
            x1 = x2;
            k1 = k2;
            x2 = a + ratio * (b - a);
            k2 = k(x2);
        } else {
            b = x2;
            x2 = x1;
            k2 = k1;
            x1 = b - ratio * (b - a);
            k1 = k(x1);
        }
    }
    // The inner points never land on the lower end itself, so it is compared too, for a coupling
    // that only falls with height.
    LargestCoupling best { k(low), low };
    for (const auto &[kk, h] : { std::pair { k1, x1 }, std::pair { k2, x2 } })
        if (kk > best.k12)
            best = { kk, h };
    return best;
}

// The height above `from` where k(h) falls to `target`: bracketed by doubling steps, then
// the Illinois variant of the false position, which keeps the bracket.
long double heightForCoupling(const Coupling &k, long double from, long double kFrom,
                              long double target, long double step)
{
    long double a = from;
    long double fa = kFrom - target;
    long double b = from + step;
    long double fb = k(b) - target;
    // The steps double from the last point tried: a step of 0.05 tries 0.05, 0.15 and 0.35 above
    // the start. Moving a along keeps the bracket to the last interval.
    for (int i = 0; fb > 0 && i < 200; ++i) {
        a = b;
        fa = fb;
        step *= 2;
        b = a + step;
        fb = k(b) - target;
    }
    int side = 0;
    for (int i = 0; i < 200 && fa != 0 && fb != 0; ++i) {
        const long double c = (a * fb - b * fa) / (fb - fa);
        const long double fc = k(c) - target;
        if ((fc > 0) == (fa > 0)) {
            a = c;
            fa = fc;
            // The same end moved twice running, so the value held for the other end is halved;
            // this pulls the next c towards that end, which would otherwise stay put and slow the
            // convergence.
            if (side == -1)
                fb /= 2;
            side = -1;
        } else {
            b = c;
            fb = fc;
            if (side == 1)
                fa /= 2;
            side = 1;
        }
        // The second term keeps the test reachable when the height is close to 0.
        if (std::fabs(b - a) <= 1e-15L * std::max(std::fabs(a), std::fabs(b)) + 1e-18L)
            break;
    }
    return std::fabs(fa) < std::fabs(fb) ? a : b;
}

std::string primaryDescription(const Primary &shape)
{
    return std::string("a ") + primaryKindName(shape.kind) + " of inner diameter "
        + lengthText(shape.innerDiameter) + " and pitch " + lengthText(shape.pitch);
}

} // namespace

LargestCoupling largestCoupling(const FitSecondary &secondary, const Primary &primary)
{
    const Winding winding = primaryWinding(primary);
    const Coupling k = couplingOf(winding, secondary);
    long double low = 0;
    long double high = 0;
    searchRange(winding, secondary.coil, primaryTop(primary), low, high);
    return goldenMaximum(k, low, high);
}

PrimaryFit fitPrimary(const Solenoid &secondary, const Primary &shape, long double L1,
                      long double k12)
{
    // Checked here as well, because uniformSecondary computes with the coil before the other
    // overload can check it.
    checkSolenoid(secondary);
    return fitPrimary(uniformSecondary(secondary), shape, L1, k12);
}

PrimaryFit fitPrimary(const FitSecondary &fitted, const Primary &shape, long double L1,
                      long double k12)
{
    const Solenoid &secondary = fitted.coil;
    checkSolenoid(secondary);
    checkPrimaryShape(shape);
    // Written as a negation so that NaN is refused too.
    if (!(L1 > 0) || !std::isfinite(L1))
        throw CoilError("L1: the design's L1 must be positive");
    if (!(k12 > 0 && k12 < 1))
        throw CoilError("k12: a coupling more than 0 and less than 1 is expected");
    PrimaryFit fit;
    const std::optional<long double> turns = turnsForInductance(shape, L1);
    if (!turns) {
        fit.reason = primaryDescription(shape) + " needs more than "
            + std::to_string(primaryFitLargestTurns)
            + " turns for L1 = " + EngineeringStr(double(L1), "H", 6);
        return fit;
    }
    Primary primary = shape;
    primary.turns = *turns;
    const Winding winding = primaryWinding(primary);
    const long double L1Fitted = windingInductance(winding);
    const Coupling k = couplingOf(winding, fitted);
    long double low = 0;
    long double high = 0;
    searchRange(winding, secondary, primaryTop(primary), low, high);
    const LargestCoupling best = goldenMaximum(k, low, high);
    // Set before the coupling is tested, so that a refusal still reports the turns and the
    // strongest coupling reached.
    fit.turns = *turns;
    fit.L1 = L1Fitted;
    fit.largestK12 = best.k12;
    fit.heightOfLargest = best.height;
    if (best.k12 < k12) {
        fit.reason = primaryDescription(shape) + " with the " + fixedText(*turns, 4)
            + " turns that give L1 reaches k12 = " + fixedText(best.k12, 4) + " at most (at height "
            + lengthText(best.height) + "); the design needs " + fixedText(k12, 4);
        return fit;
    }
    fit.found = true;
    // The search goes upwards from the strongest coupling, where k is at least the target, as
    // heightForCoupling needs. A winding 0.4 m long with a finer pitch starts with a step of 0.05
    // m.
    fit.height = heightForCoupling(k, best.height, best.k12, k12,
                                   std::max(secondary.pitch, secondary.length() / 8));
    fit.k12 = k(fit.height);
    return fit;
}
