// SPDX-License-Identifier: GPL-3.0-or-later
#include "higherorder.h"

#include "persymmetricjacobi.h"
#include "textconvert.h"

#include "transferrule.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A ladder from its Jacobi matrix, normalized to C1 = 1 F and w0 = 1 rad/s, built from the far
// end: the last capacitor 1 F first, then each node's capacitor and coil from the next one's.
// capacitors[j] is the capacitor of node j, inverseCoils[0] 1/L1 (node 1 to ground) and
// inverseCoils[j] the series coil into node j, in 1/H.
struct NormalizedLadder
{
    std::vector<Extended> capacitors;
    std::vector<Extended> inverseCoils;
};

NormalizedLadder normalizedLadder(const JacobiMatrix &k)
{
    const size_t n = k.diagonal.size();
    NormalizedLadder ladder { std::vector<Extended>(n), std::vector<Extended>(n) };
    std::vector<Extended> &c = ladder.capacitors;
    std::vector<Extended> &y = ladder.inverseCoils;
    c[n - 1] = Extended(1);
    y[n - 1] = k.diagonal[n - 1] * c[n - 1];
    for (size_t j = n - 1; j-- > 0;) {
        const Extended b = k.offDiagonal[j];
        c[j] = (y[j + 1] * y[j + 1]) / ((b * b) * c[j + 1]);
        y[j] = k.diagonal[j] * c[j] - y[j + 1];
    }
    const Extended scale = Extended(1) / c[0];
    for (size_t j = 0; j < n; ++j) {
        c[j] = c[j] * scale;
        y[j] = y[j] * scale;
    }
    return ladder;
}

std::string numbered(char letter, size_t j)
{
    return letter + std::to_string(j + 1);
}

void refuseUnlessPositive(const char *name, Extended value)
{
    if (!(value > Extended(0)))
        throw HigherOrderRefusal(std::string("The given ") + name + " must be positive");
}

// Node voltages. For the charge v1 on C1: v_j = v1 sqrt(C1/C_j) sum_i q_ji q_1i cos(w_i t).
// For the current i1 in L1 (C1 dv1/dt = -i1 at t = 0):
// v_j = -i1 / sqrt(C1 C_j) sum_i q_ji q_1i sin(w_i t) / w_i.
std::vector<ClosedFormWave> nodeVoltages(const HigherOrderDesign &d, const JacobiMatrix &k,
                                         const std::vector<Extended> &normalizedCapacitors)
{
    const bool fromL1 = d.inputs.mode == TransferMode::EnergyInL1;
    std::vector<ClosedFormWave> voltages;
    const size_t n = k.diagonal.size();
    for (size_t j = 0; j < n; ++j) {
        ClosedFormWave wave { numbered('v', j), false, fromL1, {} };
        const Extended root = sqrt(Extended(1) / normalizedCapacitors[j]); // sqrt(C1 / C_j)
        for (size_t i = 0; i < n; ++i) {
            const Extended shape = k.modes[i][j] * k.modes[i][0];
            if (fromL1) {
                const Extended w = Extended(d.inputs.multipliers[i]) * d.w0;
                wave.amplitudes.push_back(-((d.inputs.i1 * root) * shape) / (d.inputs.C1 * w));
            } else {
                wave.amplitudes.push_back((d.inputs.v1 * root) * shape);
            }
        }
        voltages.push_back(wave);
    }
    return voltages;
}

// The current of a coil driven by ya va + yb vb (inverse inductances in 1/H): di/dt = ya va +
// yb vb. Cosine voltages give sine currents of amplitude (ya A_a + yb A_b) / w_i; sine voltages
// (from L1) give cosine currents of amplitude -(ya A_a + yb A_b) / w_i, whose sum at t = 0 is
// the initial current.
ClosedFormWave coilCurrent(const std::string &name, const HigherOrderDesign &d,
                           const std::vector<Extended> &a, Extended ya,
                           const std::vector<Extended> *b, Extended yb)
{
    const bool fromL1 = d.inputs.mode == TransferMode::EnergyInL1;
    ClosedFormWave wave { "i(" + name + ")", true, !fromL1, {} };
    for (size_t i = 0; i < a.size(); ++i) {
        const Extended w = Extended(d.inputs.multipliers[i]) * d.w0;
        Extended sum = ya * a[i];
        if (b)
            sum = sum + yb * (*b)[i];
        wave.amplitudes.push_back(fromL1 ? -(sum / w) : sum / w);
    }
    return wave;
}

