// SPDX-License-Identifier: GPL-3.0-or-later
#include "lossoptions.h"

#include "designoptions.h"

#include <CLI/CLI.hpp>

const char *const lossOptionsHelp
    = "Losses: a coil's Q is taken at its resonance with C1 (L1) or with the output "
      "capacitance\nof the design across L2 (C2; C3 beside C2 in series with C1 for the "
      "capacitive designs),\nR = sqrt(L/C)/Q. The load and the streamers lie across the "
      "output capacitor.";

namespace {

std::optional<long double> read(const char *option, const std::optional<std::string> &text,
                                Quantity quantity)
{
    if (!text)
        return std::nullopt;
    return readQuantityInput(option, *text, quantity).value();
}

} // namespace

void LossOptions::addTo(CLI::App &command)
{
    const char *const group = "Losses";
    CLI::Option *r1 = command.add_option("--R1", R1, "series resistance of L1 in ohms")
                          ->type_name("OHMS")
                          ->group(group);
    command.add_option("--Q1", Q1, "quality factor of L1 at its resonance with C1")
        ->type_name("Q")
        ->excludes(r1)
        ->group(group);
    CLI::Option *r2 = command.add_option("--R2", R2, "series resistance of L2 in ohms")
                          ->type_name("OHMS")
                          ->group(group);
    command
        .add_option("--Q2", Q2, "quality factor of L2 at its resonance with the output capacitance")
        ->type_name("Q")
        ->excludes(r2)
        ->group(group);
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

LossInputs LossOptions::inputs() const
{
    LossInputs inputs;
    inputs.R1 = read("--R1", R1, Quantity::Resistance);
    inputs.Q1 = read("--Q1", Q1, Quantity::Number);
    inputs.R2 = read("--R2", R2, Quantity::Resistance);
    inputs.Q2 = read("--Q2", Q2, Quantity::Number);
    inputs.rload = read("--rload", rload, Quantity::Resistance);
    if (const std::optional<long double> streamerValue
        = read("--streamer", streamer, Quantity::Capacitance))
        inputs.streamer = *streamerValue;
    checkLossInputs(inputs);
    return inputs;
}

LossOptions LossOptions::over(const LossTexts &file) const
{
    LossOptions merged;
    merged.R1 = R1 || Q1 ? R1 : file.R1;
    merged.Q1 = R1 || Q1 ? Q1 : file.Q1;
    merged.R2 = R2 || Q2 ? R2 : file.R2;
    merged.Q2 = R2 || Q2 ? Q2 : file.Q2;
    merged.rload = rload ? rload : file.rload;
    merged.streamer = streamer ? streamer : file.streamer;
    return merged;
}
