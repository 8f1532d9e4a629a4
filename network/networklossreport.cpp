// SPDX-License-Identifier: GPL-3.0-or-later
// The report of tav4 losses for any network.
#include "networklossreport.h"

#include "engineering.h"
#include "figuretext.h"
#include "lossreport.h"
#include "networkreport.h"

using nlohmann::ordered_json;

namespace {

// Turns a designed network, its losses and their analysis into report lines and JSON. The small
// text helpers word the coils and the output losses once, so that lossNetworkLines and
// lossesUsedText agree; lossesReportLines and lossesDocument add the figures and, when asked for,
// the inverse answers. The network and the losses are passed separately and must belong to the
// same design.
std::string ohmsText(long double value)
{
    return EngineeringStr(double(value), "\xCE\xA9", 6);
}

std::string streamerText(const NetworkLosses &losses)
{
    return EngineeringStr(double(losses.streamer()), "F", 4);
}

// "R1 = 39.8278 Ω (Q1 = 100), R2 = 88.5061 Ω (Q2 = 100)".
std::string coilLossesText(const NetworkLosses &losses)
{
    const std::vector<CoilLoss> coils = losses.coils();
    std::string text;
    for (size_t j = 0; j < coils.size(); ++j) {
        const std::string number = std::to_string(j + 1);
        text += (j ? ", R" : "R") + number + " = " + ohmsText(coils[j].R) + " (Q" + number + " = "
            + qualityText(coils[j].Q) + ")";
    }
    return text;
}

// "load none, streamers 5.000 pF".
std::string outputLossesText(const NetworkLosses &losses)
{
    // A load of 0 ohms stands for no load, so it is worded as "none"; printed as a number it would
    // read as a short circuit.
    return "load " + (losses.rload() > 0 ? ohmsText(losses.rload()) : "none") + ", streamers "
        + streamerText(losses);
}

} // namespace

std::vector<std::string> lossNetworkLines(const DesignedNetwork &network,
                                          const NetworkLosses &losses)
{
    return {
        "Losses of " + networkPhrase(network) + ", energy in " + (losses.energyInL1 ? "L1" : "C1"),
        "  " + coilLossesText(losses),
        "  " + outputLossesText(losses) + " across " + outputCapacitanceText(losses),
        "Lossless energy transfer time T: " + EngineeringStr(double(losses.transferTime()), "s", 7)
    };
}

std::string lossesUsedText(const NetworkLosses &losses)
{
    // Q needs no test of its own, since coils() derives it from R: a coil without resistance has
    // no loss.
    bool any = losses.rload() > 0 || losses.streamer() > 0;
    for (const CoilLoss &coil : losses.coils())
        any = any || coil.R > 0;
    if (!any)
        return "lossless";
    return coilLossesText(losses) + ", " + outputLossesText(losses);
}

std::vector<std::string> lossesReportLines(const DesignedNetwork &network,
                                           const NetworkLosses &losses,
                                           const LossAnalysis &analysis,
                                           const std::optional<InverseAnswers> &inverse)
{
    std::vector<std::string> lines = lossNetworkLines(network, losses);
    // The lines can be moved out because the returned vector is a temporary that lives as long as
    // the loop.
    for (std::string &line : lossFigureLines(analysis, network.kind() == NetworkKind::Asymmetrical))
        lines.push_back(std::move(line));
    if (inverse) {
        // An empty line sets the inverse answers apart from the figures.
        lines.emplace_back();
        for (std::string &line : inverseAnswerLines(*inverse, losses.coils().size()))
            lines.push_back(std::move(line));
    }
    return lines;
}

// ordered_json keeps the order of insertion, so the order of these statements is the order of the
// keys in the output.
ordered_json lossesDocument(const DesignedNetwork &network, const NetworkLosses &losses,
                            const LossAnalysis &analysis,
                            const std::optional<InverseAnswers> &inverse)
{
    ordered_json document = analysisDocument(network);
    // One entry for each coil, R1 first; a coil without loss is written as 0, which keeps the
    // places in step with the coil numbers.
    ordered_json R = ordered_json::array();
    for (const CoilLoss &coil : losses.coils())
        R.push_back(double(coil.R));
    document["R_ohm"] = R;
    // No load is written as null, while streamers that are absent are written as the number 0.
    document["rload_ohm"]
        = losses.rload() > 0 ? ordered_json(double(losses.rload())) : ordered_json(nullptr);
    document["streamer_F"] = double(losses.streamer());
    addLossFiguresJson(document, analysis);
    // The key is left out, not set to null, when no inverse question was asked.
    if (inverse)
        document["inverse"] = inverseJson(*inverse);
    return document;
}

// Passes on the loss inputs as they were given, without reading them as numbers. Only those
// present get a key: a Q of "100" for the second coil alone gives {"Q2": "100"}.
ordered_json lossTextsJson(const LossTexts &texts)
{
    // Made an object at once so that no losses give {}; a default ordered_json would be null.
    ordered_json losses = ordered_json::object();
    // Goes through every coil number the texts can hold, whatever the network has, as no network
    // is known here.
    for (size_t j = 0; j < largestCoilCount; ++j) {
        const std::string number = std::to_string(j + 1);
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