void addElement(HigherOrderDesign &d, const std::string &name, char unit, Extended value,
                Extended normalized)
{
    d.elements.push_back({ name, unit, value, normalized });
}

void designLadder(HigherOrderDesign &d, const JacobiMatrix &k)
{
    const HigherOrderInputs &in = d.inputs;
    const NormalizedLadder ladder = normalizedLadder(k);
    const size_t n = ladder.capacitors.size();
    for (size_t j = 0; j < n; ++j) {
        if (!(ladder.inverseCoils[j] > Extended(0)))
            throw HigherOrderRefusal("Mode " + multiplierText(in.multipliers) + " gives a "
                                     + (ladder.inverseCoils[j] == Extended(0) ? "zero" : "negative")
                                     + " " + numbered('L', j)
                                     + ": no ladder of positive elements has these frequencies");
    }
    // The impedance scale from C1, the frequency scale from the output coil.
    const Extended normalizedOutputCoil = Extended(1) / ladder.inverseCoils[n - 1];
    const Extended coilScale = in.outputCoil / normalizedOutputCoil; // H per normalized H
    d.w0 = Extended(1) / sqrt(coilScale * in.C1);
    std::vector<Extended> inverseCoils(n);
    for (size_t j = 0; j < n; ++j) {
        const Extended normalizedCoil = Extended(1) / ladder.inverseCoils[j];
        const Extended coil = j + 1 == n ? in.outputCoil : normalizedCoil * coilScale;
        inverseCoils[j] = Extended(1) / coil;
        if (j == 0) {
            addElement(d, "C1", 'F', in.C1, Extended(1));
            addElement(d, "L1", 'H', coil, normalizedCoil);
        } else {
            addElement(d, numbered('L', j), 'H', coil, normalizedCoil);
            addElement(d, numbered('C', j), 'F', ladder.capacitors[j] * in.C1,
                       ladder.capacitors[j]);
        }
    }
    d.voltages = nodeVoltages(d, k, ladder.capacitors);
    d.currents.push_back(
        coilCurrent("L1", d, d.voltages[0].amplitudes, inverseCoils[0], nullptr, Extended(0)));
    for (size_t j = 1; j < n; ++j)
        d.currents.push_back(coilCurrent(numbered('L', j), d, d.voltages[j - 1].amplitudes,
                                         inverseCoils[j], &d.voltages[j].amplitudes,
                                         -inverseCoils[j]));
    // sqrt(C1 / C_out), and from L1 sqrt(L1 / C_out) in V/A.
    d.voltageGain = sqrt(Extended(1) / ladder.capacitors[n - 1]);
    d.transresistanceGain = sqrt(d.elements[1].value / d.elements.back().value);
}

