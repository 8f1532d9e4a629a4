// SPDX-License-Identifier: GPL-3.0-or-later
// The real-parts analyses for people and for programs.
#include "partsreport.h"

#include "engineering.h"
#include "eseries.h"
#include "figuretext.h"
#include "networkreport.h"
#include "partstext.h"

using nlohmann::ordered_json;

namespace {

// The UTF-8 bytes of the capital omega (U+03A9), written as escapes so that the text does not
// depend on the encoding the compiler assumes for the source.
const char *const ohms = "\xCE\xA9";

// Every start with the energy outside L1 is called "C1", also that of the capacitive networks,
// where C2 is charged to v1 as well.
std::string startName(const RealNetwork &network)
{
    return network.energyInL1 ? "L1" : "C1";
}

// `digits` shapes only the text: the cell also carries the unrounded value in farads or henries
// and its unit, which is empty for k12.
TextCell valueCell(Element element, double value, int digits = 6)
{
    return { elementValueText(element, value, digits), value, elementUnit(element) };
}

// The keys follow elementsOf and keep that order, since ordered_json preserves insertion. An
// element the network lacks gets no key at all: a 4th-order network with C3 = 0 has no "C3",
// rather than a "C3" of 0.
ordered_json elementsJson(const RealNetwork &network)
{
    ordered_json elements = ordered_json::object();
    for (const Element element : elementsOf(network))
        elements[elementName(element)] = network.value(element);
    return elements;
}

// Coils count from 0 in `losses.R` but from 1 in the keys, so R[0] becomes "R1_ohm". Only as many
// resistances are written as the network has coils; the rest of the fixed-size array is left out.
ordered_json lossesJson(const RealNetwork &network)
{
    const RealLosses &losses = network.losses;
    ordered_json json = ordered_json::object();
    for (size_t j = 0; j < coilCount(network.network()); ++j)
        json["R" + std::to_string(j + 1) + "_ohm"] = losses.R[j];
    // An rload of 0 stands for no load, not for a short circuit, so it is written as null. A
    // streamer capacitance of 0 F means just what it says and stays a number.
    json["rload_ohm"] = losses.rload > 0 ? ordered_json(losses.rload) : ordered_json(nullptr);
    json["streamer_F"] = losses.streamer;
    return json;
}

// format, design, multipliers, mode, elements, transfer_time_s (unless chosen parts) and the
// losses when any.
ordered_json networkJson(const RealNetwork &network, const std::vector<int32_t> &multipliers,
                         bool withTime)
{
    ordered_json document = analysisDocument(network.network(), multipliers, network.energyInL1);
    document["elements"] = elementsJson(network);
    // transferTime is the design's figure. The document of chosen parts leaves it out and gives
    // the time of its own result as "time_s".
    if (withTime)
        document["transfer_time_s"] = network.transferTime;
    // Without losses the key is missing, so its presence alone tells a reader that the network is
    // lossy.
    if (network.losses.any())
        document["losses"] = lossesJson(network);
    return document;
}

// Calls valueOf with both the element and its position in elementsOf, because the tables are
// indexed in two ways: tolerances by element, the worst corner by position. The two differ: in a
// transformer k12 is at position 4, after C1, L1, L2 and C2, while its enum value is 5.
ordered_json byElement(const RealNetwork &network, const auto &valueOf)
{
    ordered_json table = ordered_json::object();
    const std::vector<Element> elements = elementsOf(network);
    for (size_t i = 0; i < elements.size(); ++i)
        table[elementName(elements[i])] = valueOf(elements[i], i);
    return table;
}

} // namespace

std::vector<std::string> partsNetworkLines(const RealNetwork &n,
                                           const std::vector<int32_t> &multipliers)
{
    std::vector<std::string> lines { "Real parts of " + networkPhrase(n.network(), multipliers)
                                     + ", energy in " + startName(n) };
    for (const Element element : elementsOf(n))
        lines.push_back("  " + std::string(elementName(element)) + " = "
                        + elementValueText(element, n.value(element)));
    lines.push_back("Energy transfer time: " + timeText(n.transferTime));
    // An empty string is realLossesLine's answer for a lossless network; testing it here keeps a
    // blank line out of the block.
    if (std::string losses = realLossesLine(n); !losses.empty())
        lines.push_back(std::move(losses));
    return lines;
}

std::string realLossesLine(const RealNetwork &network)
{
    const RealLosses &losses = network.losses;
    if (!losses.any())
        return {};
    std::string line = "Losses: ";
    // Each resistance ends with a comma because the load always follows, even as "none". Once any
    // loss is set, all coils are listed, those of 0 ohms too.
    for (size_t j = 0; j < coilCount(network.network()); ++j)
        line += "R" + std::to_string(j + 1) + " = " + EngineeringStr(losses.R[j], ohms, 6) + ", ";
    return line + "load "
        + (losses.rload > 0 ? EngineeringStr(losses.rload, ohms, 6) : std::string("none"))
        + ", streamers " + EngineeringStr(losses.streamer, "F", 4);
}

