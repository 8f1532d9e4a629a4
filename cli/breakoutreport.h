// SPDX-License-Identifier: GPL-3.0-or-later
// The breakout in the bang and the spark-length rule of thumb as tav4 losses prints them, in
// text and in JSON.
#pragma once

#include "breakout.h"
#include "breakoutoption.h"
#include "lossanalysis.h"
#include "sparklength.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>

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

// "Breakout of the output at ...", and "Spark length, a rule of thumb ...": each when asked.
void printBangFigures(const BangFigures &bang, const LossAnalysis &analysis, std::ostream &out);
// "breakout" and "spark_length", each when asked.
void addBangFiguresJson(nlohmann::ordered_json &document, const BangFigures &bang);
