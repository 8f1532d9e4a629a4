// SPDX-License-Identifier: GPL-3.0-or-later
// The capacitor bank (series strings of one capacitor type in parallel) that replaces a
// designed capacitor and survives its stress.
#pragma once

#include "elementstress.h"

#include <optional>
#include <string>

// One capacitor's data sheet values. Either esr or dissipationFactor is given.
struct CapacitorRating
{
    long double capacitance = 0; // F
    long double voltage = 0; // V, rated DC
    long double peakCurrent = 0; // A
    long double rmsCurrent = 0; // A
    std::optional<long double> esr; // ohms
    std::optional<long double> dissipationFactor; // tan delta, at the bang's lower frequency
    long double dvdt = 0; // V/s (data sheets give V/us: 1 V/us is 1e6 V/s)
};

// What the planner aims at: every stress times (1 + margin) within the ratings, and a
// capacitance within the tolerance of the designed one.
struct BankRequirements
{
    long double margin = 0; // 0.2 for 20 %
    long double tolerance = 0.05; // relative
};

inline constexpr int maxBankCapacitors = 1000;

// The limits that can decide the size of a bank.
enum class BankLimit { None, Voltage, Dvdt, PeakCurrent, RmsCurrent, Capacitance };
const char *bankLimitName(BankLimit limit); // "voltage", "dv/dt", ...

struct CapacitorBank
{
    Element element = Element::C1;
    int series = 0;
    int parallel = 0;
    double capacitance = 0; // F of the bank
    double designed = 0; // F of the design
    double deviation = 0; // capacitance / designed - 1
    double voltagePerCapacitor = 0; // V, peak, shared equally by the series capacitors
    double peakCurrentPerCapacitor = 0; // A
    double rmsCurrentPerCapacitor = 0; // A
    double dvdtPerCapacitor = 0; // V/s
    double esr = 0; // ohms of one capacitor
    double heatingPerCapacitor = 0; // W, rms current squared times ESR
    double bankEsr = 0; // ohms of the bank
    BankLimit seriesLimit = BankLimit::None; // what set the number in series
    BankLimit parallelLimit = BankLimit::None; // what set the number in parallel
    int count() const { return series * parallel; }
};

// Throws StressError unless every rating is positive and finite (exactly one of ESR and
// dissipation factor given, ESR may be 0), the margin is from 0 to 10 and the tolerance from
// 0 to 1.
void checkRating(const CapacitorRating &rating, const BankRequirements &requirements);

// The ESR of one capacitor: given, or the dissipation factor at angular frequency w (rad/s).
long double capacitorEsr(const CapacitorRating &rating, long double w);

// Whether s in series times p in parallel meets every limit for the stress.
bool meetsLimits(const ElementStress &stress, const CapacitorRating &rating,
                 const BankRequirements &requirements, int series, int parallel);

// The bank of the fewest capacitors (at most maxBankCapacitors) that meets every limit with a
// capacitance within the tolerance of the designed one; among banks of that size the one
// nearest the designed capacitance, then the fewer in series.
// The stress needs its rms current (a repetition rate). `w` (rad/s) turns a dissipation
// factor into an ESR. Throws StressError when no bank within the size meets them, saying
// which limit fails.
CapacitorBank planBank(const ElementStress &stress, const CapacitorRating &rating,
                       const BankRequirements &requirements, long double w);
