// SPDX-License-Identifier: GPL-3.0-or-later
// The text report of a driven burst, for the command line and the dialog alike.
#pragma once

#include "driveanalysis.h"
#include "drivebank.h"
#include "texttable.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// The figures in lines for people, UTF-8, values with SI prefixes: the network, the burst,
// the tap or on-time solved, the breakout, the ring-down, the repetition rate, the element
// stress and the table of half cycles (withTable).
std::string driveReport(const DriveAnalysis &analysis, bool withTable = true);

// The sections of the report as it writes them, each ending in a line break (empty when the
// analysis has none): the network and its poles; the burst, its peaks, energies and end.
std::string networkText(const DriveAnalysis &analysis);
std::string burstText(const DriveAnalysis &analysis);
std::string onTimeText(const DriveAnalysis &analysis);

// Single lines without their line break, as the report writes them.
std::string driveEndText(BurstEnd end, const DriveSettings &settings);
std::string tapText(const DriveAnalysis &analysis); // empty without the tap solve
std::string breakoutText(const DriveAnalysis &analysis); // empty without a breakout voltage
std::string ringdownText(const DriveAnalysis &analysis); // empty without a ring-down
std::string rateText(const DriveAnalysis &analysis); // empty without bursts per second

// The element stress over the burst and its ring-down, as tav4 stress tabulates a bang's.
TextTable driveStressTable(const DriveAnalysis &analysis);
// Half cycle, Switching (its end), |i1| peak, |v2| peak, v1 and Share (the secondary's part of the
// network's energy): a row per half cycle, the figures at the switching that ends it.
TextTable driveHalfCycleTable(const DriveAnalysis &analysis);

// "C1 as a bank:", the bank's lines as tav4 stress writes them, and the burst with the bank.
std::vector<std::string> driveBankLines(const DriveBank &bank);

// The document of tav4 drive: format, values (C1, L1, L2, C2, k12, R1, R2), rload_ohm,
// streamer_F, bridge, bus_V, L1_H, f1_Hz, f2_Hz, switching_frequency_Hz, ended_by,
// half_cycles, i1_peak_A, v2_peak_V, bus_energy_J, dissipated_J, end, turn_off_A, tap, ontime,
// breakout, ringdown, bps_Hz, C1_i_rms_A, C1_v_peak_V, power_W, elements, mmc; SI units, every
// peak {t_s, value}. tap, ontime, breakout, the figures at a rate and mmc only when asked.
nlohmann::ordered_json driveDocument(const DriveAnalysis &analysis,
                                     const std::optional<DriveBank> &bank);
