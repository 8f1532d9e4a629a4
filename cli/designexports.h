// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 design --netlist, --csv, --svg, --png: the exports of one completed design run, of any
// network, their options and their checks.
#pragma once

#include "commandcontext.h"
#include "designednetwork.h"
#include "lossynetwork.h"

#include <string>

namespace CLI {
class App;
class Option;
} // namespace CLI

struct DesignExportOptions
{
    std::string netlist; // empty: none
    bool control = false; // the netlist's ngspice .control block
    std::string csv;
    int samples = 300; // intervals of the CSV table
    std::string svg;
    std::string png;
    std::string size; // "WxH"; empty: the drawing area's design size

    bool any() const { return !netlist.empty() || !csv.empty() || !svg.empty() || !png.empty(); }
};

// The picture size of "WxH" (1 to 16384 pixels each side); false for any other text.
bool parsePictureSize(const std::string &text, int &width, int &height);

// How many exports go to standard output ("-").
int exportsToStandardOutput(const DesignExportOptions &options);

// The options of the exports, in the group "Exports (of a completed design)": --netlist,
// --control, --csv (the caller's `csv`, which it made with its own help), --samples, --svg,
// --png and --size; every FILE refuses an empty name. `fourthOrder` words the help for the
// four waveforms of the 4th-order designs.
struct ExportParts
{
    CLI::Option *netlist = nullptr;
    CLI::Option *csv = nullptr;
    CLI::Option *samples = nullptr;
    CLI::Option *svg = nullptr;
    CLI::Option *png = nullptr;
};
ExportParts addExportOptions(CLI::App &command, DesignExportOptions &options, CLI::Option *csv,
                             bool fourthOrder);

// The relations CLI11 cannot state: standard output ("-") takes one of the exports and
// `others` (such as the saved design file to "-") at most, and not beside --json; --size needs
// a picture and a size WxH. Throws CLI11's ValidationError.
void checkExportOptions(const DesignExportOptions &options, int others, bool json);

// Writes each export asked for, in the order netlist, CSV, SVG, PNG, each through
// writeFileAtomically, or to standard output for "-"; the netlist and the CSV table with the
// `losses` when any is given. The first failure (a refused netlist, a file error, a fault of
// the drawing, losses the network cannot take) is reported on the error stream with the
// file's name and ends the exports: returns 1; 0 when all were written.
int writeDesignExports(const DesignExportOptions &options, const DesignedNetwork &network,
                       const NetworkLossInputs &losses, CommandContext &context);
