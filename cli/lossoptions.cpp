// SPDX-License-Identifier: GPL-3.0-or-later
#include "lossoptions.h"

#include "designoptions.h"

#include <CLI/CLI.hpp>

// Declares the loss options of a command, keeps what the user typed as text, and turns such texts
// into checked numbers. addTo() binds the members of LossOptions to the parser, which writes into
// them while parsing, so the object has to outlive that. The values stay texts so that over() can
// lay them on the texts of a design file before anything is converted. readLossTexts() then
// converts the merged texts and ends with a check against the number of coils, so a caller gets a
// complete set of inputs or an exception.
const char *const lossOptionsHelp
    = "Losses: a coil's Q is taken at its resonance with C1 (L1) or with the output "
      "capacitance\nof the design across L2 (C2; C3 beside C2 in series with C1 for the "
      "capacitive designs),\nR = sqrt(L/C)/Q. The load and the streamers lie across the "
      "output capacitor.";

const char *const higherOrderLossOptionsHelp
    = "Losses: the Q of a coil Lj is taken at its resonance with the capacitor Cj of its node "
      "(L1\nwith C1, each series coil with the capacitor it feeds, the magnifier's L2 with C2 and "
      "L3\nwith C3), R = sqrt(Lj/Cj)/Q. The load and the streamers lie across the output "
      "capacitor.";

const char *lossHelp(NetworkKind network)
{
    return fourthOrderDesign(network) ? lossOptionsHelp : higherOrderLossOptionsHelp;
}

namespace {

std::optional<long double> read(const std::string &option, const std::optional<std::string> &text,
                                Quantity quantity)
{
    // An option that was not given stays empty, which keeps it apart from a typed 0.
    if (!text)
        return std::nullopt;
    return readQuantityInput(option, *text, quantity).value();
}

// What a coil's Q is taken with, in the help of its option.
std::string qualityHelp(NetworkKind network, size_t coil)
{
    // Coils count from 0 in the arrays and from 1 in the names: coil 1 is L2.
    const std::string number = std::to_string(coil + 1);
    if (!fourthOrderDesign(network))
        return "quality factor of L" + number + " at its resonance with C" + number;
    return coil == 0 ? "quality factor of L1 at its resonance with C1"
                     : "quality factor of L2 at its resonance with the output capacitance";
}

} // namespace

void LossOptions::addTo(CLI::App &command, NetworkKind network)
{
    const char *const group = "Losses";
    // Slots of R and Q beyond the network's coil count get no option and stay empty.
    for (size_t j = 0; j < coilCount(network); ++j) {
        const std::string number = std::to_string(j + 1);
        CLI::Option *r
            = command
                  .add_option("--R" + number, R[j], "series resistance of L" + number + " in ohms")
                  ->type_name("OHMS")
                  ->group(group);
        command.add_option("--Q" + number, Q[j], qualityHelp(network, j))
            ->type_name("Q")
            ->excludes(r)
            ->group(group);
    }
    command.add_option("--rload", rload, "load resistance across the output capacitor in ohms")
        ->type_name("OHMS")
        ->group(group);
    command
        .add_option("--streamer", streamer,
                    "capacitance of the streamers in farads added to the output capacitor, "
                    "e.g. 5p")
        ->type_name("FARADS")
        ->group(group);
}

bool LossOptions::given() const
{
    return texts().any();
}

LossTexts LossOptions::texts() const
{
    LossTexts texts;
    texts.R = R;
    texts.Q = Q;
    texts.rload = rload;
    texts.streamer = streamer;
    return texts;
}

LossTexts LossOptions::over(const LossTexts &file) const
{
    // Starts as a copy of the file's texts, so whatever no option touches survives.
    LossTexts merged = file;
    for (size_t j = 0; j < largestCoilCount; ++j) {
        // R and Q of a coil are replaced as a pair, the empty one included. With Q1 = 200 in the
        // file and --R1 5 given, the result has R1 = 5 and no Q1; copying R1 alone would leave the
        // coil with both.
        if (R[j] || Q[j]) {
            merged.R[j] = R[j];
            merged.Q[j] = Q[j];
        }
    }
    if (rload)
        merged.rload = rload;
    if (streamer)
        merged.streamer = streamer;
    return merged;
}

NetworkLossInputs readLossTexts(const LossTexts &texts, size_t coils)
{
    NetworkLossInputs inputs;
    // Every slot is read, also those past `coils`, so a text a file holds for a further coil is
    // converted too and handed to the check.
    for (size_t j = 0; j < largestCoilCount; ++j) {
        const std::string number = std::to_string(j + 1);
        inputs.R[j] = read("--R" + number, texts.R[j], Quantity::Resistance);
        inputs.Q[j] = read("--Q" + number, texts.Q[j], Quantity::Number);
    }
    inputs.rload = read("--rload", texts.rload, Quantity::Resistance);
    // The streamer input is a plain number, not an optional: without a text it keeps the value
    // NetworkLossInputs starts with.
    if (const std::optional<long double> streamer
        = read("--streamer", texts.streamer, Quantity::Capacitance))
        inputs.streamer = *streamer;
    checkNetworkLossInputs(inputs, coils);
    return inputs;
}
