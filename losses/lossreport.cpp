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

// The cell carries the rounded text together with the unrounded number of seconds.
TextCell timeCell(long double t)
{
    return { instantText(t), double(t), "s" };
}

TextCell shareCell(long double share)
{
    // The number is scaled to match its unit: a share of 0.970318 becomes 97.0318 with "%".
    return { shareText(share), double(100 * share), "%" };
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
    // In JSON the share stays a fraction of 1, unlike the percentage in the table cells.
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
    // The first list holds the column headings and the second, still empty, the rows; each row
    // must give its cells in the order of the headings.
    TextTable table { { { "Peak" }, { "Time" }, { "Share" } }, {} };
    // Counted from 1 to agree with bestIndex, so that the number in the best peak's line finds its
    // row here.
    for (size_t i = 0; i < a.peaks.size(); ++i)
        table.rows.push_back({ TextCell(std::to_string(i + 1), double(i + 1)),
                               timeCell(a.peaks[i].time), shareCell(a.peaks[i].share) });
    return table;
}

TextTable currentZeroTable(const LossAnalysis &a)
{
    TextTable table { { { "C1 current zero" }, { "Left in the network" }, { "In C1" } }, {} };
    for (const QuenchInstant &zero : a.currentZeros)
        table.rows.push_back(
            { timeCell(zero.time), shareCell(zero.trapped), shareCell(zero.inC1) });
    return table;
}

