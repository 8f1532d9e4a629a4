// SPDX-License-Identifier: GPL-3.0-or-later
// Small-signal (AC) sweeps with ngspice in batch mode, several at once, and their magnitudes.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace spice {

// One AC analysis of `elements`, written to `directory`: `sweep` is the argument list of
// .ac ("dec 20000 1e4 1e6", "lin 2001 1e5 2e5") and `vector` the one magnitude written
// ("vm(2)").
struct AcSweep
{
    QString directory;
    QStringList elements;
    QString sweep;
    QString vector;
};

// Runs every sweep at the same time, each given timeoutMs; one text per sweep: empty when it
// ran well, otherwise what went wrong.
QStringList runSweeps(const std::vector<AcSweep> &sweeps, int timeoutMs);

struct Spectrum
{
    std::vector<double> frequency; // Hz, ascending
    std::vector<double> magnitude;
};

// Reads what a sweep wrote; returns an error text, empty on success.
QString readSpectrum(const AcSweep &sweep, Spectrum &spectrum);

// The index of the largest magnitude inside an evenly spaced sweep, and the frequency of its
// peak, between the samples by the parabola through the highest three.
size_t highestSample(const Spectrum &spectrum);
double peakFrequency(const Spectrum &spectrum);

} // namespace spice
