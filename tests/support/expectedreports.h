// SPDX-License-Identifier: GPL-3.0-or-later
// Reports the tests expect character for character, shared by the tests that check them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>

// The digits below are those of the 80-bit extended type, the arithmetic the tests run in;
// the WebAssembly build's 113-bit results are compared with them by tests/web's rules.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the expected reports hold the digits of the 80-bit extended type");

namespace expected {

// The low-pass report of the main window's default inputs, energy in C1, as the log lines
// come from the design: Latin-1 (the micro sign is "\xb5").
inline const QList<QByteArray> defaultLowPassReport = {
    "Initial energy in C1",
    "",
    "Low-pass multiple resonance network",
    "Mode: 1,2",
    "C2 normalized =     1.000000000",
    "L2 normalized =     0.400000000",
    "C1 normalized =     2.777777778",
    "L1 normalized =     0.225000000",
    "Base frequency =         31.5918 kHz",
    "First frequency =         31.5918 kHz",
    "Second frequency =         63.1836 kHz",
    "Resonance L1-C1 =  39.9608 kHz",
    "Resonance L2-C2 =  49.9510 kHz",
    "Normalized waveforms, starting from when v2=1:",
    "vi = Ai1 cos(w1t) + Ai2 cos(w2t); ii = Bi1 sin(w1t) + Bi2 sin(w2t)",
    "v2: A21=   0.5000000000; A22=   0.5000000000",
    "i2: B21=   0.0000357295; B22=   0.0000714590",
    "v1: A11=   0.3000000000; A12=  -0.3000000000",
    "i1: B11=   0.0000952786; B12=  -0.0000476393",
    "C2 =        360.0000 pF",
    "L2 =      28200.0000 \xb5H",
    "C1 =       1000.0000 pF",
    "L1 =      15862.5000 \xb5H",
    "Voltage gain =          1.6667",
    "Energy transfer time:    15.8269 \xb5s",
    "Values saved as vond4.val",
};

// The value file of that run.
inline const QByteArray defaultLowPassValueFile = "C2  3.60000000000000E-0010\r\n"
                                                  "L2  2.82000000000000E-0002\r\n"
                                                  "L1  1.58625000000000E-0002\r\n"
                                                  "C1  1.00000000000000E-0009\r\n";

// Latin-1 log lines as the window shows them.
inline QStringList fromLatin1(const QList<QByteArray> &lines)
{
    QStringList texts;
    texts.reserve(lines.size());
    for (const QByteArray &line : lines)
        texts << QString::fromLatin1(line);
    return texts;
}

} // namespace expected
