// SPDX-License-Identifier: GPL-3.0-or-later
#include "higherorderoptions.h"

#include "designoptions.h"
#include "higherorderfile.h"
#include "lossynetwork.h"
#include "numbertext.h"

#include <CLI/CLI.hpp>

// Declares the options of the higher-order subcommands on a CLI11 command and later turns their
// texts into checked inputs. Registration only binds each option to an optional string, so a text
// not given stays distinct from any value, and the options object must outlive the parse. Reading
// happens when the command runs: design inputs start from defaults, are replaced by a design file
// if one is named, and are then overridden option by option. Losses are read the same strict way
// and checked together against the network's coil count.
const char *const higherOrderLossOptionsHelp
    = "Losses: the Q of a coil Lj is taken at its resonance with the capacitor Cj of its node "
      "(L1\nwith C1, each series coil with the capacitor it feeds, the magnifier's L2 with C2 and "
      "L3\nwith C3), R = sqrt(Lj/Cj)/Q. The load and the streamers lie across the output "
      "capacitor.";

namespace {

// Keeps "not given" apart from a given zero: a missing text returns nullopt, while "0" is read
// like any other number.
std::optional<long double> readLoss(const std::string &option,
                                    const std::optional<std::string> &text, Quantity quantity)
{
    if (!text)
        return std::nullopt;
    return readQuantityInput(option, *text, quantity).value();
}

} // namespace

