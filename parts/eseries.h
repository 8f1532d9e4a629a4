// SPDX-License-Identifier: GPL-3.0-or-later
// The E-series of preferred values (IEC 60063): E6, E12, E24, E48 and E96.
#pragma once

#include <optional>
#include <span>
#include <string_view>

enum class ESeries { E6, E12, E24, E48, E96 };

const char *seriesName(ESeries series); // "E6" ... "E96"
std::optional<ESeries> seriesFromName(std::string_view name);

// The values of one decade as whole numbers: two digits (10..91) for E6 to E24, three digits
// (100..976) for E48 and E96, ascending.
std::span<const int> seriesValues(ESeries series);
// The significant digits of the series' values: 2 for E6 to E24, 3 for E48 and E96.
int seriesDigits(ESeries series);

// The series values next to a positive value: lower <= value <= upper, both the value
// itself when it is one of the series (within a relative 1e-9).
struct SeriesNeighbours
{
    double lower;
    double upper;
};
SeriesNeighbours seriesNeighbours(double value, ESeries series);