TextTable lossyModeTable(const LossAnalysis &a)
{
    TextTable table { { { "Frequency" }, { "Q" } }, {} };
    // Q has no unit. A lossless mode puts its infinite quality into the cell's number unchanged,
    // whereas addLossFiguresJson writes null for it.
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

std::string bestQuenchLine(const LossAnalysis &a, bool c1InOutput)
{
    // Without a zero there is no QuenchInstant to dereference, so a full sentence is returned
    // instead of an empty optional; the caller can print the result in either case.
    if (!a.bestQuench)
        return "The current through C1 has no zero within 1.5 T: no instant for a gap to quench.";
    const QuenchInstant &q = *a.bestQuench;
    std::string text = "Best quench: " + shareText(q.trapped) + " left in the network at "
        + instantText(q.time)
        + ", the energy outside C1 when a gap in series with C1 opens at a zero of its current.";
    // With C1 in the output its share is stated however small it is, because it explains why the
    // share left falls short of the output share. Otherwise it is mentioned only from 0.05 %: a
    // share of 0.0006 adds the sentence, 0.0004 does not.
    if (c1InOutput)
        text += " C1 lies in series with C2 on the output: it holds " + shareText(q.inC1)
            + " then, which counts in the output share but is lost to the quench.";
    else if (q.inC1 >= 0.5e-3L) // a share that shows against the best peak
        text += " C1 still holds " + shareText(q.inC1) + " then, which the quench loses.";
    return text;
}

std::vector<std::string> lossFigureLines(const LossAnalysis &a, bool c1InOutput)
{
    // The headings are written even when their tables are empty, so the three sections keep their
    // places in the text.
    std::vector<std::string> lines { shareAtTransferTimeLine(a), "",
                                     "Peaks of the output share, 0 < t <= 1.5 T:" };
    const auto add = [&lines](const std::vector<std::string> &more) {
        lines.insert(lines.end(), more.begin(), more.end());
    };
    if (!a.peaks.empty())
        add(tableLines(sharePeakTable(a), 2));
    // Both lines are optional and an empty one is skipped, so a response without peaks leaves only
    // the heading above.
    for (const std::optional<std::string> &line : { firstPeakLine(a), bestPeakLine(a) })
        if (line)
            lines.push_back(*line);
    lines.push_back("");
    // What C1 holds at a zero is not left: in the asymmetrical design it is part of the output.
    lines.push_back("Zeros of the current through C1 (a gap can open), share left in the network "
                    "outside C1, share in C1:");
    if (!a.currentZeros.empty())
        add(tableLines(currentZeroTable(a), 2));
    lines.push_back(bestQuenchLine(a, c1InOutput));
    lines.push_back("");
    lines.push_back("Lossy modes:");
    add(tableLines(lossyModeTable(a), 2));
    return lines;
}

std::string coilList(size_t first, size_t last)
{
    std::string text;
    // The test for the first coil comes before the one for the last, so a single coil gets no
    // "and". For 1 to 3 the pieces are "L1", ", L2" and " and L3". The inner brackets make a
    // std::string of the name first, as two character pointers could not be added. With last below
    // first the text stays empty.
    for (size_t j = first; j <= last; ++j)
        text += (j == first ? "" : j == last ? " and " : ", ") + ("L" + std::to_string(j));
    return text;
}

std::vector<std::string> inverseAnswerLines(const InverseAnswers &inv, size_t coils)
{
    const std::string target = shareText(inv.target);
    // The output coil is the last one, so its number equals the count of coils.
    const std::string output = "Q" + std::to_string(coils);
    // Two coils leave one other coil and the singular; with three coils this reads "the losses of
    // L1 and L2". A count of at least 2 is taken for granted.
    const std::string others
        = coils == 2 ? "the loss of L1" : "the losses of " + coilList(1, coils - 1);
    const std::string every = coils == 2 ? "both coils" : "every coil";
    const std::string highest = qualityText(inverseHighestQ);
    const std::string unloaded = shareText(inv.unloadedShare);
    // Gives three sentences in a fixed order, found or not. The plus signs bind tighter than the
    // conditional, so each branch is a whole sentence. The upper Q is taken from inverseHighestQ,
    // but the load range is written out in words and must be changed by hand if the bounds in
    // inverseAnswers change.
    return {
        inv.smallestOutputQ ? "A best share of " + target + " needs " + output + " of at least "
                + qualityText(*inv.smallestOutputQ) + " with " + others + " as given."
                            : "No " + output + " up to " + highest + " reaches a best share of "
                + target + " with " + others + " as given.",
        inv.smallestEqualQ ? "With one Q on " + every + " it needs Q of at least "
                + qualityText(*inv.smallestEqualQ) + "."
                           : "With one Q on " + every + " no Q up to " + highest
                + " reaches it, the load and the streamers as given.",
        inv.halvingLoad ? "A load of " + EngineeringStr(double(*inv.halvingLoad), "\xCE\xA9", 6)
                + " across the output halves the best share without a load, " + unloaded + "."
                        : "No load from 10\xE2\x81\xBB\xE2\x81\xB6 to 10\xE2\x81\xB9 times the "
                          "output's impedance halves the best share without a load, "
                + unloaded + ".",
    };
}

void addLossFiguresJson(ordered_json &document, const LossAnalysis &a)
{
    document["transfer_time_s"] = double(a.transferTime);
    document["share_at_transfer_time"] = double(a.shareAtT);
    document["first_share_peak"] = a.first ? peakJson(*a.first) : ordered_json(nullptr);
    document["best_share_peak"] = a.best ? peakJson(*a.best) : ordered_json(nullptr);
    // Added afterwards because peakJson knows only the time and the share. The test matters:
    // subscripting a null value with a key would turn it into an object, and a missing best peak
    // would no longer read as null.
    if (a.best)
        document["best_share_peak"]["index"] = a.bestIndex;
    // Started as an explicit array, so that no peaks gives [] and not null; the zeros and modes
    // below do the same.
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
    // JSON has no number for infinity, so a mode without loss has null as its Q.
    for (const ModeFigures &m : a.modes)
        modes.push_back({ { "f_Hz", double(m.frequency) },
                          { "Q",
                            std::isinf(m.quality) ? ordered_json(nullptr)
                                                  : ordered_json(double(m.quality)) } });
    document["modes"] = modes;
}

ordered_json inverseJson(const InverseAnswers &inv)
{
    // All keys are present in every answer; a question without a solution has null, which sets it
    // apart from any number found.
    return { { "target_share", double(inv.target) },
             { "min_Q_output", optionalNumber(inv.smallestOutputQ) },
             { "min_Q_equal", optionalNumber(inv.smallestEqualQ) },
             { "unloaded_share", double(inv.unloadedShare) },
             { "rload_halving_ohm", optionalNumber(inv.halvingLoad) } };
}
