// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of the coils for people and for programs: the aligned lines of the coil
// subcommands, and the lines and JSON fields of the secondary in place and of a top load's
// surface field.
#pragma once

#include "coilcoupling.h"
#include "insitu.h"
#include "primary.h"
#include "solenoid.h"
#include "surfacefield.h"
#include "topload.h"

#include <nlohmann/json.hpp>

#include <optional>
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

// What a coil subcommand prints: its JSON fields and its lines.
struct CoilReport
{
    nlohmann::ordered_json document; // without the format
    CoilLines lines;
};

// The report's document with its format first. A figure beyond the range of a double is a
// fault (FloatFault), never "inf" or a JSON null.
nlohmann::ordered_json coilDocument(const CoilReport &report);

// A secondary as wound, on its own or in place, with its top load.
struct SecondaryReportInputs
{
    Solenoid coil;
    std::optional<long double> base; // m of the lowest turn above the ground: in place
    std::optional<TopLoad> topLoad; // its centre's height set when over the ground
    long double gap = 0; // m of the top load's lowest point above the top turn
    std::optional<long double> frequency; // Hz of R ac and Q; default f2, or the self-resonance
    long double threshold = defaultBreakoutField; // V/m
    bool profile = false; // the lines of the profile in place
};

// L_H, L_sheet_H, C_self_F, C_self_extrapolated, f_self_Hz, frequency_Hz, R_ac_ohm, Q, length_m,
// wire_length_m; with a top load C_topload_F, C2_F, f2_Hz and its field; in place the figures of
// addInPlaceFigures. Throws CoilError for a frequency that is not positive.
CoilReport secondaryReport(const SecondaryReportInputs &inputs);
// The same in two steps, so that a window can compute the secondary in place on a thread of
// its own: every figure but those in place (the top load's field isolated without a base),
// then with a base the figures in place, computed from reportedSecondaryInPlace(inputs).
CoilReport lumpedSecondaryReport(const SecondaryReportInputs &inputs);
SecondaryInPlace reportedSecondaryInPlace(const SecondaryReportInputs &inputs);
void addSecondaryInPlace(const SecondaryReportInputs &inputs, const InPlaceFigures &figures,
                         CoilReport &report);
// L_H, wire_length_m, and at `frequency` frequency_Hz, R_ac_ohm and Q. Throws CoilError for a
// frequency that is not positive.
CoilReport primaryReport(const Primary &coil, const std::optional<long double> &frequency);
// L1_H, L2_H, M_H, k12.
CoilReport coilCouplingReport(const CoilCoupling &coupling);
// C_F and the field figures of the top load (isolated, over the ground, or over the coil when
// `overTheCoil` gives its field there).
CoilReport topLoadReport(const TopLoad &load, const std::optional<FieldPeak> &overTheCoil,
                         long double threshold);
