// SPDX-License-Identifier: GPL-3.0-or-later
// The real-parts analyses for people and for programs: the tables, lines and JSON documents
// that tav4 parts prints and the Real parts dialog shows, the one place of their words and
// field names.
#pragma once

#include "montecarlo.h"
#include "realnetwork.h"
#include "sensitivity.h"
#include "standardvalues.h"
#include "texttable.h"
#include "tolerances.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Every analysis of tav4 parts on one network.
struct PartsAnalyses
{
    RealNetwork network;
    std::vector<int32_t> multipliers; // of a higher-order network
    Tolerances tolerances;
    MonteCarloSettings monteCarlo;
    std::vector<SensitivityRow> sensitivity;
    WorstCase worst;
    MonteCarloResult samples;
    StandardValues standard;
};

// "Real parts of the low-pass design, energy in C1", the element values, the transfer time and
// the losses (when any).
std::vector<std::string> partsNetworkLines(const RealNetwork &network,
                                           const std::vector<int32_t> &multipliers);
// "Losses: R1 = 1.000 Ω, R2 = 17.73 Ω, load none, streamers 0 F"; empty without losses.
std::string realLossesLine(const RealNetwork &network);

// Element, Change, Efficiency, Time: each element alone at each step.
TextTable sensitivityTable(const std::vector<SensitivityRow> &rows);
// "Worst case over the 64 corners of the tolerances (C1 ±5 %, ...):", the worst efficiency
// with its corner, and the range of the transfer time.
std::vector<std::string> worstCaseLines(const RealNetwork &network, const Tolerances &tolerances,
                                        const WorstCase &worst);
// "Monte Carlo, 10000 samples, uniform, seed 1:", the efficiency's quantiles and the transfer
// time.
std::vector<std::string> monteCarloLines(const MonteCarloSettings &settings,
                                         const MonteCarloResult &result);
// Element, Design, Lower, Upper, Chosen: each computed element and its series neighbours.
TextTable standardValueTable(const StandardValues &values);
// "Standard values (E24):", the table, the best combination and the retuned L1.
std::vector<std::string> standardValueLines(const StandardValues &values);
// "best of 4 combinations: ..." and "L1 retuned to ...: ...", the lines below the table.
std::vector<std::string> standardValueAnswerLines(const StandardValues &values);

// The whole text of tav4 parts.
std::vector<std::string> partsReportLines(const PartsAnalyses &analyses);
// "Efficiency 99.1234 % at 15.8123 µs (design: 15.8269 µs)": the network with chosen parts.
std::string chosenPartsLine(const RealNetwork &network, const TransferEfficiency &result);

// The document of tav4 parts: format, design (and multipliers), mode, elements,
// transfer_time_s, losses, tolerances, sensitivity, worst_case, monte_carlo, standard_values.
nlohmann::ordered_json partsDocument(const PartsAnalyses &analyses);
// The document of tav4 parts --with: format, design (and multipliers), mode, elements, losses,
// efficiency and time_s.
nlohmann::ordered_json chosenPartsDocument(const RealNetwork &network,
                                           const std::vector<int32_t> &multipliers,
                                           const TransferEfficiency &result);
