// SPDX-License-Identifier: GPL-3.0-or-later
// tav4 design magnifier|ladder6|ladder8 and tav4 modes magnifier|ladder6|ladder8: the
// higher-order networks designed for complete transfer, one design or the table of every
// allowed set of multipliers.
#include "atomicfile.h"
#include "commandcontext.h"
#include "designexports.h"
#include "designoptions.h"
#include "engineering.h"
#include "exitstatus.h"
#include "faults.h"
#include "filearguments.h"
#include "higherorder.h"
#include "higherorderfile.h"
#include "higherorderlosses.h"
#include "higherordermodes.h"
#include "higherordernetlist.h"
#include "higherorderoptions.h"
#include "higherorderreport.h"
#include "higherorderwaves.h"
#include "modecolumns.h"
#include "netlist.h"
#include "numbertext.h"
#include "textcolumns.h"
#include "transferrule.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

nlohmann::ordered_json designJson(const HigherOrderDesign &d)
{
    nlohmann::ordered_json document;
    document["design"] = higherOrderFacts(d.inputs.network).name;
    document["multipliers"] = d.inputs.multipliers;
    // The mode selects two pairs of members: a start from L1 writes transresistanceGain and i1, a
    // start from C1 writes voltageGain and v1. A reader should look at "mode" before asking for
    // either.
    const bool fromL1 = d.inputs.mode == TransferMode::EnergyInL1;
    document["mode"] = fromL1 ? "l1" : "c1";
    document["status"] = "ok";
    nlohmann::ordered_json values;
    for (const HigherOrderElement &e : d.elements)
        values[e.name] = finiteDouble(e.value.value());
    document["values"] = values;
    nlohmann::ordered_json f = nlohmann::ordered_json::array();
    for (const Extended hz : d.frequencies)
        f.push_back(finiteDouble(hz.value()));
    document["f"] = f;
    document["w0"] = finiteDouble(d.w0.value());
    if (fromL1)
        document["transresistanceGain"] = finiteDouble(d.transresistanceGain.value());
    else
        document["voltageGain"] = finiteDouble(d.voltageGain.value());
    document["transferTime"] = finiteDouble(d.transferTime.value());
    document["share"] = finiteDouble(d.share.value());
    if (fromL1)
        document["i1"] = finiteDouble(d.inputs.i1.value());
    else
        document["v1"] = finiteDouble(d.inputs.v1.value());
    nlohmann::ordered_json peaks;
    // The peaks are keyed by wave name, so the names must be distinct within a design or a later
    // wave would replace an earlier one.
    for (const ClosedFormWave *wave : allWaves(d)) {
        const WavePeak peak = wavePeak(d, *wave);
        peaks[wave->name] = { { "value", finiteDouble(peak.value.value()) },
                              { "time", finiteDouble(peak.time.value()) } };
    }
    document["peaks"] = peaks;
    // The text report goes in as well, one string per line, so the document also carries what a
    // run without --json prints.
    document["report"] = higherOrderReport(d);
    return document;
}

