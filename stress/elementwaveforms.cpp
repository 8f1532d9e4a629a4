// SPDX-License-Identifier: GPL-3.0-or-later
// The element waveforms: the closed forms of the design as sums of exponentials.
#include "elementwaveforms.h"

namespace {

using Complex = std::complex<long double>;

// exp(-i n phi) for phi = pi (energy in C1) or pi / 2 (energy in L1), exactly: a power of -1
// or of -i, so that the start of the bang carries no rounding of the phase.
Complex phaseOf(int32_t n, bool energyInL1)
{
    if (!energyInL1)
        return n % 2 == 0 ? Complex(1, 0) : Complex(-1, 0);
    static const Complex quarterTurns[] = { { 1, 0 }, { 0, -1 }, { -1, 0 }, { 0, 1 } };
    return quarterTurns[((n % 4) + 4) % 4];
}

// amplitude * cos(n x) + sine * sin(n x) with x = w0 t - phi, as Re sum c exp(i n w0 t).
void addHarmonic(ExponentialSum &sum, int32_t n, long double w0, bool energyInL1,
                 long double cosine, long double sine)
{
    const Complex phase = phaseOf(n, energyInL1);
    sum.add(Complex(cosine, -sine) * phase, Complex(0, (long double)n * w0));
}

ExponentialSum harmonics(const DesignState &s, long double cosK, long double cosL, long double sinK,
                         long double sinL, long double scale)
{
    ExponentialSum sum;
    const long double w0 = s.w0.value();
    addHarmonic(sum, s.k, w0, s.energyInL1, cosK * scale, sinK * scale);
    addHarmonic(sum, s.l, w0, s.energyInL1, cosL * scale, sinL * scale);
    return sum;
}

} // namespace

NodeWaveforms designedNodeWaveforms(const DesignState &s)
{
    // The closed forms end with v2 = 1; the gain turns them into volts of the initial value.
    const long double amplitude = s.energyInL1 ? s.transresistanceGain.value() * s.i1Initial.value()
                                               : s.voltageGain.value() * s.v1Initial.value();
    NodeWaveforms nodes;
    nodes.v1 = harmonics(s, s.A11.value(), s.A12.value(), 0, 0, amplitude);
    nodes.v2 = harmonics(s, s.A21.value(), s.A22.value(), 0, 0, amplitude);
    nodes.i1 = harmonics(s, 0, 0, s.B11.value(), s.B12.value(), amplitude);
    nodes.i2 = harmonics(s, 0, 0, s.B21.value(), s.B22.value(), amplitude);
    return nodes;
}

std::vector<ElementWaveform> elementWaveforms(DesignKind kind, const DesignState &s,
                                              const NodeWaveforms &n)
{
    const auto capacitor = [](Element element, long double C, const ExponentialSum &v) {
        return ElementWaveform { element, C, v, v.derivative().scaled(C) };
    };
    const auto coil
        = [](Element element, long double L, const ExponentialSum &v, const ExponentialSum &i) {
              return ElementWaveform { element, L, v, i };
          };
    const long double C1 = s.C1.value(), L1 = s.L1.value(), L2 = s.L2.value(), C2 = s.C2.value(),
                      C3 = s.C3.value();
    std::vector<ElementWaveform> elements { capacitor(Element::C1, C1, n.v1),
                                            coil(Element::L1, L1, n.v1, n.i1) };
    switch (kind) {
    case DesignKind::LowPass:
        elements.push_back(coil(Element::L2, L2, n.v1 - n.v2, n.i2));
        elements.push_back(capacitor(Element::C2, C2, n.v2));
        break;
    case DesignKind::Transformer:
        elements.push_back(coil(Element::L2, L2, n.v2, n.i2));
        elements.push_back(capacitor(Element::C2, C2, n.v2));
        break;
    case DesignKind::Asymmetrical:
    case DesignKind::Symmetrical:
        elements.push_back(coil(Element::L2, L2, n.v2, n.i2));
        elements.push_back(capacitor(Element::C2, C2, n.v1 - n.v2));
        if (C3 != 0)
            elements.push_back(capacitor(Element::C3, C3, n.v2));
        break;
    }
    return elements;
}
