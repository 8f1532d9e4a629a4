// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of the secondary in place and of a top load's surface field, as the lines and the
// JSON fields of the coil subcommands.
#pragma once

#include "insitu.h"
#include "surfacefield.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

// A label and its value, aligned when printed.
using CoilLines = std::vector<std::pair<std::string, std::string>>;

// f_insitu_Hz, L_es_H, C_es_F, R_es_ohm, Q_insitu, insitu_sections, insitu_change,
// voltage_profile and current_profile, with their lines; the profile's lines only when
// `profileLines`.
void addInPlaceFigures(const InPlaceFigures &figures, const SecondaryInPlace &secondary,
                       bool profileLines, nlohmann::ordered_json &document, CoilLines &lines);

// E_max_per_V, E_max_r_m, E_max_z_m, threshold_V_per_m and V_breakout_V, with their lines;
// `where` says what the load stands over ("isolated", "over the ground", "over the coil").
void addFieldFigures(const FieldPeak &peak, long double threshold, const std::string &where,
                     nlohmann::ordered_json &document, CoilLines &lines);

// The help of --threshold.
extern const char *const breakoutThresholdHelp;
