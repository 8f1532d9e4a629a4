// SPDX-License-Identifier: GPL-3.0-or-later
#include "lossreport.h"

#include "engineering.h"
#include "networkoptions.h"
#include "partstext.h"
#include "transferrule.h"

#include <cmath>
#include <cstdio>

using nlohmann::ordered_json;

// Writes the results of a loss analysis as text lines or as fields of an ordered JSON document.
// The text side goes through a few small functions that fix digits and units, so a share or a time
// looks the same in each line. The JSON side bypasses them and stores plain doubles in SI units,
// with shares as fractions and null where the text has words such as "none" or "not reached". The
// order of the assignments matters there, because ordered_json keeps its fields in the order of
// insertion. lossesDocument() wraps the fields of addLossFiguresJson() between the description of
// the network and the inverse answers.
std::string shareText(long double value)
{
    char buffer[64];
    // The share comes in as a fraction: 0.9563 is printed as 95.630000 %.
    std::snprintf(buffer, sizeof buffer, "%.6f %%", double(100 * value));
    return buffer;
}

std::string secondsText(long double value)
{
    return EngineeringStr(double(value), "s", 7);
}

std::string ohmsText(long double value)
{
    return EngineeringStr(double(value), "\xCE\xA9", 6);
}

std::string qualityText(long double value)
{
    if (std::isinf(value))
        return "inf";
    // In long double: a Q from a resistance of 1e-310 ohms lies beyond the range of a double.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6Lg", value);
    return buffer;
}

void printLossNetwork(const DesignedNetwork &network, const NetworkLosses &losses,
                      std::ostream &out)
{
    // Where the energy starts is named by its part, L1 or C1, and goes into the headline of both
    // kinds of network.
    const char *start = losses.energyInL1 ? "L1" : "C1";
    if (network.higherOrder)
        out << "Losses of " << inSentence(higherOrderFacts(*higherOrderNetwork(network.kind())))
            << ", mode " << multiplierText(network.higherOrder->inputs.multipliers)
            << ", energy in " << start << '\n';
    else
        out << "Losses of the " << networkTitle(*fourthOrderDesign(network.kind()))
            << " design, energy in " << start << '\n';
    const std::vector<CoilLoss> coils = losses.coils();
    out << " ";
    // The separator is chosen by position, which gives one line such as "  R1 = ... (Q1 = ...), R2
    // = ... (Q2 = ...)". The single space written before the loop and the one in front of the
    // first R make up the indent.
    for (size_t j = 0; j < coils.size(); ++j) {
        const std::string number = std::to_string(j + 1);
        out << (j ? ", R" : " R") << number << " = " << ohmsText(coils[j].R) << " (Q" << number
            << " = " << qualityText(coils[j].Q) << ")";
    }
    // A load resistance of 0 stands for no load at all, not for a short circuit, so it is printed
    // as "none".
    out << "\n  load " << (losses.rload() > 0 ? ohmsText(losses.rload()) : std::string("none"))
        << ", streamers " << EngineeringStr(double(losses.streamer()), "F", 4) << " across "
        << outputCapacitanceText(losses) << '\n';
    out << "Lossless energy transfer time T: " << secondsText(losses.transferTime()) << '\n';
}

void printLossFigures(const LossAnalysis &a, std::ostream &out)
{
    out << "Output share at T: " << shareText(a.shareAtT) << "\n\n";
    out << "Peaks of the output share, 0 < t <= 1.5 T:\n";
    // The list is numbered from 1. bestIndex is printed below as it is, so it has to count from 1
    // as well to point at the right row.
    for (size_t i = 0; i < a.peaks.size(); ++i)
        out << "  " << (i + 1) << "  " << secondsText(a.peaks[i].time) << "  "
            << shareText(a.peaks[i].share) << '\n';
    // The first and the best peak are optional; without one its line is left out and the rest of
    // the report is unchanged.
    if (a.first)
        out << "First peak: " << shareText(a.first->share) << " at " << secondsText(a.first->time)
            << '\n';
    if (a.best)
        out << "Best peak: " << shareText(a.best->share) << " at " << secondsText(a.best->time)
            << " (peak " << a.bestIndex << ")\n";
    // What C1 holds at a zero is not left: in the asymmetrical design it is part of the output.
    out << "\nZeros of the current through C1 (a gap can open), share left in the network "
           "outside C1, share in C1:\n";
    for (const QuenchInstant &zero : a.currentZeros)
        out << "  " << secondsText(zero.time) << "  " << shareText(zero.trapped) << "  "
            << shareText(zero.inC1) << '\n';
    if (a.bestQuench)
        out << "Best quench: " << shareText(a.bestQuench->trapped) << " trapped at "
            << secondsText(a.bestQuench->time) << '\n';
    out << "\nLossy modes:\n";
    // A mode without loss has an infinite quality, which qualityText turns into "inf".
    for (const ModeFigures &mode : a.modes)
        out << "  f = " << EngineeringStr(double(mode.frequency), "Hz", 7)
            << ", Q = " << qualityText(mode.quality) << '\n';
}

namespace {

std::string answerText(const std::optional<long double> &value, bool resistance)
{
    // An empty answer means that no value reaches the target; `resistance` only picks the unit for
    // the others.
    if (!value)
        return "not reached";
    return resistance ? ohmsText(*value) : qualityText(*value);
}

ordered_json optionalNumber(const std::optional<long double> &value)
{
    // Both branches are wrapped in ordered_json because a double and nullptr have no common type
    // for the conditional operator.
    return value ? ordered_json(double(*value)) : ordered_json(nullptr);
}

} // namespace

