// SPDX-License-Identifier: GPL-3.0-or-later
#include "breakoutoption.h"

#include "coiltexts.h"
#include "figuretext.h"
#include "quantitytext.h"
#include "surfacefield.h"

#include <CLI/CLI.hpp>

// Turns the two breakout options into one voltage with a note of where it came from. addTo binds
// the option texts to the fields, and voltage() reads them, so it is meaningful only after the
// command line has been parsed.
const char *const breakoutThresholdHelp
    = "the surface field at which the top load breaks out, V/m (default 3M, the usual 30 kV/cm "
      "of air at sea level; the air's pressure and humidity and the surface's finish move it)";

void BreakoutOptions::addTo(CLI::App &command)
{
    const char *const group = "Breakout";
    CLI::Option *voltageOption
        = command
              .add_option("--breakout", breakout,
                          "the output's breakout voltage: volts (e.g. 350k), or the top load "
                          "that breaks out, sphere:diameter=D or toroid:outer=D,tube=d with "
                          "height=H of its centre over the ground (left out: isolated)")
              ->type_name("V|TOPLOAD")
              ->group(group);
    // needs() makes the parser refuse a threshold without --breakout.
    command
        .add_option("--threshold", threshold,
                    "with a top load: the surface field at which it breaks out, V/m (default "
                    "3M, the usual 30 kV/cm of air; the air and the surface move it)")
        ->type_name("E")
        ->needs(voltageOption)
        ->group(group);
}

std::optional<BreakoutVoltage> BreakoutOptions::voltage() const
{
    if (!breakout)
        return std::nullopt;
    // The colon decides: "350k" is read as volts, "sphere:diameter=0.3" as a top load.
    if (breakout->find(':') == std::string::npos) {
        // The parser cannot tell the two forms apart, so this combination is refused here.
        if (threshold)
            throw CoilDescriptionError("--threshold: a breakout field belongs to a top load, "
                                       "not to a voltage given in volts");
        return BreakoutVoltage {
            readQuantityInput("--breakout", *breakout, Quantity::Voltage).value(), "given"
        };
    }
    const TopLoad load = topLoadFromDescription("--breakout", *breakout, true);
    const long double field = threshold
        ? readQuantityInput("--threshold", *threshold, Quantity::Number).value()
        : defaultBreakoutField;
    // Checked before the field is used, so a threshold that is not positive throws instead of
    // giving a voltage.
    checkBreakoutField(field);
    const TopLoadField peak = topLoadField(load);
    // The second member is the source that the report prints in brackets after the voltage.
    return BreakoutVoltage { breakoutVoltage(peak.peak, field),
                             "the top load's at " + shown6(field, "V/m")
                                 + (load.height ? " over the ground" : ", isolated") };
}