// lossy: the design's network with the loss options, when any is given; zero losses export
// the design's own closed forms, digit for digit.
int writeExports(const HigherOrderOptions &o, const HigherOrderDesign &d,
                 const std::optional<HigherOrderLossyNetwork> &lossy, CommandContext &context)
{
    // Null stands for both no loss options and losses that are all zero. The pointer leads into
    // the caller's optional, which outlives this call.
    const HigherOrderLossyNetwork *losses = lossy && !lossy->lossless() ? &*lossy : nullptr;
    const DesignExportOptions &e = o.exports;
    // Names the file in hand for the handlers below, which dereference it. It must be set before
    // each step that can throw, or the message would name the wrong file or read a null pointer.
    const std::string *writing = nullptr;
    try {
        if (!e.netlist.empty()) {
            writing = &e.netlist;
            // The waveform table's name is derived from the netlist's own; standard output has
            // none, so an empty name is passed. The table is handed on only with --control.
            const std::string table = waveformFileFor(isStandardOutput(e.netlist) ? "" : e.netlist);
            writeOutputFile(e.netlist, higherOrderNetlist(d, e.control ? table : "", losses),
                            context.streams.out);
        }
        if (!e.csv.empty()) {
            writing = &e.csv;
            writeOutputFile(e.csv,
                            losses
                                ? higherOrderCsv(d, sampleLossyHigherOrder(d, *losses, e.samples))
                                : higherOrderCsv(d, e.samples),
                            context.streams.out);
        }
        // Both picture formats share one body; the flag beside each path picks SVG or PNG.
        for (const auto &[path, svg] : { std::pair(&e.svg, true), { &e.png, false } }) {
            if (path->empty())
                continue;
            // The hook is empty in a build without drawing. A netlist or CSV table asked for in
            // the same run has already been written by then, while the design file has not.
            if (!context.hooks.higherOrderPicture) {
                context.streams.err << "tav4 design: this build draws no pictures\n";
                return exitstatus::fault;
            }
            writing = path;
            PlotPictureRequest picture;
            picture.svg = svg;
            // The result is not tested because the subcommand's callback has already refused a
            // malformed size. Without --size the request keeps its own default width and height.
            if (!e.size.empty())
                parsePictureSize(e.size, picture.width, picture.height);
            writeOutputFile(*path, context.hooks.higherOrderPicture(d, picture),
                            context.streams.out);
        }
        if (!o.saveDesign.empty()) {
            writing = &o.saveDesign;
            writeOutputFile(o.saveDesign, higherOrderDesignFileText(d.inputs, &d),
                            context.streams.out);
        }
    } catch (const LossError &error) {
        // A LossError at this stage ends with the fault status, while the same type thrown during
        // the design in runHigherOrderDesign is a usage error.
        context.streams.err << "tav4 design: " << shown(*writing) << ": " << error.what() << '\n';
        return exitstatus::fault;
    } catch (const Fault &fault) {
        context.streams.err << "tav4 design: " << shown(*writing) << ": "
                            << withFullStop(fault.message()) << '\n';
        return exitstatus::fault;
    }
    return exitstatus::ok;
}

int runHigherOrderDesign(const HigherOrderOptions &o, CommandContext &context)
{
    // The design, its lossy network and the whole report are made before anything is written, so
    // refused input leaves standard output empty and no export begun.
    HigherOrderDesign design;
    std::optional<HigherOrderLossyNetwork> lossy;
    std::string text;
    try {
        const HigherOrderInputs inputs = readHigherOrderInputs(o);
        // The loss options are read against the network's node count, one coil per node, and
        // before the design is computed. An unusable loss value is therefore reported ahead of a
        // refused set of multipliers.
        const size_t coils = size_t(higherOrderFacts(o.network).nodes);
        const HigherOrderLossInputs losses = o.losses.inputs(coils);
        design = designHigherOrder(inputs);
        // The lossy network stays empty without loss options, and writeExports then uses the
        // closed forms.
        if (o.losses.given())
            lossy = higherOrderLossyNetwork(design, losses);
        if (o.json) {
            text = designJson(design).dump(2) + "\n";
        } else {
            for (const std::string &line : higherOrderReport(design))
                text += line + "\n";
        }
    } catch (const DesignInputError &error) {
        return reportInputError("tav4 design", error, context.streams.err);
    } catch (const DesignFileError &error) {
        context.streams.err << "tav4 design: " << shown(withFullStop(error.message())) << '\n';
        return exitstatus::usage;
    } catch (const LossError &error) {
        context.streams.err << "tav4 design: " << error.what() << '\n';
        return exitstatus::usage;
    } catch (const HigherOrderRefusal &refusal) {
        context.streams.err << "tav4 design: " << withFullStop(refusal.what()) << '\n';
        return exitstatus::refused;
    } catch (const Fault &fault) {
        context.streams.err << "tav4 design: " << withFullStop(fault.message()) << '\n';
        return exitstatus::fault;
    }
    // An export or the design file to "-" is all that standard output carries.
    if (exportsToStandardOutput(o.exports) == 0 && !isStandardOutput(o.saveDesign)) {
        context.streams.out << text;
        context.streams.out.flush();
    }
    // The report is out before the exports start, so a failed export gives the fault status with
    // the report already printed.
    return writeExports(o, design, lossy, context);
}

