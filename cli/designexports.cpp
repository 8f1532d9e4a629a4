// SPDX-License-Identifier: GPL-3.0-or-later
#include "designexports.h"

#include "designoptions.h"
#include "exitstatus.h"
#include "faults.h"
#include "filearguments.h"
#include "netlist.h"
#include "networkexports.h"
#include "synthesis.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <ostream>

namespace {

// Upper bound of each side that parseSide accepts. The message in checkExportOptions spells out
// the same 16384 by hand, so the two must change together.
constexpr int maxPictureSide = 16384;

// Reads one side as a plain decimal number from 1 to maxPictureSide. On false, side may still hold
// a parsed value: "0" stores 0 before the range test turns it down.
bool parseSide(std::string_view text, int &side)
{
    // from_chars would take a leading minus but no plus; both signs and the empty text are turned
    // down before it runs.
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return false;
    // end must reach the end of the text, because from_chars stops without an error at the first
    // non-digit: "482px" parses as 482 with "px" left over. A number too large for int comes back
    // as an error and leaves side unchanged.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
    return error == std::errc() && end == text.data() + text.size() && side >= 1
        && side <= maxPictureSide;
}

// The bytes of the picture of the design, drawn by the picture library.
std::string picture(const DesignedNetwork &network, const PlotPictureRequest &request,
                    CommandContext &context)
{
    // The hook is called without a test here. writeDesignExports tests the hook chosen by this
    // same condition first, so the two choices must stay in step.
    if (network.higherOrder)
        return context.hooks.higherOrderPicture(*network.higherOrder, request);
    return context.hooks.plotPicture(network.state, request);
}

} // namespace

