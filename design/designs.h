// SPDX-License-Identifier: GPL-3.0-or-later
// The four design procedures, callable without a window, and the facts that name them.
#pragma once

#include "designstate.h"
#include "logsink.h"
#include "readinputs.h"
#include "valuefile.h"

#include <array>
#include <string_view>

// Each reads the inputs (ReadInputs), designs, reports through addLine and writes its value
// file where `destination` says (by default its own file name in the current folder).
// Returns true when the run completed, so that the window enables Plot; false when
// ReadInputs refused the multipliers. Floating-point faults throw FloatFault and value-file
// errors FileError, with everything stored so far kept.
bool runLowPassDesign(DesignState &state, const InputTexts &texts, const LogSink &addLine,
                      const ValueFileDestination &destination = {});
bool runAsymmetricalDesign(DesignState &state, const InputTexts &texts, const LogSink &addLine,
                           const ValueFileDestination &destination = {});
bool runSymmetricalDesign(DesignState &state, const InputTexts &texts, const LogSink &addLine,
                          const ValueFileDestination &destination = {});
bool runTransformerDesign(DesignState &state, const InputTexts &texts, const LogSink &addLine,
                          const ValueFileDestination &destination = {});

using DesignRun
    = bool (*)(DesignState &, const InputTexts &, const LogSink &, const ValueFileDestination &);

enum class DesignKind { LowPass, Asymmetrical, Symmetrical, Transformer };

struct DesignProcedure
{
    DesignKind kind;
    const char *name; // the command-line name
    const char *title; // the caption of its button in the main window
    const char *valueFileName; // written in the current folder
    DesignRun run;
};

// In the order of the buttons Button1 to Button4.
inline constexpr std::array<DesignProcedure, 4> designProcedures { {
    { DesignKind::LowPass, "lowpass", "Directly coupled low-pass", "vond4.val", runLowPassDesign },
    { DesignKind::Asymmetrical, "asymmetrical", "Asymmetrical design", "vond4ct1.val",
      runAsymmetricalDesign },
    { DesignKind::Symmetrical, "symmetrical", "Symmetrical design", "vond4ct2.val",
      runSymmetricalDesign },
    { DesignKind::Transformer, "transformer", "Transformer-coupled network", "vondt4.val",
      runTransformerDesign },
} };

constexpr const DesignProcedure &designProcedure(DesignKind kind)
{
    return designProcedures[static_cast<size_t>(kind)];
}

// The procedure of a command-line name; null for any other text.
constexpr const DesignProcedure *designNamed(std::string_view name)
{
    for (const DesignProcedure &procedure : designProcedures) {
        if (name == procedure.name)
            return &procedure;
    }
    return nullptr;
}
