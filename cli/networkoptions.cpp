// SPDX-License-Identifier: GPL-3.0-or-later
#include "networkoptions.h"

#include "designfile.h"
#include "filearguments.h"
#include "inputnames.h"
#include "latin1text.h"
#include "numbertext.h"

#include <CLI/CLI.hpp>

// Turns the options of a command, and a design file if one is named, into a single description of
// a design. `network` is set for the subcommand of a higher-order network and empty for the
// 4th-order command, and it decides which options addTo() registers. After parsing, description()
// reads the file, compares its network with the one asked for, and lays the given options over the
// file's texts. A command without a fixed network calls requireDesign() first, because
// description() needs a name or a file to know the network. Losses stay texts until lossInputsOf()
// converts them.
const char *const higherOrderRuleHelp
    = "From C1 the multipliers rise, every step between neighbours is odd (1:2:3, 2:3:4,\n"
      "1:2:5, 1:4:5, 3:4:9, 1:2:3:4) and they have no common factor; the energy is all in the\n"
      "last capacitor at T = pi/w0. From L1 (--mode l1) the multipliers are odd and every step\n"
      "is 2 modulo 4 (1:3:5, 3:5:7, 1:3:9, 1:3:5:7); T = pi/(2 w0).";

namespace {

// Indexed by node, so a network with more than four nodes would need further names here.
const char *const ordinalNames[] = { "first", "second", "third", "fourth" };

void addHigherOrderInputs(CLI::App &command, HigherOrderNetwork network,
                          HigherOrderOptionTexts &texts)
{
    const char *const group = "Design inputs";
    const int count = higherOrderFacts(network).nodes;
    // The defaults in the help follow from the position: the third multiplier has i = 2, which
    // gives 3 from C1 and 5 from L1, as in 1:2:3 and 1:3:5.
    for (int i = 0; i < count; ++i) {
        command
            .add_option(
                std::string("--") + multiplierNames[size_t(i)], texts.multipliers[size_t(i)],
                std::string("multiplier ") + multiplierNames[size_t(i)] + " of the "
                    + ordinalNames[i] + " natural frequency (default " + std::to_string(i + 1)
                    + ", from L1 " + std::to_string(2 * i + 1) + ")")
            ->type_name("WHOLE")
            ->group(group);
    }
    command.add_option("--C1", texts.C1, "C1 in farads (default 1e-9)")
        ->type_name("NUMBER")
        ->group(group);
    // The name of this option depends on the network: with an output coil number of 3 it is --L3.
    const std::string coil = "L" + std::to_string(outputCoilNumber(network));
    command
        .add_option("--" + coil, texts.outputCoil,
                    "the output coil " + coil + " in henries (default 28.2e-3)")
        ->type_name("NUMBER")
        ->group(group);
    // For the other networks topLoad has no option and stays empty.
    if (network == HigherOrderNetwork::Magnifier)
        command.add_option("--C3", texts.topLoad, "the top load C3 in farads (default 15e-12)")
            ->type_name("NUMBER")
            ->group(group);
    command.add_option("--v1", texts.v1, "the charge of C1 in volts at the start (default 5000)")
        ->type_name("NUMBER")
        ->group(group);
    command
        .add_option("--i1", texts.i1,
                    "the current in L1 in amperes at the start, energy in L1 "
                    "(default 10)")
        ->type_name("NUMBER")
        ->group(group);
}

void addHigherOrderModeOptions(CLI::App &command, DesignOptions &inputs)
{
    const char *const group = "Design inputs";
    // The empty description keeps CLI11 from adding the list of accepted values to the help, where
    // type_name already shows them.
    command
        .add_option("--mode", inputs.given.mode,
                    "c1: energy in C1 (default), l1: energy in L1, each all in the last capacitor "
                    "at T")
        ->type_name("c1|l1")
        ->check(CLI::IsMember({ "c1", "l1" }).description(""))
        ->group(group);
    // The last accepted text is split into two literals because A is a hexadecimal digit: written
    // in one piece, it would be read as part of the escape before it.
    command
        .add_option("--currents", inputs.given.currents,
                    std::string("unit of the currents of a saved design file (default ")
                        + currentUnitName(defaultCurrentUnit) + "); the picture shows the voltages")
        ->type_name("A|mA|uA")
        ->check(CLI::IsMember({ "A", "mA", "uA",
                                "\xC2\xB5"
                                "A" })
                    .description(""))
        ->group(group);
    command
        .add_flag("--as-typed", inputs.asTyped,
                  "read the number texts exactly as the main window reads typed text")
        ->group(group);
}

// A text of an option as the inputs hold it: checked strictly and in its plain form (a unit
// turned into its exponent), or as typed (Latin-1).
std::string optionText(const std::string &option, const std::string &text,
                       const HigherOrderTextField &field, bool asTyped)
{
    // As typed, the text is only converted to Latin-1; the strict check below is skipped and
    // nothing is thrown here.
    if (asTyped)
        return utf8ToLatin1(text);
    // Multipliers have to be whole numbers, the other fields are quantities with a unit of their
    // own; the same choice is made again for the message of a fault.
    const NumberTextCheck check
        = field.whole ? checkWholeText(text) : checkQuantityText(text, field.quantity);
    if (!check.passed())
        throw DesignInputError(option, text,
                               field.whole ? describeWholeTextFault(text, check)
                                           : describeQuantityTextFault(text, check, field.quantity),
                               check);
    // The text of the check is returned and not the one given, so a unit has already become an
    // exponent in what is stored.
    return check.text;
}

// The options of `o` that a higher-order network has no input for: --L2, --a, --C2.
const char *fourthOrderOnlyOption(const DesignOptions &o)
{
    // Returns the first such option in the order of inputFields, or nullptr if none was given. The
    // result points into that table, not at the local string.
    for (size_t i = 0; i < inputFields.size(); ++i) {
        const std::string name = inputFields[i].name;
        if (o.given.numbers[i] && (name == "L2" || name == "a" || name == "C2"))
            return inputFields[i].name;
    }
    return nullptr;
}

// The 4th-order command's texts that a higher-order network shares: k, l, C1, v1, i1.
HigherOrderOptionTexts sharedTexts(const DesignOptions &o)
{
    // k and l fill the first two multipliers. Further ones stay empty and so keep the file's
    // values: --k 1 on a file with 2:3:4 gives 1:3:4.
    HigherOrderOptionTexts texts;
    for (size_t i = 0; i < inputFields.size(); ++i) {
        const std::optional<std::string> &given = o.given.numbers[i];
        const std::string name = inputFields[i].name;
        if (name == "k")
            texts.multipliers[0] = given;
        else if (name == "l")
            texts.multipliers[1] = given;
        else if (name == "C1")
            texts.C1 = given;
        else if (name == "v1")
            texts.v1 = given;
        else if (name == "i1")
            texts.i1 = given;
    }
    return texts;
}

DesignFile higherOrderDescription(HigherOrderNetwork network, const DesignOptions &o,
                                  const HigherOrderOptionTexts &given, const LossOptions &losses,
                                  const DesignFile *file)
{
    // Starts as a copy of the file, or from the defaults of DesignFile, so that a text no option
    // replaces is kept.
    DesignFile d;
    if (file)
        d = *file;
    d.network = networkKind(network);
    HigherOrderTexts &texts = d.higherOrder;
    // The mode has to come before the multipliers given as options, because a change of mode
    // resets all of them. With a file of 2:3:4 from C1, --mode l1 first puts the smallest set of
    // that mode in place, and a multiplier given beside it then replaces its own entry. The same
    // mode as the file's leaves its multipliers alone.
    if (o.given.mode) {
        const TransferMode mode = *transferModeNamed(*o.given.mode);
        // Another mode than the file's starts from the smallest multipliers of that mode.
        if (mode != texts.mode) {
            const HigherOrderTexts first = defaultHigherOrderTexts(mode);
            for (std::string HigherOrderTexts::*multiplier : multiplierTexts)
                texts.*multiplier = first.*multiplier;
            texts.mode = mode;
        }
    }
    // Only the fields this network has are visited. Each is matched to its option by comparing
    // pointers to members, so a new field needs a line here before its option has any effect.
    for (const HigherOrderTextField &field : higherOrderTextFields(network)) {
        const std::optional<std::string> *text = nullptr;
        for (size_t i = 0; i < multiplierTexts.size(); ++i)
            if (field.text == multiplierTexts[i])
                text = &given.multipliers[i];
        if (field.text == &HigherOrderTexts::C1)
            text = &given.C1;
        else if (field.text == &HigherOrderTexts::outputCoil)
            text = &given.outputCoil;
        else if (field.text == &HigherOrderTexts::topLoad)
            text = &given.topLoad;
        else if (field.text == &HigherOrderTexts::v1)
            text = &given.v1;
        else if (field.text == &HigherOrderTexts::i1)
            text = &given.i1;
        // Two tests: the pointer is null for a field without an option here, and the optional is
        // empty for an option not given. In both cases the text already in place stays.
        if (text && *text)
            texts.*field.text = optionText("--" + field.name, **text, field, o.asTyped);
    }
    if (o.given.currents)
        d.currentUnit = *currentUnitNamed(*o.given.currents);
    // Without a file the options are laid over empty texts, so just the losses given remain.
    d.losses = losses.over(file ? file->losses : LossTexts {});
    return d;
}

} // namespace

