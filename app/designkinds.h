// SPDX-License-Identifier: GPL-3.0-or-later
// The four designs by kind: their command-line names, button captions and value-file names.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

enum class DesignKind { LowPass, Asymmetrical, Symmetrical, Transformer };

struct DesignNames
{
    DesignKind kind;
    const char *name; // the command-line name
    const char *title; // the caption of its button in the main window
    const char *valueFileName; // written in the current folder
};

// In the order of the buttons Button1 to Button4.
inline constexpr std::array<DesignNames, 4> designKinds { {
    { DesignKind::LowPass, "lowpass", "Directly coupled low-pass", "vond4.val" },
    { DesignKind::Asymmetrical, "asymmetrical", "Asymmetrical design", "vond4ct1.val" },
    { DesignKind::Symmetrical, "symmetrical", "Symmetrical design", "vond4ct2.val" },
    { DesignKind::Transformer, "transformer", "Transformer-coupled network", "vondt4.val" },
} };

constexpr const DesignNames &designNames(DesignKind kind)
{
    return designKinds[static_cast<size_t>(kind)];
}

// The design of a command-line name; null for any other text.
constexpr const DesignNames *designNamed(std::string_view name)
{
    for (const DesignNames &design : designKinds) {
        if (name == design.name)
            return &design;
    }
    return nullptr;
}
