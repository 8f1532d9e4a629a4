// SPDX-License-Identifier: GPL-3.0-or-later
// The higher-order networks designed for complete transfer: the three-coil magnifier and the
// 6th- and 8th-order ladders.
#pragma once

#include "designdescription.h"
#include "extended.h"
#include "faults.h"
#include "networkkinds.h"
#include "readinputs.h"
#include "valuefile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The given values: C1 always; the output coil (L3 of the magnifier and the 6th-order ladder,
// L4 of the 8th-order one); the top load C3 of the magnifier. Farads, henries, volts.
struct HigherOrderInputs
{
    HigherOrderNetwork network = HigherOrderNetwork::Ladder6;
    std::vector<int32_t> multipliers { 1, 2, 3 };
    Extended C1 = Extended(1e-9L);
    Extended outputCoil = Extended(28.2e-3L);
    Extended topLoad = Extended(15e-12L);
    Extended v1 = Extended(5000); // the charge of C1 at t = 0, energy in C1
    Extended i1 = Extended(10); // the current in L1 at t = 0, energy in L1
    TransferMode mode = TransferMode::EnergyInC1;
};

// The texts read as the main window reads typed text (the multipliers the network has, its
// given values and the mode). A value beyond the extended range throws FloatFault.
HigherOrderInputs higherOrderInputs(HigherOrderNetwork network, const HigherOrderTexts &texts);

// Texts of the inputs that read back as the same 80-bit values (the shortest, at most 21
// significant digits; whole numbers as typed), the inverse of higherOrderInputs.
HigherOrderTexts higherOrderTexts(const HigherOrderInputs &inputs);

// The defaults of a network: the smallest multipliers of the mode, 1:2:3 (1:2:3:4 for the 8th
// order) from C1 and 1:3:5 (1:3:5:7) from L1, and the main window's values.
HigherOrderInputs defaultHigherOrderInputs(HigherOrderNetwork network,
                                           TransferMode mode = TransferMode::EnergyInC1);

// Inputs that give no network: the reason names the rule that refuses them.
class HigherOrderRefusal : public DesignRefusal
{
public:
    using DesignRefusal::DesignRefusal;
};

// One element: its name ("C1", "L2", "k12"), its value in F or H (k12 none) and its
// normalized value (C1 = 1 F, w0 = 1 rad/s; k12 as it is).
struct HigherOrderElement
{
    std::string name;
    char unit; // 'F', 'H' or 0 for k12
    Extended value;
    Extended normalized;
};

// A closed-form waveform sum_i a_i cos(n_i w0 t) or sum_i a_i sin(n_i w0 t), t in seconds
// from the start of the transfer. From C1 the voltages are cosines and the currents sines;
// from L1 the other way round.
struct ClosedFormWave
{
    std::string name; // "v1", "i(L2)"
    bool current; // amperes; otherwise volts
    bool sine; // sine terms; otherwise cosine terms
    std::vector<Extended> amplitudes; // per natural frequency
};

struct HigherOrderDesign
{
    HigherOrderInputs inputs;
    std::vector<HigherOrderElement> elements; // C1 L1 L2 C2 L3 C3 (L4 C4), k12 last
    Extended k12; // 0 for the ladders
    Extended mutualInductance; // M12 in H, 0 for the ladders
    Extended w0; // rad/s
    std::vector<Extended> frequencies; // Hz, n_i * w0 / (2 pi)
    Extended voltageGain; // from C1: |v_out(T)| / v1(0) = sqrt(C1 / C_out); 0 from L1
    Extended transresistanceGain; // from L1: |v_out(T)| / i1(0) = sqrt(L1 / C_out) in V/A
    Extended transferTime; // T = pi / w0 from C1, pi / (2 w0) from L1, seconds
    Extended share; // the output's share of the energy at T, 1 to rounding
    std::vector<ClosedFormWave> voltages; // v1 .. vn
    std::vector<ClosedFormWave> currents; // i(L1) .. in network order

    // The element of `name`; throws std::out_of_range for another name.
    Extended value(std::string_view name) const;
};

// Skipped: the persymmetric network of rising multipliers that break the transfer rule, to
// show what it leaves behind at T (its `share` says how much of the energy arrives).
enum class TransferRuleCheck { Enforced, Skipped };

// The names of the elements given rather than designed: C1, the output coil and the
// magnifier's top load C3.
std::vector<std::string> givenHigherOrderElements(HigherOrderNetwork network);

// The element values in the order of a value file: from the output back to C1, then k12.
std::vector<ValueFileEntry> higherOrderValueEntries(const HigherOrderDesign &design);

// Designs the network. Throws HigherOrderRefusal for multipliers that break the rule of the
// mode (or do not fit the network), for elements that come out negative, and for given
// values that are not positive; FloatFault for a floating-point fault.
HigherOrderDesign designHigherOrder(const HigherOrderInputs &inputs,
                                    TransferRuleCheck check = TransferRuleCheck::Enforced);
