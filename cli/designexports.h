// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 design --netlist, --csv, --svg, --png: the exports of one completed design run.
#pragma once

#include "commandcontext.h"
#include "designoutcome.h"
#include "lossynetwork.h"

#include <string>

struct DesignExportOptions
{
    std::string netlist; // empty: none
    bool control = false; // the netlist's ngspice .control block
    std::string csv;
    int samples = 300; // intervals of the CSV table
    std::string svg;
    std::string png;
    std::string size; // "WxH"; empty: the drawing area's design size
    LossInputs losses; // the netlist and the CSV table with these losses, when any

    bool any() const { return !netlist.empty() || !csv.empty() || !svg.empty() || !png.empty(); }
};

// The picture size of "WxH" (1 to 16384 pixels each side); false for any other text.
bool parsePictureSize(const std::string &text, int &width, int &height);

// How many exports go to standard output ("-").
int exportsToStandardOutput(const DesignExportOptions &options);

// Writes each export asked for, in the order netlist, CSV, SVG, PNG, each through
// writeFileAtomically, or to standard output for "-". The first failure (a refused netlist, a file
// error, a fault of the drawing, a network the losses cannot take) is reported on the error stream
// with the file's name and ends the exports: returns 1; 0 when all were written.
int writeDesignExports(const DesignExportOptions &options, const DesignOutcome &outcome,
                       CommandContext &context);
