// SPDX-License-Identifier: GPL-3.0-or-later
// The E-series tables and the neighbours of a value in them.
#include "eseries.h"

#include <array>
#include <cmath>

namespace {

// clang-format off
constexpr std::array<int, 6> e6 { 10, 15, 22, 33, 47, 68 };
constexpr std::array<int, 12> e12 { 10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82 };
constexpr std::array<int, 24> e24 { 10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                    33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91 };
constexpr std::array<int, 48> e48 { 100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169,
                                    178, 187, 196, 205, 215, 226, 237, 249, 261, 274, 287, 301,
                                    316, 332, 348, 365, 383, 402, 422, 442, 464, 487, 511, 536,
                                    562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953 };
constexpr std::array<int, 96> e96 { 100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130,
                                    133, 137, 140, 143, 147, 150, 154, 158, 162, 165, 169, 174,
                                    178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232,
                                    237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
                                    316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412,
                                    422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549,
                                    562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732,
                                    750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976 };
// clang-format on

struct SeriesEntry
{
    ESeries series;
    const char *name;
    // A view of one of the arrays above, which live as long as the program, so nothing is copied.
    std::span<const int> values;
};

// Indexed by the enum's value in seriesName() and seriesValues(), so the rows must stay in the
// order of ESeries.
const std::array<SeriesEntry, 5> table { {
    { ESeries::E6, "E6", e6 },
    { ESeries::E12, "E12", e12 },
    { ESeries::E24, "E24", e24 },
    { ESeries::E48, "E48", e48 },
    { ESeries::E96, "E96", e96 },
} };

// Wide enough for the rounding of pow, log10 and the divisions, yet far narrower than the gap
// between neighbouring entries.
constexpr double sameValue = 1e-9; // relative

} // namespace

const char *seriesName(ESeries series)
{
    return table[size_t(series)].name;
}

std::optional<ESeries> seriesFromName(std::string_view name)
{
    for (const SeriesEntry &entry : table) {
        if (name == entry.name)
            return entry.series;
    }
    return std::nullopt;
}

std::span<const int> seriesValues(ESeries series)
{
    return table[size_t(series)].values;
}

// Scales the value into the series' own decade, then walks the ascending entries. 5000 in E6 gives
// scale 100 and mantissa 50, so the neighbours are 4700 and 6800. The value must be positive
// because its logarithm is taken.
SeriesNeighbours seriesNeighbours(double value, ESeries series)
{
    const std::span<const int> values = seriesValues(series);
    const double first = values.front(); // 10 or 100: the decade runs from first to 10 * first
    // The decade scale puts value / scale in [first, 10 * first).
    double scale = std::pow(10.0, std::floor(std::log10(value / first)));
    // Rounding can leave a value just under the decade's end. 99.99999999999 in E6 first gets
    // scale 1; it is moved to scale 10, where its mantissa matches the entry 10 and both
    // neighbours become 100.
    if (value / scale >= 10 * first * (1 - sameValue))
        scale *= 10;
    else if (value / scale < first * (1 - sameValue))
        scale /= 10;
    const double mantissa = value / scale;
    // The defaults are the entries just outside the decade. For 80 in E6 no entry is larger, so
    // lower ends at 68 and upper stays 100.
    SeriesNeighbours neighbours { values.back() / 10.0 * scale, 10 * first * scale };
    for (const int entry : values) {
        // A match returns the entry times the scale rather than the input, which drops the input's
        // small deviation.
        if (std::abs(mantissa - entry) <= sameValue * entry)
            return { entry * scale, entry * scale };
        if (entry < mantissa)
            neighbours.lower = entry * scale;
        else {
            neighbours.upper = entry * scale;
            break;
        }
    }
    return neighbours;
}

int seriesDigits(ESeries series)
{
    // The first entry, 10 or 100, tells the two-digit tables from the three-digit ones.
    return seriesValues(series).front() >= 100 ? 3 : 2;
}