// The magnifier from the far end: L3 and C3 fix w0, then C2; the coupled pair's inverse
// inductance matrix [[g11, -g12], [-g12, g22]] follows from the first two rows of K, and C1
// (with the free turns ratio of a coupled pair) scales it.
void designMagnifier(HigherOrderDesign &d, const JacobiMatrix &k)
{
    const HigherOrderInputs &in = d.inputs;
    const Extended L3 = in.outputCoil;
    const Extended C3 = in.topLoad;
    d.w0 = sqrt(Extended(1) / ((L3 * C3) * k.diagonal[2]));
    const Extended w02 = d.w0 * d.w0;
    const Extended b2 = k.offDiagonal[1] * w02;
    const Extended C2 = Extended(1) / (((L3 * L3) * C3) * (b2 * b2));
    const Extended g11 = (k.diagonal[0] * w02) * in.C1; // 1/H
    const Extended g22 = (k.diagonal[1] * w02) * C2 - Extended(1) / L3;
    const Extended g12 = abs(k.offDiagonal[0] * w02) * sqrt(in.C1 * C2);
    const Extended det = g11 * g22 - g12 * g12;
    const Extended L1 = g22 / det;
    const Extended L2 = g11 / det;
    d.mutualInductance = g12 / det;
    d.k12 = g12 / sqrt(g11 * g22);

    // Normalized: C1 = 1 F, w0 = 1 rad/s.
    const Extended cScale = in.C1;
    const Extended lScale = Extended(1) / (w02 * cScale);
    addElement(d, "C1", 'F', in.C1, Extended(1));
    addElement(d, "L1", 'H', L1, L1 / lScale);
    addElement(d, "L2", 'H', L2, L2 / lScale);
    addElement(d, "C2", 'F', C2, C2 / cScale);
    addElement(d, "L3", 'H', L3, L3 / lScale);
    addElement(d, "C3", 'F', C3, C3 / cScale);
    addElement(d, "k12", 0, d.k12, d.k12);

    d.voltages = nodeVoltages(d, k, { Extended(1), C2 / cScale, C3 / cScale });
    const std::vector<Extended> &a1 = d.voltages[0].amplitudes;
    const std::vector<Extended> &a2 = d.voltages[1].amplitudes;
    d.currents.push_back(coilCurrent("L1", d, a1, g11, &a2, -g12));
    d.currents.push_back(coilCurrent("L2", d, a2, g22, &a1, -g12));
    d.currents.push_back(
        coilCurrent("L3", d, a2, Extended(1) / L3, &d.voltages[2].amplitudes, -(Extended(1) / L3)));
    d.voltageGain = sqrt(in.C1 / C3);
    d.transresistanceGain = sqrt(L1 / C3);
}

} // namespace

HigherOrderInputs higherOrderInputs(HigherOrderNetwork network, const HigherOrderTexts &texts)
{
    HigherOrderInputs inputs;
    inputs.network = network;
    inputs.mode = texts.mode;
    inputs.multipliers.clear();
    for (int i = 0; i < higherOrderFacts(network).nodes; ++i)
        inputs.multipliers.push_back(textToInteger(texts.*multiplierTexts[size_t(i)]));
    inputs.C1 = textToExtended(texts.C1);
    inputs.outputCoil = textToExtended(texts.outputCoil);
    if (network == HigherOrderNetwork::Magnifier)
        inputs.topLoad = textToExtended(texts.topLoad);
    inputs.v1 = textToExtended(texts.v1);
    inputs.i1 = textToExtended(texts.i1);
    return inputs;
}

namespace {

// The shortest text (at most 21 significant digits) that reads back as the same 80-bit value.
std::string exactText(Extended value)
{
    char text[48];
    const long double x = value.value();
    if (x == std::truncl(x) && std::fabs(x) < 1e15L) { // a whole number as it is typed: 5000
        std::snprintf(text, sizeof text, "%.0Lf", x);
        return text;
    }
    for (int digits = 1; digits <= 21; ++digits) {
        std::snprintf(text, sizeof text, "%.*Lg", digits, x);
        if (textToExtended(text).value() == x)
            break;
    }
    return text;
}

} // namespace

HigherOrderTexts higherOrderTexts(const HigherOrderInputs &inputs)
{
    HigherOrderTexts texts = defaultHigherOrderTexts(inputs.mode);
    for (size_t i = 0; i < inputs.multipliers.size() && i < multiplierTexts.size(); ++i)
        texts.*multiplierTexts[i] = std::to_string(inputs.multipliers[i]);
    texts.C1 = exactText(inputs.C1);
    texts.outputCoil = exactText(inputs.outputCoil);
    texts.topLoad = exactText(inputs.topLoad);
    texts.v1 = exactText(inputs.v1);
    texts.i1 = exactText(inputs.i1);
    return texts;
}

std::vector<std::string> givenHigherOrderElements(HigherOrderNetwork network)
{
    std::vector<std::string> names { "C1", "L" + std::to_string(outputCoilNumber(network)) };
    if (network == HigherOrderNetwork::Magnifier)
        names.emplace_back("C3");
    return names;
}