void NetworkOptions::addTo(CLI::App &command, bool withLosses)
{
    if (network) {
        addHigherOrderInputs(command, *network, higherOrder);
        addHigherOrderModeOptions(command, inputs);
    } else {
        addDesignArgument(command, design);
        inputs.addTo(command);
    }
    // The design's name is not known before parsing, so LowPass is passed for all 4th-order
    // designs; addTo() uses it for the number of coils and the wording of the help.
    if (withLosses)
        losses.addTo(command, network ? networkKind(*network) : NetworkKind::LowPass);
}

CLI::Option *NetworkOptions::addFileOption(CLI::App &command, const std::string &help)
{
    // An empty designFile means "no file" to requireDesign() and description(), so an empty name
    // has to be refused here or it would pass for an option not given.
    return refuseEmptyName(command.add_option("--file", designFile, help))
        ->type_name("FILE")
        ->group("Design files");
}

std::optional<NetworkKind> NetworkOptions::namedNetwork() const
{
    // A fixed network takes precedence; otherwise the design's name decides, and without a known
    // name the result is empty and the file has to supply the network.
    if (network)
        return networkKind(*network);
    if (const DesignNames *named = designNamed(design))
        return networkKind(named->kind);
    return std::nullopt;
}

void NetworkOptions::requireDesign() const
{
    if (!network && design.empty() && designFile.empty())
        throw CLI::RequiredError("DESIGN");
}

