// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of the coils for people and for programs: the aligned lines of the coil
// subcommands, and the lines and JSON fields of the secondary in place and of a top load's
// surface field.
#pragma once

#include "insitu.h"
#include "surfacefield.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

// A label and its value, aligned when printed.
using CoilLines = std::vector<std::pair<std::string, std::string>>;

// The labels padded to the widest, two blanks, then the values.
std::vector<std::string> coilLinesText(const CoilLines &lines);

// f_insitu_Hz, L_es_H, C_es_F, R_es_ohm, Q_insitu, insitu_section_count, insitu_change,
// voltage_profile and current_profile ({z_m, v_ratio} and {z_m, i_ratio}), with their lines; the
// profile's lines only when `profileLines`.
void addInPlaceFigures(const InPlaceFigures &figures, const SecondaryInPlace &secondary,
                       bool profileLines, nlohmann::ordered_json &document, CoilLines &lines);

// max_field_per_volt_per_m, max_field_r_m, max_field_z_m, threshold_V_per_m and
// breakout_voltage_V, with their lines;
// `where` says what the load stands over ("isolated", "over the ground", "over the coil").
void addFieldFigures(const FieldPeak &peak, long double threshold, const std::string &where,
                     nlohmann::ordered_json &document, CoilLines &lines);
