// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's batch mode in the process against the same design runs called directly
// in the core: every pair of the multiplier lists, every design and both modes; and one
// design's command line with the commands it names against the whole command tree.
#include "alternate.h"
#include "commandline.h"
#include "designs.h"
#include "faults.h"
#include "readinputs.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct BatchRow
{
    const DesignNames *design;
    InputTexts texts;
};

// k 1 to 20 and l 2 to 21, as the lists offer them, for each design and mode: 3,200 rows,
// each with the main window's other defaults; refused pairs included, or only the 1,000 rows
// whose pair the mode accepts.
std::vector<BatchRow> listRows(bool acceptedOnly)
{
    std::vector<BatchRow> rows;
    for (const DesignNames &design : designKinds) {
        for (const TransferMode mode : { TransferMode::EnergyInC1, TransferMode::EnergyInL1 }) {
            for (int k = 1; k <= 20; ++k) {
                for (int l = 2; l <= 21; ++l) {
                    if (acceptedOnly && !multipliersFit(k, l, mode == TransferMode::EnergyInL1))
                        continue;
                    BatchRow row { &design, {} };
                    row.texts.k = std::to_string(k);
                    row.texts.l = std::to_string(l);
                    row.texts.transferMode = mode;
                    rows.push_back(row);
                }
            }
        }
    }
    return rows;
}

std::string batchFile(const std::vector<BatchRow> &rows)
{
    std::string csv = "design,mode,k,l\n";
    for (const BatchRow &row : rows) {
        csv += std::string(row.design->name) + ','
            + (row.texts.transferMode == TransferMode::EnergyInL1 ? "l1," : "c1,") + row.texts.k
            + ',' + row.texts.l + '\n';
    }
    return csv;
}

// tav4 design --batch - over the rows (with --csv: CSV rows instead of JSON Lines records),
// its output in memory.
double batchRun(const std::string &csv, bool csvRows, std::string &records)
{
    char program[] = "tav4", design[] = "design", batch[] = "--batch", source[] = "-",
         csvFlag[] = "--csv";
    char *argv[] = { program, design, batch, source, csvRows ? csvFlag : nullptr, nullptr };
    std::istringstream in(csv);
    std::ostringstream out;
    std::ostringstream err;
    int status = 0;
    const double seconds = timed([&] {
        status = runCommandLine(csvRows ? 5 : 4, argv, CommandLineHooks {}, { in, out, err });
    });
    records = out.str();
    return status == 0 ? seconds : -1.0;
}

// The same runs in the core, each with its log lines collected, no value file.
double coreRuns(const std::vector<BatchRow> &rows, size_t &lineCount)
{
    std::vector<std::string> lines;
    const LogSink addLine = [&lines](const std::string &line) { lines.push_back(line); };
    lineCount = 0;
    return timed([&] {
        for (const BatchRow &row : rows) {
            DesignState state;
            lines.clear();
            try {
                designProcedure(row.design->kind)(state, row.texts, addLine, { false, {} });
            } catch (const Fault &) {
            }
            lineCount += lines.size();
        }
    });
}

void batchAgainstCore(benchmark::State &state, bool csvRows, bool acceptedOnly)
{
    const std::vector<BatchRow> rows = listRows(acceptedOnly);
    const std::string csv = batchFile(rows);
    std::string records;
    size_t lineCount = 0;
    alternate(
        state, [&] { return batchRun(csv, csvRows, records); },
        [&] { return coreRuns(rows, lineCount); }, double(rows.size()));
    state.counters["rows"] = double(rows.size());
    state.counters["record_bytes"] = double(records.size());
    state.counters["core_lines"] = double(lineCount);
}

// tav4 design lowpass --no-value-file in the process, building the commands its arguments name
// (as every run does) against building every command first.
void namedAgainstWholeTree(benchmark::State &state)
{
    char program[] = "tav4", design[] = "design", lowpass[] = "lowpass",
         noValueFile[] = "--no-value-file";
    char *argv[] = { program, design, lowpass, noValueFile, nullptr };
    const auto run = [&](CommandTree tree) {
        std::istringstream in;
        std::ostringstream out, err;
        int status = 0;
        const double seconds = timed([&] {
            status = runCommandLine(4, argv, CommandLineHooks {}, { in, out, err }, tree);
        });
        return status == 0 ? seconds : -1.0;
    };
    alternate(
        state, [&] { return run(CommandTree::Named); }, [&] { return run(CommandTree::Whole); });
}

BENCHMARK(namedAgainstWholeTree)
    ->Name("CommandLine/Design_named_vs_whole_tree")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(batchAgainstCore, json, false, false)
    ->Name("CommandLine/Batch_vs_core/list_pairs/json_lines")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(batchAgainstCore, csv, true, false)
    ->Name("CommandLine/Batch_vs_core/list_pairs/csv")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(batchAgainstCore, accepted_json, false, true)
    ->Name("CommandLine/Batch_vs_core/accepted_pairs/json_lines")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(batchAgainstCore, accepted_csv, true, true)
    ->Name("CommandLine/Batch_vs_core/accepted_pairs/csv")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