void printInverseAnswers(const NetworkLosses &losses, const InverseAnswers &inv, std::ostream &out)
{
    out << "\nFor a best share of " << shareText(inv.target) << ":\n";
    // The 4th-order designs have two coils, so their output coil can be named Q2 outright. For the
    // other networks the number of coils is also the number of the last one: three coils give L3.
    if (losses.fourthOrder) {
        out << "  smallest Q2 with L1 as given: " << answerText(inv.smallestOutputQ, false) << '\n';
        out << "  smallest Q on both coils: " << answerText(inv.smallestEqualQ, false) << '\n';
    } else {
        out << "  smallest Q of L" << losses.coils().size()
            << " with the other coils as given: " << answerText(inv.smallestOutputQ, false) << '\n';
        out << "  smallest Q on every coil: " << answerText(inv.smallestEqualQ, false) << '\n';
    }
    out << "Load that halves the best share " << shareText(inv.unloadedShare)
        << " without load: " << answerText(inv.halvingLoad, true) << '\n';
}

// Adds its fields to a document the caller has already begun; fields with other names stay as they
// are.
void addLossFiguresJson(ordered_json &document, const LossAnalysis &a)
{
    document["transfer_time_s"] = double(a.transferTime);
    document["share_at_T"] = double(a.shareAtT);
    // A missing peak becomes null, so first_max and best are present in every document.
    const auto peak = [](const std::optional<SharePeak> &p) {
        return p ? ordered_json { { "t_s", double(p->time) }, { "share", double(p->share) } }
                 : ordered_json(nullptr);
    };
    document["first_max"] = peak(a.first);
    document["best"] = peak(a.best);
    // The index is added only to a real peak. Indexing a JSON null by a key turns it into an
    // object, so without this test a missing best peak would no longer be null.
    if (a.best)
        document["best"]["index"] = a.bestIndex;
    // Created as an array, so that an analysis without peaks gives [] and not null; the same holds
    // for the zeros and the modes below.
    ordered_json peaks = ordered_json::array();
    for (const SharePeak &p : a.peaks)
        peaks.push_back({ { "t_s", double(p.time) }, { "share", double(p.share) } });
    document["peaks"] = peaks;
    ordered_json zeros = ordered_json::array();
    for (const QuenchInstant &z : a.currentZeros)
        zeros.push_back({ { "t_s", double(z.time) },
                          { "trapped", double(z.trapped) },
                          { "in_C1", double(z.inC1) } });
    document["current_zeros"] = zeros;
    document["best_quench"] = a.bestQuench
        ? ordered_json { { "t_s", double(a.bestQuench->time) },
                         { "trapped", double(a.bestQuench->trapped) },
                         { "in_C1", double(a.bestQuench->inC1) } }
        : ordered_json(nullptr);
    ordered_json modes = ordered_json::array();
    // JSON has no infinity, so the Q of a mode without loss is written as null.
    for (const ModeFigures &m : a.modes)
        modes.push_back({ { "f_Hz", double(m.frequency) },
                          { "Q",
                            std::isinf(m.quality) ? ordered_json(nullptr)
                                                  : ordered_json(double(m.quality)) } });
    document["modes"] = modes;
}

ordered_json lossesDocument(const DesignedNetwork &network, const NetworkLosses &losses,
                            const LossAnalysis &analysis,
                            const std::optional<InverseAnswers> &inverse)
{
    ordered_json document;
    document["design"] = networkName(network.kind());
    // The field is absent, not null, for a 4th-order design.
    if (network.higherOrder)
        document["multipliers"] = network.higherOrder->inputs.multipliers;
    document["mode"] = losses.energyInL1 ? "l1" : "c1";
    // One entry per coil in coil order, so position 0 is R1. The quality factors of the coils,
    // which the text prints beside R, are not stored.
    ordered_json R = ordered_json::array();
    for (const CoilLoss &coil : losses.coils())
        R.push_back(double(coil.R));
    document["R_ohm"] = R;
    // As in the text, 0 means no load; null keeps a reader from taking it for a short circuit.
    document["rload_ohm"]
        = losses.rload() > 0 ? ordered_json(double(losses.rload())) : ordered_json(nullptr);
    document["streamer_F"] = double(losses.streamer());
    addLossFiguresJson(document, analysis);
    if (inverse) // the output coil's Q, the others as given: min_Q2 of the 4th-order designs
        document["inverse"] = { { "target", double(inverse->target) },
                                { losses.fourthOrder ? "min_Q2" : "min_Q_output",
                                  optionalNumber(inverse->smallestOutputQ) },
                                { "min_Q_equal", optionalNumber(inverse->smallestEqualQ) },
                                { "unloaded_share", double(inverse->unloadedShare) },
                                { "rload_halving_ohm", optionalNumber(inverse->halvingLoad) } };
    return document;
}

ordered_json lossTextsJson(const LossTexts &texts)
{
    // Created as an object, so that a design without losses gives {} and not null.
    ordered_json losses = ordered_json::object();
    for (size_t j = 0; j < largestCoilCount; ++j) {
        const std::string number = std::to_string(j + 1);
        // The texts are stored as JSON strings just as they were given, so no digit or unit is
        // lost to a conversion.
        if (texts.R[j])
            losses["R" + number] = *texts.R[j];
        if (texts.Q[j])
            losses["Q" + number] = *texts.Q[j];
    }
    if (texts.rload)
        losses["rload"] = *texts.rload;
    if (texts.streamer)
        losses["streamer"] = *texts.streamer;
    return losses;
}
