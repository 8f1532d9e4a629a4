// SPDX-License-Identifier: GPL-3.0-or-later
// The stress of a design and its capacitor banks for people and for programs: the tables,
// lines and JSON document that tav4 stress prints and the Stress dialog shows, the one place of
// their words and field names.
#pragma once

#include "bankplan.h"
#include "capacitorbank.h"
#include "designednetwork.h"
#include "elementstress.h"
#include "texttable.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// "Stress of the low-pass design, energy in C1, v1 = 5.000 kV", then the bang: "One bang:
// 15.83 µs, initial energy 1.250 J; 100.0 bangs/s, 125.0 W".
std::vector<std::string> stressHeadingLines(const DesignedNetwork &network,
                                            const StressResult &stress);
// Element, Value, |v| peak, |i| peak, |dv/dt|, |di/dt|, Charge, Energy, at a rate I rms, and
// with losses Dissipated (J per bang in a coil's resistance): one row per element. Slopes per
// microsecond, as data sheets give them.
TextTable elementStressTable(const StressResult &stress);
// "Dissipated per bang:" and a line per lossy coil and the load (at a rate also in watts);
// none of a lossless analysis.
std::vector<std::string> dissipationLines(const StressResult &stress);

// Bank, Series × parallel, Capacitance, For, Off by, then per capacitor V peak, I peak, I rms,
// dv/dt, ESR and Heating, then what set the series and the parallel count.
TextTable bankTable(const BankPlan &plan);
// "Transfer efficiency with the banks' capacitances: 99.1234 % (designed 100.0000 %), lossless"
// (or "with the losses of the design").
std::string bankEfficiencyLine(const BankPlan &plan);
// Three lines per bank, the cells of bankTable in sentences: "  C1: 2 in series × 3 in
// parallel = 6 capacitors, ...", the peaks per capacitor, what set the counts.
std::vector<std::string> bankRowLines(const BankPlan &plan);
// The banks as tav4 stress prints them: a heading with the capacitor, three lines per bank
// (the cells of bankTable) and the efficiency.
std::vector<std::string> bankLines(const BankPlan &plan, const CapacitorRating &rating);

// The whole text of tav4 stress.
std::vector<std::string> stressReportLines(const DesignedNetwork &network,
                                           const StressResult &stress,
                                           const std::optional<BankPlan> &plan,
                                           const CapacitorRating *rating);
// One object per element by its name: value, v_peak_V and i_peak_A ({t_s, value}),
// dvdt_max_V_per_s, didt_max_A_per_s, charge_C, energy_J, i_squared_integral_A2s, at a rate
// i_rms_A, and with a resistance resistance_ohm, dissipated_J (and at `bps` dissipated_W).
nlohmann::ordered_json elementStressJson(const std::vector<ElementStress> &stresses,
                                         std::optional<double> bps);
// One bank: series, parallel, capacitors, capacitance_F, designed_F, deviation, the peaks per
// capacitor at the instants of the element's peaks in `stress` (0 without), the rms current,
// dv/dt, ESR and heating per capacitor, bank_esr_ohm and deciding_limit.
nlohmann::ordered_json bankJson(const CapacitorBank &bank, const ElementStress *stress);
// banks (by element: series, parallel, capacitors, capacitance_F, designed_F, deviation, the
// peaks per capacitor at the instants of the element's peaks in `stresses`, ...),
// designed_efficiency, efficiency, efficiency_lossy (with the losses of the design) and
// efficiency_time_s.
nlohmann::ordered_json bankPlanJson(const BankPlan &plan,
                                    const std::vector<ElementStress> &stresses);

// The document of tav4 stress: format, design (and multipliers), mode, duration_s,
// initial_energy_J, at a rate bps_Hz and power_W, load_dissipated_J, elements and, with
// banks, mmc.
nlohmann::ordered_json stressDocument(const DesignedNetwork &network, const StressResult &stress,
                                      const std::optional<BankPlan> &plan);
