// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a lossy analysis as tav4 losses prints them, in text and in JSON, for every
// network.
#pragma once

#include "lossanalysis.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

std::string shareText(long double value); // "95.630000 %"
std::string secondsText(long double value); // with an SI prefix, 7 digits
std::string ohmsText(long double value);
std::string qualityText(long double value); // "inf" without loss

// From "Output share at T" to the lossy modes.
void printLossFigures(const LossAnalysis &analysis, std::ostream &out);
// transfer_time_s, share_at_T, first_max, best, peaks, current_zeros, best_quench, modes.
void addLossFiguresJson(nlohmann::ordered_json &document, const LossAnalysis &analysis);