TextTable sensitivityTable(const std::vector<SensitivityRow> &rows)
{
    TextTable table { { { "Element", true }, { "Change" }, { "Efficiency" }, { "Time" } }, {} };
    for (const SensitivityRow &row : rows) {
        // The change is a fraction in the row and a percentage in the cell: 0.05 is stored as 5
        // with the unit "%". The efficiencies below are scaled in the same way.
        std::vector<TextCell> cells { TextCell(elementName(row.element)),
                                      TextCell(changeText(row.change), 100 * row.change, "%") };
        if (row.result) {
            cells.push_back(
                { shareText(row.result->efficiency), 100 * row.result->efficiency, "%" });
            cells.push_back({ timeText(row.result->time), row.result->time, "s" });
        } else {
            // A row without a result still gets four cells, so it fits the four columns: the
            // reason stands under Efficiency and the Time cell is empty.
            cells.push_back(TextCell("coupling \xE2\x89\xA5 1"));
            cells.push_back(TextCell());
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

// `worst.corner` holds one change per element in the order of elementsOf(n), so `n` must have the
// same elements as the network the worst case was computed from; otherwise the changes would be
// printed beside the wrong names.
std::vector<std::string> worstCaseLines(const RealNetwork &n, const Tolerances &tolerances,
                                        const WorstCase &worst)
{
    const std::vector<Element> elements = elementsOf(n);
    std::string heading
        = "Worst case over the " + std::to_string(worst.corners) + " corners of the tolerances (";
    std::string corner;
    for (size_t i = 0; i < elements.size(); ++i) {
        const std::string name = elementName(elements[i]);
        // substr(1) cuts the sign that changeText puts in front, so that "+5 %" becomes "±5 %".
        // This relies on the sign being a single byte.
        heading += (i ? ", " : "") + name + " \xC2\xB1"
            + changeText(tolerances.of(elements[i])).substr(1);
        // Every piece opens with a space, which is why "with" in the returned line has none after
        // it.
        corner += " " + name + " " + changeText(worst.corner[i]);
    }
    return { heading + "):",
             "  " + shareText(worst.worst.efficiency) + " at " + timeText(worst.worst.time)
                 + " with" + corner,
             "  transfer time " + timeText(worst.shortestTime) + " to "
                 + timeText(worst.longestTime) };
}

// The heading comes from the settings and the figures from the result, so both must belong to the
// same run. The seed is printed because, with the other settings and the network, it reproduces
// the figures whatever the number of threads. The maximum efficiency is not among these lines;
// partsDocument writes it.
std::vector<std::string> monteCarloLines(const MonteCarloSettings &settings,
                                         const MonteCarloResult &mc)
{
    return { "Monte Carlo, " + std::to_string(settings.samples) + " samples, "
                 + distributionName(settings.distribution) + ", seed "
                 + std::to_string(settings.seed) + ":",
             "  minimum " + shareText(mc.minimum) + ", 1 % quantile " + shareText(mc.quantile1)
                 + ", 5 % quantile " + shareText(mc.quantile5) + ", median " + shareText(mc.median),
             "  transfer time " + timeText(mc.shortestTime) + " to " + timeText(mc.longestTime)
                 + ", mean " + timeText(mc.meanTime) + ", standard deviation "
                 + timeText(mc.timeDeviation) };
}

TextTable standardValueTable(const StandardValues &sv)
{
    // The neighbours and the chosen value are series values and are shown with the digits of their
    // series. The design value is a computed one and keeps valueCell's default of six.
    const int digits = seriesDigits(sv.series);
    TextTable table { { { "Element", true }, { "Design" }, { "Lower" }, { "Upper" }, { "Chosen" } },
                      {} };
    for (const StandardValueRow &row : sv.rows)
        table.rows.push_back(
            { TextCell(elementName(row.element)), valueCell(row.element, row.design),
              valueCell(row.element, row.lower, digits), valueCell(row.element, row.upper, digits),
              valueCell(row.element, row.chosen, digits) });
    return table;
}

std::vector<std::string> standardValueLines(const StandardValues &sv)
{
    std::vector<std::string> lines { "Standard values (" + std::string(seriesName(sv.series))
                                     + "):" };
    for (std::string &line : tableLines(standardValueTable(sv), 2))
        lines.push_back(std::move(line));
    // The answer lines arrive without an indent, so that they can also be used apart from the
    // table; the two spaces are added here.
    for (const std::string &line : standardValueAnswerLines(sv))
        lines.push_back("  " + line);
    return lines;
}

// Returns two lines: the best combination of series values, then the same figures with L1 retuned.
// The retuned L1 is printed with the default six digits, not with those of the series.
std::vector<std::string> standardValueAnswerLines(const StandardValues &sv)
{
    return { "best of " + std::to_string(sv.combinations) + " combinations: "
                 + shareText(sv.best.efficiency) + " at " + timeText(sv.best.time),
             "L1 retuned to " + elementValueText(Element::L1, sv.retunedL1) + ": "
                 + shareText(sv.retuned.efficiency) + " at " + timeText(sv.retuned.time) };
}

std::vector<std::string> partsReportLines(const PartsAnalyses &a)
{
    std::vector<std::string> lines = partsNetworkLines(a.network, a.multipliers);
    // Puts an empty line before each block, not after it, so the report neither starts nor ends
    // with a blank one. `more` is taken by value, which lets its strings be moved into `lines`.
    const auto add = [&lines](std::vector<std::string> more) {
        lines.emplace_back();
        lines.insert(lines.end(), std::make_move_iterator(more.begin()),
                     std::make_move_iterator(more.end()));
    };
    std::vector<std::string> sensitivity { "Sensitivity, each element alone:" };
    for (std::string &line : tableLines(sensitivityTable(a.sensitivity), 2))
        sensitivity.push_back(std::move(line));
    add(std::move(sensitivity));
    add(worstCaseLines(a.network, a.tolerances, a.worst));
    add(monteCarloLines(a.monteCarlo, a.samples));
    add(standardValueLines(a.standard));
    return lines;
}

// `result` belongs to the chosen parts, while network.transferTime is still the design's, so the
// line shows how far the best moment has shifted: 15.8123 µs against 15.8269 µs is 0.0146 µs
// earlier.
std::string chosenPartsLine(const RealNetwork &network, const TransferEfficiency &result)
{
    return "Efficiency " + shareText(result.efficiency) + " at " + timeText(result.time)
        + " (design: " + timeText(network.transferTime) + ")";
}

// The numbers go in unrounded and in SI units, and shares stay fractions: an efficiency shown as
// 99.1234 % in the text is 0.991234 here, and a tolerance of 5 % is 0.05.
ordered_json partsDocument(const PartsAnalyses &a)
{
    const RealNetwork &n = a.network;
    ordered_json document = networkJson(n, a.multipliers, true);
    document["tolerances"]
        = byElement(n, [&a](Element element, size_t) { return a.tolerances.of(element); });
    ordered_json sensitivity = ordered_json::array();
    for (const SensitivityRow &row : a.sensitivity) {
        ordered_json entry { { "element", elementName(row.element) }, { "change", row.change } };
        // A row without a result gets null for both figures, so each entry has the same four keys
        // and a reader need not test whether they exist.
        entry["efficiency"] = row.result ? ordered_json(row.result->efficiency) : nullptr;
        entry["time_s"] = row.result ? ordered_json(row.result->time) : nullptr;
        sensitivity.push_back(entry);
    }
    document["sensitivity"] = sensitivity;
    document["worst_case"]
        = { { "corners", a.worst.corners },
            { "efficiency", a.worst.worst.efficiency },
            { "time_s", a.worst.worst.time },
            { "corner", byElement(n, [&a](Element, size_t i) { return a.worst.corner[i]; }) },
            { "shortest_time_s", a.worst.shortestTime },
            { "longest_time_s", a.worst.longestTime } };
    const MonteCarloResult &mc = a.samples;
    document["monte_carlo"] = { { "samples", a.monteCarlo.samples },
                                { "distribution", distributionName(a.monteCarlo.distribution) },
                                { "seed", a.monteCarlo.seed },
                                { "min_efficiency", mc.minimum },
                                { "efficiency_quantile_1", mc.quantile1 },
                                { "efficiency_quantile_5", mc.quantile5 },
                                { "median_efficiency", mc.median },
                                { "max_efficiency", mc.maximum },
                                { "shortest_time_s", mc.shortestTime },
                                { "longest_time_s", mc.longestTime },
                                { "mean_time_s", mc.meanTime },
                                { "time_deviation_s", mc.timeDeviation } };
    // Keyed by element name in the order of the rows; only elements with a row appear, so fixed
    // inputs of the design are not listed.
    ordered_json rows = ordered_json::object();
    for (const StandardValueRow &row : a.standard.rows)
        rows[elementName(row.element)] = { { "design_value", row.design },
                                           { "lower_value", row.lower },
                                           { "upper_value", row.upper },
                                           { "chosen_value", row.chosen } };
    document["standard_values"] = { { "series", seriesName(a.standard.series) },
                                    { "elements", rows },
                                    { "combinations", a.standard.combinations },
                                    { "efficiency", a.standard.best.efficiency },
                                    { "time_s", a.standard.best.time },
                                    { "retuned_L1_H", a.standard.retunedL1 },
                                    { "retuned_efficiency", a.standard.retuned.efficiency },
                                    { "retuned_time_s", a.standard.retuned.time } };
    return document;
}

// Passes false to networkJson, so the only time in this document is that of `result`, the network
// with its chosen parts.
ordered_json chosenPartsDocument(const RealNetwork &network,
                                 const std::vector<int32_t> &multipliers,
                                 const TransferEfficiency &result)
{
    ordered_json document = networkJson(network, multipliers, false);
    document["efficiency"] = result.efficiency;
    document["time_s"] = result.time;
    return document;
}
