// SPDX-License-Identifier: GPL-3.0-or-later
// The breakout in the bang and the spark-length rule of thumb for people and for programs: the
// lines and JSON members tav4 losses gives beside the lossy figures.
#pragma once

#include "breakout.h"
#include "lossanalysis.h"
#include "sparklength.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// What the bang's options ask beside the lossy figures.
struct BangFigures
{
    std::optional<BreakoutVoltage> voltage;
    std::optional<Breakout> breakout;
    std::string output = "v2"; // the output voltage's name: v2, or the last node's
    std::optional<long double> bps; // bangs per second
    long double delivered = 0; // J per bang, what the spark rule is fed with
    std::optional<SparkLengthBand> spark;
};

// "Breakout of the output at ...", and "Spark length, a rule of thumb ...": each when asked,
// after a blank line.
std::vector<std::string> bangFigureLines(const BangFigures &bang, const LossAnalysis &analysis);
// "breakout" {output, voltage_V, t_s, output_V, half_cycle, output_energy_J, share (null when
// not reached), largest_output_V {t_s, value}} and "spark_length", each when asked.
void addBangFiguresJson(nlohmann::ordered_json &document, const BangFigures &bang);
