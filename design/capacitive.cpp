// SPDX-License-Identifier: GPL-3.0-or-later
// The capacitive-transformer network, asymmetrical and symmetrical designs.
#include "capacitivecoefficients.h"
#include "designreport.h"
#include "designs.h"
#include "exactint.h"
#include "normalizednetwork.h"
#include "report.h"
#include "valuefile.h"

// Node 1 (v1) has C1 and L1 to ground, node 2 (v2) has L2 and C3 to ground, C2 joins them.
// The normalized network (w0 = 1 rad/s) has the natural angular frequencies k and l and an
// output capacitance C3n + C2n*C1n/(C2n + C1n) of 1, of which the share a is C3n. Every
// value is stored in the state as soon as it is computed, so a fault leaves the earlier ones.

namespace {

// The multipliers as exact integers, with the powers that the formulas use.
struct Multipliers
{
    explicit Multipliers(const DesignState &s)
        : k(s.k)
        , l(s.l)
    {
    }
    ExactInt k;
    ExactInt l;
    ExactInt k2 = k * k;
    ExactInt l2 = l * l;
    ExactInt kl = k * l;
    ExactInt sum = k + l;
    ExactInt difference2 = (k - l) * (k - l); // (k - l)^2
    ExactInt S = k2 + l2; // k^2 + l^2
    ExactInt k4 = k2 * k2;
    ExactInt l4 = l2 * l2;
    ExactInt k2l2 = k2 * l2;
};

// "L1 to C2", the same in both designs: u = (k^2 - k*l*(a + 1)) + l^2.
Extended uTerm(const Multipliers &m, Extended a)
{
    return (ext(m.k2) - ext(m.kl) * (a + Extended(1))) + ext(m.l2);
}

// "L1 to C2", the same in both designs: the C2n of the normalized network.
Extended c2nFromL1(const DesignState &s)
{
    const Extended k(s.k), l(s.l);
    return ((k / l + l / k) - s.a) - Extended(1);
}

// "L1 to C2", the same in both designs: v2 amplitudes in the ratio k : l.
void amplitudesFromL1(DesignState &s, const Multipliers &m)
{
    s.A21 = ext(m.k) / ext(m.sum);
    s.A22 = ext(m.l) / ext(m.sum);
}

// "C1 to C2", the same in both designs: equal v2 amplitudes.
void amplitudesFromC1(DesignState &s)
{
    s.A21 = Extended(0.5L);
    s.A22 = Extended(0.5L);
}

// Asymmetrical design: the energy ends in C3 together with C2 in series with C1.

void asymmetricalFromL1(DesignState &s)
{
    const Multipliers m(s);
    s.L2n = Extended(1) / ext(m.kl);
    s.C2n = c2nFromL1(s);
    const Extended u = uTerm(m, s.a);
    s.C1n = u * (Extended(1) - s.a) / ext(m.difference2);
    s.L1n = ext(m.difference2) / (u * u);
    amplitudesFromL1(s, m);
}

void asymmetricalFromC1(DesignState &s)
{
    const Multipliers m(s);
    const ExactInt difference4 = (m.k4 - ExactInt(2) * m.k2l2) + m.l4; // (k^2 - l^2)^2
    const Extended D = ext(m.S * m.S) * s.a - ext(ExactInt(2) * (m.k4 + m.l4));
    s.L2n = ext(m.S) / ext(ExactInt(2) * m.k2l2);
    s.C2n = -D / ext(m.S * m.S);
    s.C1n = D * (s.a - Extended(1)) / ext(difference4);
    s.L1n = ext(ExactInt(2) * m.S * difference4) / (D * D);
    amplitudesFromC1(s);
}

Extended asymmetricalOutputCapacitance(const DesignState &s)
{
    return ((s.C2 * s.C1) / (s.C2 + s.C1)) + s.C3;
}

// Symmetrical design: the energy ends in C2 and C3, both at the final v2 while v1 is zero.

void symmetricalFromL1(DesignState &s)
{
    const Multipliers m(s);
    const ExactInt P = (m.k2 - m.kl) + m.l2;
    const Extended u = uTerm(m, s.a);
    s.L2n = Extended(1) / ext(P);
    s.C2n = c2nFromL1(s);
    s.L1n = ext(P * m.difference2) / ((u * u) * ext(m.kl));
    s.C1n = u * (Extended(1) - s.a) / ext(m.difference2);
    amplitudesFromL1(s, m);
}

void symmetricalFromC1(DesignState &s)
{
    const Multipliers m(s);
    const ExactInt sumDifference2 = (m.sum * m.sum) * m.difference2; // (k + l)^2 (k - l)^2
    const Extended Q
        = (ext(m.k4) - ((s.a * Extended(2)) - Extended(1)) * ext(ExactInt(2) * m.k2l2)) + ext(m.l4);
    s.L2n = Extended(2) / ext(m.S);
    s.C2n = Q / ext(ExactInt(4) * m.k2l2);
    s.C1n = Q * (Extended(1) - s.a) / ext(sumDifference2);
    s.L1n = ext(ExactInt(2) * sumDifference2 * m.S) / (Q * Q);
    amplitudesFromC1(s);
}

Extended symmetricalOutputCapacitance(const DesignState &s)
{
    return s.C3 + s.C2;
}

// What sets the two designs apart; everything else is the run below.
struct CapacitiveDesign
{
    void (*normalizedFromL1)(DesignState &);
    void (*normalizedFromC1)(DesignState &);
    Extended (*outputCapacitance)(const DesignState &); // F, the capacitance v2 ends on
    const char *title;
    DesignKind kind;
};

constexpr CapacitiveDesign asymmetrical { asymmetricalFromL1, asymmetricalFromC1,
                                          asymmetricalOutputCapacitance,
                                          "Capacitive transformer multiple resonance network "
                                          "(asymmetrical design)",
                                          DesignKind::Asymmetrical };

constexpr CapacitiveDesign symmetrical { symmetricalFromL1, symmetricalFromC1,
                                         symmetricalOutputCapacitance,
                                         "Capacitive transformer multiple resonance network "
                                         "(symmetrical design)",
                                         DesignKind::Symmetrical };

void appendHeader(const DesignState &s, const char *title, const LogSink &addLine)
{
    addLine("");
    addLine(title);
    addLine(modeLine(s));
    addLine(normalizedLine("C3 normalized = ", s.C3n));
    addLine(normalizedLine("C2 normalized = ", s.C2n));
    addLine(normalizedLine("L2 normalized = ", s.L2n));
    addLine(normalizedLine("C1 normalized = ", s.C1n));
    addLine(normalizedLine("L1 normalized = ", s.L1n));
}

// Scales the normalized network to the user's C1 (F) and L2 (H).
void scale(DesignState &s)
{
    s.C2 = (s.C2n / s.C1n) * s.C1;
    s.C3 = (s.C3n / s.C1n) * s.C1;
    scaleBaseFrequencyAndL1(s);
}

void appendElementValues(const DesignState &s, const LogSink &addLine)
{
    addLine(picofaradLine("C3 = ", s.C3));
    addLine(picofaradLine("C2 = ", s.C2));
    addLine(microhenryLine("L2 = ", s.L2));
    addLine(picofaradLine("C1 = ", s.C1));
    addLine(microhenryLine("L1 = ", s.L1));
}

bool runCapacitiveDesign(const CapacitiveDesign &design, DesignState &s, const InputTexts &texts,
                         const LogSink &addLine, const ValueFileDestination &destination)
{
    if (ReadInputs(s, texts, addLine))
        return false;

    addLine(s.energyInL1 ? "Initial energy in L1" : "Initial energy in C1 and C2");
    s.C3n = s.a;
    if (s.energyInL1)
        design.normalizedFromL1(s);
    else
        design.normalizedFromC1(s);
    appendHeader(s, design.title, addLine);

    scale(s);
    appendFrequencyLines(s, addLine);
    CapacitiveWaveformCoefficients(s, addLine);
    appendElementValues(s, addLine);

    const Extended outputCapacitance = design.outputCapacitance(s);
    if (s.energyInL1) {
        s.transresistanceGain = sqrt(s.L1 / outputCapacitance);
        addLine(transresistanceGainLine(s.transresistanceGain));
    } else {
        s.voltageGain = sqrt((s.C1 + s.C2) / outputCapacitance);
        addLine(voltageGainLine(s.voltageGain));
    }

    s.k12 = Extended(0);
    SaveValues(s, designNames(design.kind).valueFileName, addLine, destination);
    return true;
}

} // namespace

bool runAsymmetricalDesign(DesignState &state, const InputTexts &texts, const LogSink &addLine,
                           const ValueFileDestination &destination)
{
    return runCapacitiveDesign(asymmetrical, state, texts, addLine, destination);
}

bool runSymmetricalDesign(DesignState &state, const InputTexts &texts, const LogSink &addLine,
                          const ValueFileDestination &destination)
{
    return runCapacitiveDesign(symmetrical, state, texts, addLine, destination);
}