std::string rule()
{
    // Help text for both command families; nothing is checked here. By this rule 3:4:9 is allowed
    // from C1, with steps 1 and 5. From L1, 1:3:9 has steps 2 and 6, both 2 modulo 4, while 3:5:9
    // has a step of 4 and falls out.
    return "From C1 the multipliers rise, every step between neighbours is odd (1:2:3, 2:3:4,\n"
           "1:2:5, 1:4:5, 3:4:9, 1:2:3:4) and they have no common factor; the energy is all in "
           "the\nlast capacitor at T = pi/w0. From L1 (--mode l1) the multipliers are odd and "
           "every step\nis 2 modulo 4 (1:3:5, 3:5:7, 1:3:9, 1:3:5:7); T = pi/(2 w0).";
}

void addDesignSubcommand(CLI::App &design, CommandContext &context, HigherOrderNetwork network)
{
    // CLI11 keeps references to these fields and fills them while parsing, after this function has
    // returned. The callback's copy of the shared pointer keeps them alive until then.
    auto o = std::make_shared<HigherOrderOptions>();
    o->network = network;
    const HigherOrderNetworkFacts &facts = higherOrderFacts(network);
    // The help names what the user supplies, which for the ladders includes an output coil that
    // depends on the network.
    const std::string given = network == HigherOrderNetwork::Magnifier
        ? "C1, L3 and C3"
        : "C1 and " + outputCoilName(network);
    CLI::App *command = design.add_subcommand(
        facts.name, "Design " + inSentence(facts) + " for complete transfer from " + given);
    addHigherOrderInputOptions(*command, *o);
    o->losses.addTo(*command, size_t(facts.nodes));
    command->add_flag("--json", o->json, "print one JSON document instead of the report");
    refuseEmptyName(command->add_option("--file", o->designFile, "start from the design file FILE"))
        ->type_name("FILE");
    refuseEmptyName(command->add_option("--save-design", o->saveDesign,
                                        "save the design and its inputs to FILE (- for standard "
                                        "output)"))
        ->type_name("FILE");
    const char *const exports = "Exports";
    CLI::Option *netlist
        = refuseEmptyName(command->add_option("--netlist", o->exports.netlist,
                                              "write a SPICE netlist to FILE (- for standard "
                                              "output)"))
              ->type_name("FILE")
              ->group(exports);
    // needs(netlist) makes --control alone a usage error, since the block would have no netlist to
    // go into.
    command
        ->add_flag("--control", o->exports.control,
                   "add an ngspice .control block that writes the waveforms next to it")
        ->needs(netlist)
        ->group(exports);
    CLI::Option *csv = command
                           ->add_option("--csv", o->exports.csv,
                                        "write the waveforms as a CSV table to FILE (seconds, "
                                        "volts, amperes; - for standard output)")
                           ->type_name("FILE")
                           ->group(exports);
    // N counts intervals, so the default of 300 gives 301 times. The range check stops zero before
    // it can reach the sampling.
    command
        ->add_option("--samples", o->exports.samples,
                     "the CSV table at N + 1 equally spaced times over one period (default 300)")
        ->type_name("N")
        ->check(CLI::Range(1, 1000000))
        ->needs(csv)
        ->group(exports);
    refuseEmptyName(csv);
    refuseEmptyName(
        command->add_option("--svg", o->exports.svg, "draw the waveforms to an SVG FILE"))
        ->type_name("FILE")
        ->group(exports);
    refuseEmptyName(
        command->add_option("--png", o->exports.png, "draw the waveforms to a PNG FILE"))
        ->type_name("FILE")
        ->group(exports);
    command->add_option("--size", o->exports.size, "the picture's size (default 482x281)")
        ->type_name("WxH")
        ->group(exports);
    command->footer(
        std::string(numberTextHelp) + "\n" + rule() + "\n" + higherOrderLossOptionsHelp
        + " The losses change the\n--csv table and the --netlist, not the report or the picture."
        + "\nExit status: 0 done, 1 a floating-point fault or a file error, 2 a "
          "usage error or an\nunusable number text, 3 refused multipliers or "
          "values (the reason on standard error).");
    // CLI11 calls this once the subcommand is parsed. It checks the options that depend on each
    // other and stores the work in context.run; nothing is computed or written here, so a
    // ValidationError leaves no output behind.
    command->callback([o, &context] {
        // Options not given are passed as empty names, which the check skips.
        refuseSharedOutputFile(
            { o->exports.netlist, o->exports.csv, o->exports.svg, o->exports.png, o->saveDesign });
        // The shared-file check above passes over "-", so outputs to standard output are counted
        // separately. One is allowed and takes the report's place; a netlist and a design file
        // both sent to "-" make two and are refused.
        const int toStandardOutput
            = exportsToStandardOutput(o->exports) + (isStandardOutput(o->saveDesign) ? 1 : 0);
        if (toStandardOutput > 1)
            throw CLI::ValidationError("-",
                                       "two outputs to standard output; it takes one export "
                                       "or --save-design, in place of the report");
        // With --json the document itself would go to standard output, so even one export there is
        // too many.
        if (toStandardOutput > 0 && o->json)
            throw CLI::ValidationError("--json",
                                       "cannot share standard output with an export to -");
        // Only the size's form is tested here and the two numbers are dropped; writeExports parses
        // the text again for the picture.
        int width = 0, height = 0;
        // A size with no picture to apply to is refused before its form is looked at.
        if (!o->exports.size.empty() && o->exports.svg.empty() && o->exports.png.empty())
            throw CLI::ValidationError("--size", "needs --svg or --png");
        if (!o->exports.size.empty() && !parsePictureSize(o->exports.size, width, height))
            throw CLI::ValidationError(
                "--size", "\"" + o->exports.size + "\" is no size WxH of 1 to 16384 pixels each");
        // The stored function holds its own copy of the shared pointer, so the options last until
        // it runs. The context is held by reference and must outlive it.
        context.run = [o, &context] { return runHigherOrderDesign(*o, context); };
    });
}

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string modeCsvField(const std::string &text)
{
    // Most cells pass through unchanged. A refusal is free text and may hold a comma, which would
    // otherwise split it into two columns.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    // A quote inside the field is doubled, so a "b" becomes "a ""b""" with the outer quotes added.
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// One row's cells after the multipliers: the gain, T, f1 and the elements (k12 last), as text
// with an SI prefix and unit, or for CSV in SI units with every digit.
std::vector<std::string> modeCells(const HigherOrderDesign &d, bool csv)
{
    const bool fromL1 = d.inputs.mode == TransferMode::EnergyInL1;
    // The two gains differ in unit: volts per ampere from L1, a plain ratio from C1.
    const Extended gain = fromL1 ? d.transresistanceGain : d.voltageGain;
    std::vector<std::string> cells;
    if (csv) {
        // The order gain, T, f1 and then the elements must match the titles in printModeTable,
        // which pairs cells with titles by position alone.
        for (const Extended x : { gain, d.transferTime, d.frequencies[0] })
            cells.push_back(exactNumberText(x));
        for (const HigherOrderElement &e : d.elements)
            cells.push_back(exactNumberText(e.value));
        return cells;
    }
    // One buffer serves each dimensionless figure in turn; the text is copied into a string before
    // the next use.
    char plain[32];
    std::snprintf(plain, sizeof plain, "%.6Lg", gain.value());
    // The ratio has no unit, so it is printed plainly with six significant digits instead of with
    // an SI prefix.
    cells.push_back(fromL1 ? EngineeringStr(double(gain.value()), "V/A", 6) : plain);
    cells.push_back(EngineeringStr(double(d.transferTime.value()), "s", 6));
    cells.push_back(EngineeringStr(double(d.frequencies[0].value()), "Hz", 6));
    for (const HigherOrderElement &e : d.elements) {
        // A zero unit character marks a dimensionless element such as k12, printed with six
        // decimals: 0.6 shows as 0.600000.
        if (e.unit) {
            cells.push_back(EngineeringStr(double(e.value.value()), std::string(1, e.unit), 6));
        } else {
            std::snprintf(plain, sizeof plain, "%.6Lf", e.value.value());
            cells.push_back(plain);
        }
    }
    return cells;
}

// Columns: the multipliers, the gain, T, f1, the elements (k12 last of the magnifier's) and
// the refusal of a set whose design has none. Text: columns as wide as their widest cell,
// values with an SI prefix and their unit; CSV: SI units, the unit in the caption. The rows
// come one at a time: CSV writes each as it comes, text keeps only its cells.
void printModeTable(const HigherOrderOptions &o, const HigherOrderInputs &in, std::ostream &out)
{
    const int count = higherOrderFacts(o.network).nodes;
    const bool fromL1 = o.mode && *o.mode == "l1";
    // The title list starts with one multiplier name per node, so a network's node count is also
    // its number of multipliers.
    std::vector<std::string> titles(multiplierNames, multiplierNames + count);
    if (o.csv) {
        for (const char *title : { fromL1 ? "gain (V/A)" : "gain (V/V)", "T (s)", "f1 (Hz)" })
            titles.emplace_back(title);
    } else {
        for (const char *title : { "gain", "T", "f1" })
            titles.emplace_back(title);
    }
    // The titles come before the first row, and that row may be refused and have no elements. A
    // design from the default inputs supplies the names and units instead.
    const HigherOrderDesign sample = designHigherOrder(defaultHigherOrderInputs(o.network));
    // In CSV the unit moves into the caption, so an element C1 in F becomes "C1 (F)" and its cells
    // hold bare numbers. Elements without a unit keep the plain name.
    for (const HigherOrderElement &e : sample.elements)
        titles.push_back(o.csv && e.unit ? e.name + " (" + e.unit + ")" : e.name);
    titles.emplace_back("refusal");
    const auto csvLine = [&out](const std::vector<std::string> &line) {
        std::string text;
        for (size_t c = 0; c < line.size(); ++c)
            text += (c ? "," : "") + modeCsvField(line[c]);
        out << text << "\r\n";
    };
    // Each line of the text table as its cells, NUL between them, until the widths are known.
    std::vector<std::string> packed;
    // One width per title, starting at zero. A line may not have more cells than there are titles,
    // or keepLine would index past the end.
    std::vector<size_t> widths(titles.size());
    // Widens the columns and joins the cells into a single string, so a long table costs one
    // string per row. The NUL is built with std::string(1, '\0') because a C string literal would
    // end at it. A cell must not contain a NUL itself.
    const auto keepLine = [&](const std::vector<std::string> &line) {
        std::string cells;
        for (size_t c = 0; c < line.size(); ++c) {
            widths[c] = std::max(widths[c], shownWidth(line[c]));
            cells += (c ? std::string(1, '\0') : std::string()) + line[c];
        }
        packed.push_back(std::move(cells));
    };
    // The titles go through the same path as the rows, so in text they count towards the column
    // widths.
    if (o.csv)
        csvLine(titles);
    else
        keepLine(titles);
    // The visitor hands over one row at a time, and only the formatted cells outlive the call.
    visitHigherOrderModeTable(in, o.maxM, [&](const HigherOrderModeRow &row) {
        std::vector<std::string> line;
        for (const int32_t m : row.multipliers)
            line.push_back(std::to_string(m));
        // An allowed set fills each value column and leaves the refusal cell empty, so both kinds
        // of row have as many cells as there are titles.
        if (row.design) {
            for (std::string &cell : modeCells(*row.design, o.csv))
                line.push_back(std::move(cell));
            line.emplace_back();
        } else {
            // A refused set has only its multipliers. The resize adds blank cells up to the last
            // column, so with 12 titles the line grows to 11 cells and the refusal becomes the
            // twelfth.
            line.resize(titles.size() - 1);
            line.push_back(row.refusal);
        }
        if (o.csv)
            csvLine(line);
        else
            keepLine(line);
    });
    // For CSV nothing was kept, so this loop does not run.
    for (const std::string &cells : packed) {
        std::vector<std::string> line;
        // Splits at each NUL. For the last cell find returns npos, and substr cuts the oversized
        // length to what is left. When the refusal is empty, start equals the string's size, which
        // substr accepts and answers with an empty cell.
        for (size_t start = 0;;) {
            const size_t end = cells.find('\0', start);
            line.push_back(cells.substr(start, end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        std::string text;
        // The last column is left unpadded, since nothing follows it.
        for (size_t c = 0; c + 1 < line.size(); ++c)
            text += (c ? "  " : "") + padded(line[c], widths[c]);
        text += "  " + line.back();
        // A row without a refusal would otherwise end in the separator and the padding before it.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out << text << '\n';
    }
}

int runHigherOrderModes(const HigherOrderOptions &o, CommandContext &context)
{
    // Only errors in reading the inputs are caught here. A set of multipliers without a design is
    // no error: it arrives as a row with its refusal.
    HigherOrderInputs in;
    try {
        in = readHigherOrderInputs(o);
    } catch (const DesignInputError &error) {
        return reportInputError("tav4 modes", error, context.streams.err);
    } catch (const DesignFileError &error) {
        context.streams.err << "tav4 modes: " << shown(withFullStop(error.message())) << '\n';
        return exitstatus::usage;
    }
    if (o.json) {
        // The document as dump(2) writes it, each row written as it comes.
        std::ostream &out = context.streams.out;
        nlohmann::ordered_json head;
        head["design"] = higherOrderFacts(o.network).name;
        head["max_m"] = o.maxM;
        std::string text = head.dump(2);
        // The closing brace is cut off so that the rows can follow in the same object. With max_m
        // at 15 the text then ends in "max_m": 15, and the next write adds the comma.
        text.erase(text.size() - 2); // "\n}"
        out << text << ",\n  \"rows\": [";
        bool first = true;
        visitHigherOrderModeTable(in, o.maxM, [&](const HigherOrderModeRow &row) {
            nlohmann::ordered_json record;
            record["multipliers"] = row.multipliers;
            // A record holds either values, gain and transfer time or a refusal, so a reader can
            // tell the two apart by which key is present.
            if (row.design) {
                nlohmann::ordered_json values;
                for (const HigherOrderElement &e : row.design->elements)
                    values[e.name] = double(e.value.value());
                record["values"] = values;
                if (in.mode == TransferMode::EnergyInL1)
                    record["transresistanceGain"] = double(row.design->transresistanceGain.value());
                else
                    record["voltageGain"] = double(row.design->voltageGain.value());
                record["transferTime"] = double(row.design->transferTime.value());
            } else {
                record["refusal"] = row.refusal;
            }
            std::string lines = record.dump(2);
            // The record was dumped as if it stood alone, so each line after its first is moved in
            // by four spaces, its depth inside "rows". The first line gets its indent from the
            // separator below. The search resumes after the newline just handled.
            for (size_t at = lines.find('\n'); at != std::string::npos;
                 at = lines.find('\n', at + 1))
                lines.insert(at + 1, "    ");
            // The comma goes before each record but the first, since the visitor does not tell
            // which row is the last.
            out << (first ? "\n    " : ",\n    ") << lines;
            first = false;
        });
        // Without a single row the bracket closes at once and gives "rows": [], as dump(2) writes
        // an empty array.
        out << (first ? "]\n}\n" : "\n  ]\n}\n");
    } else {
        printModeTable(o, in, context.streams.out);
    }
    return exitstatus::ok;
}

void addModesSubcommand(CLI::App &modes, CommandContext &context, HigherOrderNetwork network)
{
    // Shared for the same reason as in addDesignSubcommand: the parser and the stored run both use
    // the options after this function returns.
    auto o = std::make_shared<HigherOrderOptions>();
    o->network = network;
    const HigherOrderNetworkFacts &facts = higherOrderFacts(network);
    CLI::App *command = modes.add_subcommand(
        facts.name, "Tabulate " + inSentence(facts) + " at every allowed set of multipliers");
    addHigherOrderInputOptions(*command, *o);
    // The multipliers must differ, so 1 could never hold a set; the range starts at 2 and ends at
    // the table's own limit.
    command
        ->add_option("--max-m", o->maxM,
                     "the largest multiplier (default 15, at most "
                         + std::to_string(higherOrderModesLargestLimit) + ")")
        ->type_name("N")
        ->check(CLI::Range(2, int(higherOrderModesLargestLimit)));
    // The pointer is kept so that --json can exclude it; giving both is a usage error in either
    // order.
    CLI::Option *csv = command->add_flag("--csv", o->csv, "print the table as CSV");
    command->add_flag("--json", o->json, "print the table as one JSON document")->excludes(csv);
    command->footer(std::string(numberTextHelp) + "\n" + rule()
                    + "\nThe multipliers of the design inputs are ignored. Values in SI units.");
    // The table goes to standard output only, so there are no output files to compare before the
    // run is stored.
    command->callback([o, &context] {
        context.run = [o, &context] { return runHigherOrderModes(*o, context); };
    });
}

} // namespace

void addHigherOrderDesignCommands(CLI::App &design, CommandContext &context)
{
    // Each entry of the network table gets its own subcommand, so the command names follow that
    // table. The callbacks keep a reference to the context, which must outlive the parser.
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks)
        addDesignSubcommand(design, context, facts.network);
}

void addHigherOrderModesCommands(CLI::App &modes, CommandContext &context)
{
    for (const HigherOrderNetworkFacts &facts : higherOrderNetworks)
        addModesSubcommand(modes, context, facts.network);
}