DesignFile NetworkOptions::description(const std::string &command) const
{
    std::optional<DesignFile> file;
    if (!designFile.empty())
        file = readDesignFile(designFile);
    const std::optional<NetworkKind> named = namedNetwork();
    // A file of another network is refused if either side is of higher order, since their inputs
    // differ. Two different 4th-order designs are let through: the file then supplies the texts
    // and the name on the command line supplies the design.
    if (file && named && file->network != *named && (network || higherOrderNetwork(file->network)))
        throw DesignFileError(otherNetworkMessage(designFile, file->network, command));
    // The name on the command line goes before the file's network.
    const NetworkKind kind = named ? *named : file->network;
    if (network)
        return higherOrderDescription(*network, inputs, higherOrder, losses,
                                      file ? &*file : nullptr);
    if (const std::optional<HigherOrderNetwork> higher = higherOrderNetwork(kind)) {
        // The command of the 4th-order designs with a higher-order network's file: the inputs
        // the networks share apply to it, the others have no place.
        if (const char *option = fourthOrderOnlyOption(inputs))
            throw DesignFileError("Design file \"" + designFile + "\" holds a " + networkName(kind)
                                  + " design, which takes no --" + option + ": run " + command + " "
                                  + networkName(kind) + " --file FILE");
        return higherOrderDescription(*higher, inputs, sharedTexts(inputs), losses, &*file);
    }
    DesignFile d;
    // Carries the file's texts and current unit into designInputs() as the values to start from;
    // without a file it keeps its own defaults.
    DesignInputs start;
    if (file) {
        d = *file;
        start.texts = file->texts;
        start.currents = file->currentUnit;
    }
    // Set after the copy of the file, which would otherwise bring back the file's design where
    // another 4th-order design was named.
    d.network = kind;
    const DesignInputs read = designInputs(inputs.given, inputs.asTyped, "--", start);
    d.texts = read.texts;
    d.currentUnit = read.currents;
    d.losses = losses.over(file ? file->losses : LossTexts {});
    return d;
}

NetworkLossInputs lossInputsOf(const DesignDescription &description)
{
    // The coil count is that of the resolved network, so the losses are checked against the design
    // that is really used; faults are thrown as readLossTexts() throws them.
    return readLossTexts(description.losses, coilCount(description.network));
}
