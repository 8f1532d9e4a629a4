// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a lossy analysis for people and for programs: the tables, lines and JSON
// members that tav4 losses prints and the Losses dialog shows, the one place of their words
// and field names.
#pragma once

#include "lossanalysis.h"
#include "lossinverse.h"
#include "texttable.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// An instant of the lossy response with seven digits and an SI prefix: a peak a little after T
// shows as such.
std::string instantText(long double seconds);

// Peak, Time, Share: the peaks of the output share in time order, numbered from 1.
TextTable sharePeakTable(const LossAnalysis &analysis);
// C1 current zero, Left in the network (outside C1), In C1: the zeros of the current through
// C1.
TextTable currentZeroTable(const LossAnalysis &analysis);
// Frequency, Q: the lossy modes.
TextTable lossyModeTable(const LossAnalysis &analysis);

// "Output share at T: 97.0318 %".
std::string shareAtTransferTimeLine(const LossAnalysis &analysis);
// "First peak: 97.0318 % at 15.1664 µs"; none without a peak.
std::optional<std::string> firstPeakLine(const LossAnalysis &analysis);
// "Best peak: 97.0318 % at 15.1664 µs (peak 2)"; none without a peak.
std::optional<std::string> bestPeakLine(const LossAnalysis &analysis);
// "Best quench: 95.6284 % left in the network at 15.83261 µs, the energy outside C1 when a gap
// in series with C1 opens at a zero of its current.", with what C1 still holds then when it
// shows (`c1InOutput`: the asymmetrical design, whose output has C1 in series with C2, says it
// always); or the sentence that the current through C1 has no zero in the window.
std::string bestQuenchLine(const LossAnalysis &analysis, bool c1InOutput);

// The text from "Output share at T" to the lossy modes.
std::vector<std::string> lossFigureLines(const LossAnalysis &analysis, bool c1InOutput);

// The coils of a network by their names in a sentence: "L1", "L1 and L2", "L1, L2 and L3".
std::string coilList(size_t first, size_t last);
// The answers to the inverse questions, a sentence each, found or not: the output coil's
// smallest Q with the other coils as given ("A best share of 90.0000 % needs Q2 of at least
// 28.8141 with the loss of L1 as given."), the smallest Q on every coil, and the load that
// halves the best share. `coils` is the network's count of coils, the last the output coil.
std::vector<std::string> inverseAnswerLines(const InverseAnswers &answers, size_t coils);

// transfer_time_s, share_at_transfer_time, first_share_peak, best_share_peak, share_peaks,
// current_zeros, best_quench and modes, added to `document`.
void addLossFiguresJson(nlohmann::ordered_json &document, const LossAnalysis &analysis);
// target_share, min_Q_output, min_Q_equal, unloaded_share and rload_halving_ohm.
nlohmann::ordered_json inverseJson(const InverseAnswers &answers);
