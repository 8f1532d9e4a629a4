// SPDX-License-Identifier: GPL-3.0-or-later
#include "designoptions.h"

#include "designs.h"
#include "exitstatus.h"
#include "latin1text.h"

#include <CLI/CLI.hpp>

#include <ostream>

// A macro rather than a constant, because only literals are joined at compile time, and both help
// texts below need the same beginning. It ends without a full stop so that each can add its own
// ending.
#define TAV4_NUMBER_TEXTS                                                                          \
    "Numbers: 28.2e-3, .5, -4, or with one SI prefix instead of an exponent: p n u (or \xC2\xB5) " \
    "m\n"                                                                                          \
    "k M G, so 1n is 1e-9 and 28.2m is 28.2e-3; M is mega (1e6), not milli. A number may end\n"    \
    "in its quantity's unit, after the prefix: 20nF, 28.2mH, 2kV, 10m\xCE\xA9 (or 10mohm), "       \
    "300kHz,\n"                                                                                    \
    "12us, 2GV/s; a share or a percentage may end in % (90% is 0.9). Multipliers are whole\n"      \
    "numbers, or $ and hexadecimal digits. Any other text is refused"

const char *const numberTextHelp = TAV4_NUMBER_TEXTS ", unless --as-typed: then\n"
                                                     "it is read as the main window reads what "
                                                     "is typed into it.";
const char *const strictNumberTextHelp = TAV4_NUMBER_TEXTS ".";

#undef TAV4_NUMBER_TEXTS

const char *const coilLengthHelp
    = "Lengths: a bare number is metres, or it ends in mm, cm or in: 160mm, 16cm, 6.3in or 0.16;\n"
      "a lone m is refused, being metres or milli. Every diameter is measured to the wire centres.";

std::string shown(const std::string &text)
{
    // One '?' stands for each control character, whatever its length in bytes, which keeps the
    // caret of reportInputError in line with the text.
    std::string visible;
    visible.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
        // below 0x20, turning every non-ASCII letter into '?'.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            visible += '?';
        } else if (c == 0xC2 && i + 1 < text.size()
                   && static_cast<unsigned char>(text[i + 1]) >= 0x80
                   && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // Both bytes of the pair are used up, so C2 85 gives a single '?'. The micro sign, C2
            // B5, lies above 9F and is copied unchanged.
            visible += '?'; // U+0080 to U+009F, the C1 controls in UTF-8
            ++i;
        } else {
            visible += text[i];
        }
    }
    return visible;
}

int reportInputError(const char *command, const DesignInputError &error, std::ostream &err)
{
    err << command << ": " << shown(error.message()) << '\n';
    // Errors for a mode or a current unit are thrown without a check, so they get the message line
    // alone.
    if (error.check()) {
        const std::string &text = error.text();
        // The position counts bytes but the caret needs characters, so UTF-8 continuation bytes
        // (10xxxxxx) are left out. In "28µ5" with the 5 at fault, position 4 gives column 3, and
        // the caret follows 4 + 3 = 7 spaces. The bound on the text's size lets a position at its
        // end put the caret just behind the last character.
        size_t column = 0; // characters before the unusable one
        for (size_t i = 0; i < error.check()->position && i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
                ++column;
        }
        err << "    " << shown(text) << '\n' << std::string(4 + column, ' ') << "^\n";
    }
    return exitstatus::usage;
}

