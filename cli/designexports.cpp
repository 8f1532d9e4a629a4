// SPDX-License-Identifier: GPL-3.0-or-later
#include "designexports.h"

#include "designoptions.h"
#include "exitstatus.h"
#include "faults.h"
#include "filearguments.h"
#include "lossywaveforms.h"
#include "netlist.h"
#include "waveformcsv.h"

#include <charconv>
#include <ostream>

namespace {

// Turns one finished design run into the exports asked for: a SPICE netlist, a CSV table of
// waveforms, and SVG and PNG pictures. writeDesignExports makes the whole content of an export
// first and then hands it to writeOutputFile, with the context's output stream for the case of
// standard output. Control goes from one export to the next until one fails, and the files written
// before the failure stay. The exports share one pointer to the path in work, from which the error
// handlers name the file.
constexpr int maxPictureSide = 16384;

bool parseSide(std::string_view text, int &side)
{
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
    // The end pointer must reach the end of the text: "640px" fails although from_chars reads 640
    // from it. A number too large for int comes back as an error and never reaches the range test.
    return error == std::errc() && end == text.data() + text.size() && side >= 1
        && side <= maxPictureSide;
}

} // namespace

bool parsePictureSize(const std::string &text, int &width, int &height)
{
    const size_t x = text.find('x');
    // Splits at the first x, so "800x600x2" leaves "600x2" for the height and fails. A false
    // result can still have changed the outputs: "800x0" sets width to 800 before the height is
    // refused.
    return x != std::string::npos && parseSide(std::string_view(text).substr(0, x), width)
        && parseSide(std::string_view(text).substr(x + 1), height);
}

int exportsToStandardOutput(const DesignExportOptions &options)
{
    int count = 0;
    for (const std::string *path : { &options.netlist, &options.csv, &options.svg, &options.png })
        count += isStandardOutput(*path) ? 1 : 0;
    return count;
}

int writeDesignExports(const DesignExportOptions &options, const DesignOutcome &outcome,
                       CommandContext &context)
{
    const DesignState &state = outcome.state;
    PlotPictureRequest picture;
    picture.unit = outcome.inputs.currents;
    if (!options.size.empty())
        parsePictureSize(options.size, picture.width, picture.height);
    const std::string *writing = nullptr; // the file being made, named in an error
    try {
        if (!options.netlist.empty()) {
            writing = &options.netlist;
            NetlistOptions netlist;
            netlist.controlBlock = options.control;
            // "-" is no file name to derive another from, so standard output passes an empty one.
            netlist.waveformFile
                = waveformFileFor(isStandardOutput(options.netlist) ? "" : options.netlist);
            const NetlistLosses losses = options.losses.any()
                ? netlistLosses(state, outcome.design->kind, options.losses)
                : NetlistLosses {};
            writeOutputFile(options.netlist,
                            spiceNetlist(state, outcome.design->kind, netlist, losses),
                            context.streams.out);
        }
        if (!options.csv.empty()) {
            writing = &options.csv;
            writeOutputFile(options.csv,
                            options.losses.any() ? waveformCsv(lossyWaveforms(
                                state, outcome.design->kind, options.losses, options.samples))
                                                 : waveformCsv(state, options.samples),
                            context.streams.out);
        }
        // Only the path and the svg flag differ between the two pictures. The first element spells
        // out std::pair so that the list's type can be deduced; the braces of the second convert
        // to it.
        for (const auto &[path, svg] : { std::pair(&options.svg, true), { &options.png, false } }) {
            if (path->empty())
                continue;
            // Tested only for a picture that was asked for, so a program without the hook can
            // still write the netlist and the CSV table.
            if (!context.hooks.plotPicture) {
                context.streams.err << "tav4 design: this build draws no pictures\n";
                return exitstatus::fault;
            }
            writing = path;
            picture.svg = svg;
            writeOutputFile(*path, context.hooks.plotPicture(state, picture), context.streams.out);
        }
    } catch (const Fault &fault) {
        // Each export sets writing before its first call that can throw a Fault or LossError, so
        // the pointer is not null here. A new export must do the same.
        context.streams.err << "tav4 design: " << shown(*writing) << ": "
                            << withFullStop(fault.message()) << '\n';
        return exitstatus::fault;
    } catch (const LossError &error) {
        context.streams.err << "tav4 design: " << shown(*writing) << ": " << error.what() << '\n';
        return exitstatus::fault;
    }
    return exitstatus::ok;
}
