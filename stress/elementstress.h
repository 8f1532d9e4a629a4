// SPDX-License-Identifier: GPL-3.0-or-later
// What each element of a designed network must withstand in one bang, and at a repetition
// rate.
#pragma once

#include "elementwaveforms.h"

#include <optional>
#include <vector>

// The bang runs from the initial state to the design's energy transfer time, or to a chosen
// quench instant; bangs repeat at bps per second (none: one bang alone).
struct StressSettings
{
    std::optional<long double> bps; // 1/s
    std::optional<long double> quench; // s from the start of the bang
};

// Peaks are magnitudes over the bang with the instant they occur (s).
struct ElementStress
{
    Element element = Element::C1;
    double value = 0; // F or H
    double vPeak = 0, vPeakTime = 0; // V
    double iPeak = 0, iPeakTime = 0; // A
    double dvdtMax = 0; // V/s
    double didtMax = 0; // A/s
    double charge = 0; // C: the integral of |i| over the bang
    double energy = 0; // J: the most the element holds, C v^2 / 2 or L i^2 / 2 at its peak
    double currentSquared = 0; // A^2 s: the integral of i^2 over the bang
    std::optional<double> iRms; // A at the repetition rate
    std::optional<double> resistance; // ohms in series with a coil (a lossy analysis)
    std::optional<double> dissipated; // J per bang in that resistance
};

struct StressResult
{
    double duration = 0; // s: the bang
    double initialEnergy = 0; // J
    std::optional<double> bps; // 1/s
    std::optional<double> power; // W: the initial energy at the repetition rate
    std::optional<double> loadDissipated; // J per bang in the load (a lossy analysis)
    std::vector<ElementStress> elements;
};

// Throws StressError for a repetition rate or quench instant that is not positive and finite,
// bangs that overlap (bps times the bang longer than 1), or a quench instant beyond 100
// transfer times.
void checkStressSettings(const StressSettings &settings, long double transferTime);

// The stress of each element over [0, duration] (duration: the transfer time or the quench
// instant). `initialEnergy` in J goes into the power.
StressResult elementStress(const std::vector<ElementWaveform> &elements, long double transferTime,
                           long double initialEnergy, const StressSettings &settings);

// Throws StressError for a design whose multipliers lie beyond largestAnalysedMultiplier.
void checkAnalysedMode(const DesignState &state);

// The lossless stress of the completed design in `state` (its initial v1 or i1); throws
// StressError as checkAnalysedMode does.
StressResult designStress(DesignKind kind, const DesignState &state,
                          const StressSettings &settings);

// The element's stress by name; null when the design has no such element.
const ElementStress *findStress(const StressResult &result, Element element);