DesignInputs designInputs(const DesignInputTexts &given, bool asTyped, const char *prefix,
                          const DesignInputs &defaults)
{
    // Starts from the defaults and overwrites only what was given, so an absent option or column
    // keeps its default.
    DesignInputs inputs = defaults;
    for (size_t i = 0; i < inputFields.size(); ++i) {
        // The same index serves `given.numbers` and inputFields, so whoever fills the array has to
        // follow the field order, as DesignOptions::addTo does.
        const std::optional<std::string> &text = given.numbers[i];
        if (!text)
            continue;
        const InputField &field = inputFields[i];
        // Skips the strict check altogether: the text is only converted to Latin-1, and no
        // DesignInputError for its content is thrown here. The mode and the currents below are
        // checked either way.
        if (asTyped) {
            inputs.texts.*field.text = utf8ToLatin1(*text);
            continue;
        }
        const NumberTextCheck check
            = field.whole ? checkWholeText(*text) : checkQuantityText(*text, field.quantity);
        // The first failing field in field order ends the reading, so one error is reported at a
        // time. The check goes along to place the caret.
        if (!check.passed())
            throw DesignInputError(prefix + std::string(field.name), *text,
                                   field.whole
                                       ? describeWholeTextFault(*text, check)
                                       : describeQuantityTextFault(*text, check, field.quantity),
                                   check);
        // Takes the plain form produced by the check, not the text as given, which may carry a
        // prefix or a unit.
        inputs.texts.*field.text = check.text;
    }
    // For the command-line option CLI11 has already limited the names; this test serves callers
    // that fill DesignInputTexts in another way.
    if (given.mode) {
        const std::optional<TransferMode> mode = transferModeNamed(*given.mode);
        if (!mode)
            throw DesignInputError(prefix + std::string("mode"), *given.mode,
                                   "the mode is c1 (energy in C1) or l1 (energy in L1)");
        inputs.texts.transferMode = *mode;
    }
    if (given.currents) {
        const std::optional<CurrentUnit> unit = currentUnitNamed(*given.currents);
        if (!unit)
            throw DesignInputError(prefix + std::string("currents"), *given.currents,
                                   "the unit of the currents is A, mA or uA");
        inputs.currents = *unit;
    }
    return inputs;
}

CLI::Option *addDesignArgument(CLI::App &command, std::string &design)
{
    // The accepted names come from designKinds, while the help below lists them by hand, so a new
    // design needs both.
    std::vector<std::string> names;
    for (const DesignNames &procedure : designKinds)
        names.emplace_back(procedure.name);
    return command
        .add_option("DESIGN", design, "lowpass, asymmetrical, symmetrical or transformer")
        ->type_name("")
        ->check(CLI::IsMember(names));
}

// CLI11 keeps references to the members of this object, so it must stay in place until the command
// line is parsed.
void DesignOptions::addTo(CLI::App &command)
{
    const char *const group = "Design inputs";
    // No validator is attached to the numbers: designInputs checks them later, when it knows
    // whether --as-typed was given. The optional strings stay empty for options not used, which is
    // how a default is told from a given text.
    for (size_t i = 0; i < inputFields.size(); ++i) {
        const InputField &field = inputFields[i];
        const std::string help
            = std::string(field.meaning) + " (default " + defaultText(field) + ")";
        command.add_option(std::string("--") + field.name, given.numbers[i], help)
            ->type_name(field.whole ? "WHOLE" : "NUMBER")
            ->group(group);
    }
    // Asks a freshly made InputTexts for its mode, so the "(default)" in the help follows the real
    // initial value.
    const bool l1First = InputTexts {}.transferMode == TransferMode::EnergyInL1;
    command
        .add_option("--mode", given.mode,
                    l1First ? "c1: energy in C1, l1: energy in L1 (default)"
                            : "c1: energy in C1 (default), l1: energy in L1")
        ->type_name("c1|l1")
        ->check(CLI::IsMember({ "c1", "l1" }).description(""))
        ->group(group);
    // The micro sign and the A are separate literals because a hex escape takes in every hex digit
    // that follows, and A is one. The empty description keeps the validator's own list out of the
    // help, where the type name already shows the choices.
    command
        .add_option("--currents", given.currents,
                    std::string("unit of the plotted currents (default ")
                        + currentUnitName(defaultCurrentUnit) + ")")
        ->type_name("A|mA|uA")
        ->check(CLI::IsMember({ "A", "mA", "uA",
                                "\xC2\xB5"
                                "A" })
                    .description(""))
        ->group(group);
    command
        .add_flag("--as-typed", asTyped,
                  "read the number texts exactly as the main window reads typed text")
        ->group(group);
}