bool parsePictureSize(const std::string &text, int &width, int &height)
{
    // Splits at the first lower-case x, so "482x281x2" leaves "281x2" for the height, which
    // parseSide turns down.
    const size_t x = text.find('x');
    // The npos test has to come first: npos + 1 wraps to 0, so without it "482" would be read as
    // 482 by 482. With "482x" the second part is empty and is refused. The width is parsed before
    // the height, so it may be written although the result is false.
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

// The options store straight into `exports`, which must therefore outlive the parsing of the
// command line. `csv` must not be null, as it is used without a test. The returned handles let the
// caller relate further options to these.
ExportParts addExportOptions(CLI::App &command, DesignExportOptions &exports, CLI::Option *csv,
                             bool fourthOrder)
{
    const char *const exportGroup = "Exports (of a completed design)";
    ExportParts parts;
    parts.netlist = command
                        .add_option("--netlist", exports.netlist,
                                    "write the designed network as a SPICE netlist for "
                                    "ngspice and LTspice to FILE (- for standard "
                                    "output)")
                        ->type_name("FILE")
                        ->group(exportGroup);
    // Comes after --netlist because needs() takes that option's handle. CLI11 then refuses
    // --control on its own.
    command
        .add_flag("--control", exports.control,
                  fourthOrder
                      ? "add an ngspice .control block that writes the four waveforms next to it"
                      : "add an ngspice .control block that writes the waveforms next to it")
        ->needs(parts.netlist)
        ->group(exportGroup);
    parts.csv = csv;
    parts.csv->group(exportGroup);
    // N counts intervals, so the table has one row of times more than N: 300 gives 301. The 300 in
    // the help is written by hand and has to match the initial value of
    // DesignExportOptions::samples.
    parts.samples
        = command
              .add_option("--samples", exports.samples,
                          "the CSV table at N + 1 equally spaced times (default 300, as plotted)")
              ->type_name("N")
              ->check(CLI::Range(1, maxTableIntervals))
              ->needs(parts.csv)
              ->group(exportGroup);
    parts.svg
        = command
              .add_option("--svg", exports.svg,
                          fourthOrder ? "draw the plot as the waveform window does to an SVG FILE"
                                      : "draw the waveforms to an SVG FILE")
              ->type_name("FILE")
              ->group(exportGroup);
    parts.png
        = command
              .add_option("--png", exports.png,
                          fourthOrder ? "draw the plot pixel for pixel as the waveform window "
                                        "does to a PNG FILE"
                                      : "draw the waveforms to a PNG FILE")
              ->type_name("FILE")
              ->group(exportGroup);
    // No check is attached here; checkExportOptions tests both the form of the text and that a
    // picture is asked for.
    command
        .add_option("--size", exports.size,
                    "the picture's size in pixels (default 482x281, the drawing area's)")
        ->type_name("WxH")
        ->group(exportGroup);
    // An empty path means "not asked for" in DesignExportOptions, so an empty FILE would otherwise
    // be skipped without a word.
    for (CLI::Option *option : { parts.csv, parts.netlist, parts.svg, parts.png })
        refuseEmptyName(option);
    return parts;
}

void checkExportOptions(const DesignExportOptions &exports, int others, bool json)
{
    // Only the sum matters: --csv - together with one other output to "-" gives 1 + 1 = 2 and is
    // refused, while a single one passes unless --json also wants the stream.
    const int toStandardOutput = exportsToStandardOutput(exports) + others;
    if (toStandardOutput > 1)
        throw CLI::ValidationError(
            "-",
            "two outputs to standard output; it takes one export or --save-design, in "
            "place of the report");
    if (toStandardOutput > 0 && json)
        throw CLI::ValidationError("--json", "cannot share standard output with an export to -");
    // Only there to receive the parsed sides; writeDesignExports parses the text again for the
    // request.
    int width = 0;
    int height = 0;
    // Tested before the form of the size, so a malformed size without a picture is reported as
    // lacking --svg or --png.
    if (!exports.size.empty() && exports.svg.empty() && exports.png.empty())
        throw CLI::ValidationError("--size", "needs --svg or --png");
    if (!exports.size.empty() && !parsePictureSize(exports.size, width, height))
        throw CLI::ValidationError(
            "--size", "\"" + exports.size + "\" is no size WxH of 1 to 16384 pixels each");
}

int writeDesignExports(const DesignExportOptions &options, const DesignedNetwork &network,
                       const NetworkLossInputs &losses, CommandContext &context)
{
    PlotPictureRequest request;
    request.unit = network.description.currentUnit;
    // The result is not looked at, so options must have passed checkExportOptions before. Without
    // --size the request keeps its own default sides.
    if (!options.size.empty())
        parsePictureSize(options.size, request.width, request.height);
    // Both handlers dereference this, so it has to be set before the first call of each export
    // that can throw.
    const std::string *writing = nullptr; // the file being made, named in an error
    try {
        if (!options.netlist.empty()) {
            writing = &options.netlist;
            // The control block names a waveform file derived from the netlist's own name;
            // standard output has no such name to derive from, so an empty one is passed.
            const std::string table = options.control
                ? waveformFileFor(isStandardOutput(options.netlist) ? "" : options.netlist)
                : std::string();
            // The whole netlist is built as an argument, so a refusal is thrown before
            // writeOutputFile is entered. The CSV table and the pictures work the same way.
            writeOutputFile(options.netlist, networkNetlist(network, losses, table),
                            context.streams.out);
        }
        if (!options.csv.empty()) {
            writing = &options.csv;
            writeOutputFile(options.csv, networkCsv(network, losses, options.samples),
                            context.streams.out);
        }
        // The first pair fixes the element type of the list, which lets the second be a bare brace
        // list. The flag tells the hook which of the two formats to draw.
        for (const auto &[path, svg] : { std::pair(&options.svg, true), { &options.png, false } }) {
            if (path->empty())
                continue;
            // Tested only once a picture is asked for, so a build without drawing still writes
            // netlists and tables. Those written earlier in this run stay when the function
            // returns here.
            if (!(network.higherOrder ? bool(context.hooks.higherOrderPicture)
                                      : bool(context.hooks.plotPicture))) {
                context.streams.err << "tav4 design: this build draws no pictures\n";
                return exitstatus::fault;
            }
            writing = path;
            request.svg = svg;
            writeOutputFile(*path, picture(network, request, context), context.streams.out);
        }
    } catch (const LossError &error) {
        // The file name goes through shown(), as it may hold control characters. Exceptions other
        // than these two types pass on to the caller.
        context.streams.err << "tav4 design: " << shown(*writing) << ": " << error.what() << '\n';
        return exitstatus::fault;
    } catch (const Fault &fault) {
        context.streams.err << "tav4 design: " << shown(*writing) << ": "
                            << withFullStop(fault.message()) << '\n';
        return exitstatus::fault;
    }
    return exitstatus::ok;
}
