// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a lossy analysis as tav4 losses prints them, in text and in JSON, for every
// network: the one place their words and field names are written.
#pragma once

#include "designdescription.h"
#include "lossanalysis.h"
#include "lossinverse.h"
#include "networklosses.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>

std::string shareText(long double value); // "95.630000 %"
std::string secondsText(long double value); // with an SI prefix, 7 digits
std::string ohmsText(long double value);
std::string qualityText(long double value); // "inf" without loss

// The network, its losses per coil, the load and the streamers and the lossless transfer
// time: "Losses of the low-pass design, energy in C1" and the lines below it.
void printLossNetwork(const DesignedNetwork &network, const NetworkLosses &losses,
                      std::ostream &out);
// From "Output share at T" to the lossy modes.
void printLossFigures(const LossAnalysis &analysis, std::ostream &out);
// The answers to the inverse questions of a target share.
void printInverseAnswers(const NetworkLosses &losses, const InverseAnswers &answers,
                         std::ostream &out);

// transfer_time_s, share_at_T, first_max, best, peaks, current_zeros, best_quench, modes.
void addLossFiguresJson(nlohmann::ordered_json &document, const LossAnalysis &analysis);
// The whole document of tav4 losses: design (and multipliers), mode, R_ohm (one per coil),
// rload_ohm, streamer_F, the figures and, with a target, inverse.
nlohmann::ordered_json lossesDocument(const DesignedNetwork &network, const NetworkLosses &losses,
                                      const LossAnalysis &analysis,
                                      const std::optional<InverseAnswers> &inverse);

// The loss texts of a design, those given, by their option names without "--".
nlohmann::ordered_json lossTextsJson(const LossTexts &texts);