std::vector<ValueFileEntry> higherOrderValueEntries(const HigherOrderDesign &design)
{
    std::vector<ValueFileEntry> entries;
    for (auto e = design.elements.rbegin(); e != design.elements.rend(); ++e) {
        if (e->unit)
            entries.push_back({ e->name.c_str(), e->value });
    }
    for (const HigherOrderElement &e : design.elements) {
        if (!e.unit)
            entries.push_back({ e.name.c_str(), e.value });
    }
    return entries;
}

HigherOrderInputs defaultHigherOrderInputs(HigherOrderNetwork network, TransferMode mode)
{
    return higherOrderInputs(network, defaultHigherOrderTexts(mode));
}

Extended HigherOrderDesign::value(std::string_view name) const
{
    for (const HigherOrderElement &element : elements) {
        if (element.name == name)
            return element.value;
    }
    throw std::out_of_range("no element " + std::string(name));
}

HigherOrderDesign designHigherOrder(const HigherOrderInputs &inputs, TransferRuleCheck check)
{
    const HigherOrderNetworkFacts &facts = higherOrderFacts(inputs.network);
    if (inputs.multipliers.size() != size_t(facts.nodes))
        throw HigherOrderRefusal(std::string("The ") + facts.title + " takes "
                                 + std::to_string(facts.nodes) + " multipliers");
    const bool fromL1 = inputs.mode == TransferMode::EnergyInL1;
    if (check == TransferRuleCheck::Enforced) {
        if (const std::optional<std::string> reason
            = transferRuleViolation(inputs.multipliers, inputs.mode))
            throw HigherOrderRefusal(*reason);
    }
    refuseUnlessPositive("C1", inputs.C1);
    refuseUnlessPositive(inputs.network == HigherOrderNetwork::Ladder8 ? "L4" : "L3",
                         inputs.outputCoil);
    if (inputs.network == HigherOrderNetwork::Magnifier)
        refuseUnlessPositive("C3", inputs.topLoad);
    // The waveforms are given per volt (per ampere) of the start: a start of 0 has none.
    if (fromL1 ? inputs.i1 == Extended(0) : inputs.v1 == Extended(0))
        throw HigherOrderRefusal(fromL1 ? "The current i1 in L1 at the start must not be 0"
                                        : "The charge v1 of C1 at the start must not be 0");

    HigherOrderDesign d;
    d.inputs = inputs;
    const JacobiMatrix k = fromL1 ? inductiveStartJacobi(inputs.multipliers)
                                  : persymmetricJacobi(inputs.multipliers);
    if (inputs.network == HigherOrderNetwork::Magnifier)
        designMagnifier(d, k);
    else
        designLadder(d, k);

    // The output's share at T: from C1 (sum_i cos(n_i pi) q_1i q_ni)^2; from L1, with the
    // normalized L1 (C1 = 1, w0 = 1), (sum_i sin(n_i pi/2) q_1i q_ni / n_i)^2 / L1n.
    const size_t n = k.diagonal.size();
    Extended overlap(0);
    for (size_t i = 0; i < n; ++i) {
        const int32_t m = inputs.multipliers[i];
        const Extended product = k.modes[i][0] * k.modes[i][n - 1];
        if (fromL1) {
            const Extended sine = m % 2 == 0 ? Extended(0)
                : m % 4 == 1                 ? Extended(1)
                                             : Extended(-1);
            overlap = overlap + (sine * product) / Extended(m);
        } else {
            overlap = overlap + (m % 2 ? Extended(-1) : Extended(1)) * product;
        }
        d.frequencies.push_back((Extended(m) * d.w0) * Extended(constants::invTwoPi));
    }
    d.share = fromL1 ? (overlap * overlap) / d.elements[1].normalized : overlap * overlap;
    d.transferTime = (fromL1 ? Extended(constants::halfPi) : Extended(constants::pi)) / d.w0;
    if (fromL1)
        d.voltageGain = Extended(0);
    else
        d.transresistanceGain = Extended(0);
    return d;
}
