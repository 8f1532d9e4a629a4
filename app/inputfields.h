// SPDX-License-Identifier: GPL-3.0-or-later
// The eight number inputs by name: the options and columns of the command line, the keys of a
// design file, and the texts the main window starts with.
#pragma once

#include "quantitytext.h"
#include "readinputs.h"

#include <array>
#include <string>

struct InputField
{
    const char *name; // "L2": option --L2, column L2, design-file key inputs.L2
    std::string InputTexts::*text;
    bool whole; // the multipliers take whole numbers, the others real ones
    Quantity quantity; // of the real ones: the unit their texts may end in
    const char *meaning; // what the help says it is, before its default
};

// In the order of InputTexts, which is the order of the command line's options.
inline constexpr std::array<InputField, 8> inputFields { {
    { "k", &InputTexts::k, true, Quantity::Number, "lower multiplier k, a whole number" },
    { "l", &InputTexts::l, true, Quantity::Number, "upper multiplier l, a whole number" },
    { "L2", &InputTexts::L2, false, Quantity::Inductance, "L2 in henries" },
    { "C1", &InputTexts::C1, false, Quantity::Capacitance, "C1 in farads" },
    { "a", &InputTexts::a, false, Quantity::Share,
      "fraction of the output capacitance in C3 (0.5 or 50%)" },
    { "C2", &InputTexts::C2, false, Quantity::Capacitance,
      "C2 in farads, of the transformer design" },
    { "v1", &InputTexts::v1, false, Quantity::Voltage, "initial v1 in volts, energy in C1" },
    { "i1", &InputTexts::i1, false, Quantity::Current, "initial i1 in amperes, energy in L1" },
} };

// The field that holds `text`; every member text of InputTexts has one.
constexpr const InputField &inputField(std::string InputTexts::*text)
{
    for (const InputField &field : inputFields) {
        if (field.text == text)
            return field;
    }
    return inputFields[0];
}

// The same inputs in the order of the main window's inputs, L2 and C1 first: the order of a
// design file's keys and of the batch columns in the help.
inline constexpr std::array<const InputField *, inputFields.size()> inputFieldsOnScreen {
    &inputField(&InputTexts::L2), &inputField(&InputTexts::C1), &inputField(&InputTexts::k),
    &inputField(&InputTexts::l),  &inputField(&InputTexts::a),  &inputField(&InputTexts::C2),
    &inputField(&InputTexts::v1), &inputField(&InputTexts::i1),
};

// The text of the input that the main window starts with (InputTexts{}).
inline const std::string &defaultText(const InputField &field)
{
    static const InputTexts defaults;
    return defaults.*field.text;
}
