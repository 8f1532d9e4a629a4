// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a lossy analysis for people and for programs.
#include "lossreport.h"

#include "engineering.h"
#include "figuretext.h"

#include <cmath>

using nlohmann::ordered_json;

std::string instantText(long double t)
{
    return EngineeringStr(double(t), "s", 7);
}

namespace {

TextCell timeCell(long double t)
{
    return { instantText(t), double(t), "s" };
}

TextCell shareCell(long double share)
{
    return { shareText(share), double(share) };
}

std::string peakText(const SharePeak &peak)
{
    return shareText(peak.share) + " at " + instantText(peak.time);
}

ordered_json optionalNumber(const std::optional<long double> &value)
{
    return value ? ordered_json(double(*value)) : ordered_json(nullptr);
}

ordered_json peakJson(const SharePeak &peak)
{
    return { { "t_s", double(peak.time) }, { "value", double(peak.share) } };
}

ordered_json quenchJson(const QuenchInstant &zero)
{
    return { { "t_s", double(zero.time) },
             { "trapped_share", double(zero.trapped) },
             { "in_C1_share", double(zero.inC1) } };
}

} // namespace

TextTable sharePeakTable(const LossAnalysis &a)
{
    TextTable table { { { "Peak" }, { "Time" }, { "Share" } }, {} };
    for (size_t i = 0; i < a.peaks.size(); ++i)
        table.rows.push_back({ TextCell(std::to_string(i + 1), double(i + 1)),
                               timeCell(a.peaks[i].time), shareCell(a.peaks[i].share) });
    return table;
}

TextTable currentZeroTable(const LossAnalysis &a)
{
    TextTable table { { { "Time" }, { "Left in the network" }, { "In C1" } }, {} };
    for (const QuenchInstant &zero : a.currentZeros)
        table.rows.push_back(
            { timeCell(zero.time), shareCell(zero.trapped), shareCell(zero.inC1) });
    return table;
}

TextTable lossyModeTable(const LossAnalysis &a)
{
    TextTable table { { { "Frequency" }, { "Q" } }, {} };
    for (const ModeFigures &mode : a.modes)
        table.rows.push_back({ TextCell(EngineeringStr(double(mode.frequency), "Hz", 7),
                                        double(mode.frequency), "Hz"),
                               TextCell(qualityText(mode.quality), double(mode.quality)) });
    return table;
}

std::string shareAtTransferTimeLine(const LossAnalysis &a)
{
    return "Output share at T: " + shareText(a.shareAtT);
}

std::optional<std::string> firstPeakLine(const LossAnalysis &a)
{
    if (!a.first)
        return std::nullopt;
    return "First peak: " + peakText(*a.first);
}

std::optional<std::string> bestPeakLine(const LossAnalysis &a)
{
    if (!a.best)
        return std::nullopt;
    return "Best peak: " + peakText(*a.best) + " (peak " + std::to_string(a.bestIndex) + ")";
}

std::string bestQuenchLine(const LossAnalysis &a)
{
    if (!a.bestQuench)
        return "The current through C1 has no zero within 1.5 T: no instant for a gap to quench.";
    return "Best quench: " + shareText(a.bestQuench->trapped) + " left in the network at "
        + instantText(a.bestQuench->time);
}

std::vector<std::string> lossFigureLines(const LossAnalysis &a)
{
    std::vector<std::string> lines { shareAtTransferTimeLine(a), "",
                                     "Peaks of the output share, 0 < t <= 1.5 T:" };
    const auto add = [&lines](const std::vector<std::string> &more) {
        lines.insert(lines.end(), more.begin(), more.end());
    };
    if (!a.peaks.empty())
        add(tableLines(sharePeakTable(a), 2));
    for (const std::optional<std::string> &line : { firstPeakLine(a), bestPeakLine(a) })
        if (line)
            lines.push_back(*line);
    lines.push_back("");
    // What C1 holds at a zero is not left: in the asymmetrical design it is part of the output.
    lines.push_back("Zeros of the current through C1 (a gap can open), share left in the network "
                    "outside C1, share in C1:");
    if (!a.currentZeros.empty())
        add(tableLines(currentZeroTable(a), 2));
    lines.push_back(bestQuenchLine(a));
    lines.push_back("");
    lines.push_back("Lossy modes:");
    add(tableLines(lossyModeTable(a), 2));
    return lines;
}

std::string coilList(size_t first, size_t last)
{
    std::string text;
    for (size_t j = first; j <= last; ++j)
        text += (j == first ? "" : j == last ? " and " : ", ") + ("L" + std::to_string(j));
    return text;
}

std::vector<std::string> inverseAnswerLines(const InverseAnswers &inv, size_t coils)
{
    const std::string output = "Q" + std::to_string(coils);
    const std::string others
        = coils == 2 ? "the loss of L1" : "the losses of " + coilList(1, coils - 1);
    const std::string every = coils == 2 ? "both coils" : "every coil";
    std::vector<std::string> lines { "For a best share of " + shareText(inv.target) + ":" };
    lines.push_back(inv.smallestOutputQ
                        ? "  " + output + " of at least " + qualityText(*inv.smallestOutputQ)
                            + " with " + others + " as given"
                        : "  no " + output + " up to " + qualityText(inverseHighestQ)
                            + " reaches it with " + others + " as given");
    lines.push_back(inv.smallestEqualQ
                        ? "  Q of at least " + qualityText(*inv.smallestEqualQ) + " on " + every
                        : "  no Q up to " + qualityText(inverseHighestQ) + " on " + every
                            + " reaches it");
    const std::string unloaded
        = "the best share " + shareText(inv.unloadedShare) + " without a load";
    lines.push_back(inv.halvingLoad
                        ? "A load of " + EngineeringStr(double(*inv.halvingLoad), "\xCE\xA9", 6)
                            + " across the output halves " + unloaded
                        : "No load across the output halves " + unloaded);
    return lines;
}

void addLossFiguresJson(ordered_json &document, const LossAnalysis &a)
{
    document["transfer_time_s"] = double(a.transferTime);
    document["share_at_transfer_time"] = double(a.shareAtT);
    document["first_share_peak"] = a.first ? peakJson(*a.first) : ordered_json(nullptr);
    document["best_share_peak"] = a.best ? peakJson(*a.best) : ordered_json(nullptr);
    if (a.best)
        document["best_share_peak"]["index"] = a.bestIndex;
    ordered_json peaks = ordered_json::array();
    for (const SharePeak &p : a.peaks)
        peaks.push_back(peakJson(p));
    document["share_peaks"] = peaks;
    ordered_json zeros = ordered_json::array();
    for (const QuenchInstant &z : a.currentZeros)
        zeros.push_back(quenchJson(z));
    document["current_zeros"] = zeros;
    document["best_quench"] = a.bestQuench ? quenchJson(*a.bestQuench) : ordered_json(nullptr);
    ordered_json modes = ordered_json::array();
    for (const ModeFigures &m : a.modes)
        modes.push_back({ { "f_Hz", double(m.frequency) },
                          { "Q",
                            std::isinf(m.quality) ? ordered_json(nullptr)
                                                  : ordered_json(double(m.quality)) } });
    document["modes"] = modes;
}

ordered_json inverseJson(const InverseAnswers &inv)
{
    return { { "target_share", double(inv.target) },
             { "min_Q_output", optionalNumber(inv.smallestOutputQ) },
             { "min_Q_equal", optionalNumber(inv.smallestEqualQ) },
             { "unloaded_share", double(inv.unloadedShare) },
             { "rload_halving_ohm", optionalNumber(inv.halvingLoad) } };
}
