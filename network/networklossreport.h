// SPDX-License-Identifier: GPL-3.0-or-later
// The report of tav4 losses for any network, in text and in JSON: the network and its losses,
// then the figures of the lossy analysis and the inverse answers.
#pragma once

#include "designdescription.h"
#include "networklosses.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// "Losses of the low-pass design, energy in C1", the resistance and Q of each coil, the load
// and the streamers, and the lossless transfer time.
std::vector<std::string> lossNetworkLines(const DesignedNetwork &network,
                                          const NetworkLosses &losses);
// "R1 = 39.8278 Ω (Q1 = 100), R2 = 88.5061 Ω (Q2 = 100), load none, streamers 5.000 pF": the
// losses a figure was computed with, in one line, in the words of lossNetworkLines;
// "lossless" without any.
std::string lossesUsedText(const NetworkLosses &losses);

// The whole text of tav4 losses: the network, the figures and, with a target, the answers.
std::vector<std::string> lossesReportLines(const DesignedNetwork &network,
                                           const NetworkLosses &losses,
                                           const LossAnalysis &analysis,
                                           const std::optional<InverseAnswers> &inverse);

// The whole document of tav4 losses: format, design (and multipliers), mode, R_ohm (one per
// coil), rload_ohm, streamer_F, the figures and, with a target, inverse.
nlohmann::ordered_json lossesDocument(const DesignedNetwork &network, const NetworkLosses &losses,
                                      const LossAnalysis &analysis,
                                      const std::optional<InverseAnswers> &inverse);

// The loss texts of a design, those given, by their option names without "--": R1, Q2, rload,
// streamer.
nlohmann::ordered_json lossTextsJson(const LossTexts &texts);