void HigherOrderLossOptions::addTo(CLI::App &command, size_t coils)
{
    const char *const group = "Losses";
    // coils must not exceed largestHigherOrderCoils, the size of R and Q. Slots past it get no
    // option and so stay empty.
    for (size_t j = 0; j < coils; ++j) {
        const std::string number = std::to_string(j + 1);
        CLI::Option *r
            = command
                  .add_option("--R" + number, R[j], "series resistance of L" + number + " in ohms")
                  ->type_name("OHMS")
                  ->group(group);
        // R and Q are two ways to state one loss, R = sqrt(L/C)/Q: where sqrt(L2/C2) is 100 ohms,
        // --Q2 50 means the same as --R2 2. CLI11 applies excludes in both directions, so
        // declaring it on Q alone refuses the pair in either order.
        command
            .add_option("--Q" + number, Q[j],
                        "quality factor of L" + number + " at its resonance with C" + number)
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

bool HigherOrderLossOptions::given() const
{
    // Tests whether a text is present, not its value, so --R1 0 counts as given.
    for (size_t j = 0; j < largestHigherOrderCoils; ++j)
        if (R[j] || Q[j])
            return true;
    return rload || streamer;
}

HigherOrderLossInputs HigherOrderLossOptions::inputs(size_t coils) const
{
    HigherOrderLossInputs in;
    // Runs over all slots rather than the first coils; those without an option are empty and read
    // as nullopt. The option name is rebuilt here as addTo built it, so that an error names what
    // the user typed.
    for (size_t j = 0; j < largestHigherOrderCoils; ++j) {
        const std::string number = std::to_string(j + 1);
        in.R[j] = readLoss("--R" + number, R[j], Quantity::Resistance);
        in.Q[j] = readLoss("--Q" + number, Q[j], Quantity::Number);
    }
    in.rload = readLoss("--rload", rload, Quantity::Resistance);
    // in.streamer is a plain number rather than an optional, so it is assigned only when the
    // option is given and otherwise keeps its default.
    if (const std::optional<long double> value
        = readLoss("--streamer", streamer, Quantity::Capacitance))
        in.streamer = *value;
    // Comes after all the reads, so a text that is no number is reported before any value is
    // judged against the network.
    checkHigherOrderLossInputs(in, coils);
    return in;
}

// The index is the multiplier's place in HigherOrderInputs::multipliers. Registration and reading
// both build the option name from this table, so its order must match the vector's.
const char *const multiplierNames[4] = { "k", "l", "m", "n" };
namespace {

const char *const ordinalNames[] = { "first", "second", "third", "fourth" };

} // namespace

std::string inSentence(const HigherOrderNetworkFacts &facts)
{
    std::string title = facts.title;
    // Lowers only a first letter from A to Z, by its distance from 'A'; a title that starts with
    // anything else is left as it is.
    if (!title.empty() && title[0] >= 'A' && title[0] <= 'Z')
        title[0] = char(title[0] - 'A' + 'a');
    return "the " + title;
}

std::string outputCoilName(HigherOrderNetwork network)
{
    return "L" + std::to_string(outputCoilNumber(network));
}

HigherOrderInputs readHigherOrderInputs(const HigherOrderOptions &o)
{
    // Without --mode this is EnergyInC1, which here is only a starting point and not a request;
    // the later steps test o.mode before they let it override a file.
    const TransferMode mode
        = o.mode && *o.mode == "l1" ? TransferMode::EnergyInL1 : TransferMode::EnergyInC1;
    HigherOrderInputs in = defaultHigherOrderInputs(o.network, mode);
    // The file replaces the defaults as a whole, so this must come before any option is applied.
    if (!o.designFile.empty()) {
        in = readHigherOrderDesignFile(o.designFile, o.network);
        // Another mode than the file's starts from the smallest multipliers of that mode.
        if (o.mode && in.mode != mode)
            in.multipliers = defaultHigherOrderInputs(o.network, mode).multipliers;
    }
    // Follows the reset of the multipliers above, so a multiplier given on the command line
    // survives a change of mode. Those not given keep the file's or the default value.
    for (size_t i = 0; i < in.multipliers.size(); ++i) {
        const std::optional<std::string> &text = o.multipliers[i];
        if (!text)
            continue;
        const NumberTextCheck check = checkWholeText(*text);
        const std::string option = std::string("--") + multiplierNames[i];
        if (!check.passed())
            throw DesignInputError(option, *text, describeWholeTextFault(*text, check), check);
        // Reads the text that the check handed back, not the raw option, so it must stay behind
        // the passed() test.
        in.multipliers[i] = readWholeText(check.text);
    }
    if (o.C1)
        in.C1 = readQuantityInput("--C1", *o.C1, Quantity::Capacitance);
    if (o.outputCoil)
        in.outputCoil = readQuantityInput("--" + outputCoilName(o.network), *o.outputCoil,
                                          Quantity::Inductance);
    if (o.topLoad)
        in.topLoad = readQuantityInput("--C3", *o.topLoad, Quantity::Capacitance);
    if (o.v1)
        in.v1 = readQuantityInput("--v1", *o.v1, Quantity::Voltage);
    if (o.i1)
        in.i1 = readQuantityInput("--i1", *o.i1, Quantity::Current);
    // Guarded because mode is EnergyInC1 when the option is absent: assigning it always would undo
    // the mode of a design file with its energy in L1.
    if (o.mode)
        in.mode = mode;
    return in;
}

void addHigherOrderInputOptions(CLI::App &command, HigherOrderOptions &o)
{
    const char *const group = "Design inputs";
    // One multiplier per node. The count also indexes multiplierNames and ordinalNames, so a
    // network with more than four nodes needs both tables and o.multipliers extended.
    const int count = higherOrderFacts(o.network).nodes;
    for (int i = 0; i < count; ++i) {
        // The help derives the defaults from the index: for i = 2 it reads "multiplier m of the
        // third natural frequency (default 3, from L1 5)".
        command
            .add_option(std::string("--") + multiplierNames[i], o.multipliers[i],
                        std::string("multiplier ") + multiplierNames[i] + " of the "
                            + ordinalNames[i] + " natural frequency (default "
                            + std::to_string(i + 1) + ", from L1 " + std::to_string(2 * i + 1)
                            + ")")
            ->type_name("WHOLE")
            ->group(group);
    }
    command.add_option("--C1", o.C1, "C1 in farads (default 1e-9)")
        ->type_name("NUMBER")
        ->group(group);
    const std::string coil = outputCoilName(o.network);
    command
        .add_option("--" + coil, o.outputCoil,
                    "the output coil " + coil + " in henries (default 28.2e-3)")
        ->type_name("NUMBER")
        ->group(group);
    if (o.network == HigherOrderNetwork::Magnifier)
        command.add_option("--C3", o.topLoad, "the top load C3 in farads (default 15e-12)")
            ->type_name("NUMBER")
            ->group(group);
    command.add_option("--v1", o.v1, "the charge of C1 in volts at the start (default 5000)")
        ->type_name("NUMBER")
        ->group(group);
    command
        .add_option("--i1", o.i1,
                    "the current in L1 in amperes at the start, energy in L1 "
                    "(default 10)")
        ->type_name("NUMBER")
        ->group(group);
    // The validator's own description is emptied because type_name already shows c1|l1 in the
    // help.
    command
        .add_option("--mode", o.mode,
                    "c1: energy in C1 (default), l1: energy in L1, each all in the last capacitor "
                    "at T")
        ->type_name("c1|l1")
        ->check(CLI::IsMember({ "c1", "l1" }).description(""))
        ->group(group);
}
