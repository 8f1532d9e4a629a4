// SPDX-License-Identifier: GPL-3.0-or-later
// The four designs in the core, in both transfer modes: from the inputs to the report lines
// and design state, with the value file written and with it going to /dev/null; and
// SaveValues, the value-file step, alone.
#include "designs.h"
#include "faults.h"
#include "valuefile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The benchmarks' names of the four designs.
struct DesignCase
{
    const char *name;
    DesignKind kind;
    bool run(DesignState &state, const InputTexts &texts, const LogSink &addLine) const
    {
        return designProcedure(kind)(state, texts, addLine, {});
    }
    const char *fileName() const { return designNames(kind).valueFileName; }
};

const DesignCase designCases[] = {
    { "LowPass", DesignKind::LowPass },
    { "Asymmetrical", DesignKind::Asymmetrical },
    { "Symmetrical", DesignKind::Symmetrical },
    { "Transformer", DesignKind::Transformer },
};

// The main window's defaults; energy in L1 takes k = 1, l = 3.
InputTexts inputs(bool energyInL1)
{
    InputTexts texts;
    if (energyInL1) {
        texts.l = "3";
        texts.transferMode = TransferMode::EnergyInL1;
    }
    return texts;
}

// While it lives, the current folder is one where every value file name is a link to
// /dev/null: a design then runs in full, SaveValues included, without a file system write.
class NullValueFiles
{
public:
    NullValueFiles()
        : m_previous(std::filesystem::current_path())
    {
        const std::filesystem::path folder = m_previous / "null-value-files";
        std::error_code error;
        std::filesystem::create_directory(folder, error);
        for (const DesignCase &design : designCases) {
            const std::filesystem::path link = folder / design.fileName();
            if (!std::filesystem::is_symlink(link, error))
                std::filesystem::create_symlink("/dev/null", link, error);
        }
        std::filesystem::current_path(folder);
    }
    ~NullValueFiles() { std::filesystem::current_path(m_previous); }
    NullValueFiles(const NullValueFiles &) = delete;
    NullValueFiles &operator=(const NullValueFiles &) = delete;

private:
    std::filesystem::path m_previous;
};

// The whole run, as a design button does it, with the log lines collected.
void designRun(benchmark::State &state, DesignCase design, bool energyInL1, bool nullFile)
{
    const InputTexts texts = inputs(energyInL1);
    std::vector<std::string> lines;
    const LogSink addLine = [&lines](const std::string &line) { lines.push_back(line); };
    DesignState designState;
    std::unique_ptr<NullValueFiles> folder;
    if (nullFile)
        folder = std::make_unique<NullValueFiles>();
    for (auto _ : state) {
        lines.clear();
        try {
            if (!design.run(designState, texts, addLine)) {
                state.SkipWithError("the design refused its inputs");
                break;
            }
        } catch (const Fault &fault) {
            state.SkipWithError(fault.message().c_str());
            break;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["lines"] = double(lines.size());
}

// The value-file step alone, on the state the design left.
void saveValues(benchmark::State &state, DesignCase design, bool energyInL1)
{
    std::vector<std::string> lines;
    const LogSink addLine = [&lines](const std::string &line) { lines.push_back(line); };
    DesignState designState;
    try {
        design.run(designState, inputs(energyInL1), addLine);
        for (auto _ : state) {
            lines.clear();
            SaveValues(designState, design.fileName(), addLine);
            benchmark::DoNotOptimize(lines.data());
        }
    } catch (const Fault &fault) {
        state.SkipWithError(fault.message().c_str());
    }
}

const bool designBenchmarksRegistered = [] {
    for (const DesignCase &design : designCases) {
        for (const bool energyInL1 : { false, true }) {
            const std::string suffix
                = std::string(design.name) + (energyInL1 ? "/L1toC2" : "/C1toC2");
            benchmark::RegisterBenchmark(("Design/" + suffix + "/file_to_dev_null").c_str(),
                                         designRun, design, energyInL1, true)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Design/" + suffix + "/with_file").c_str(), designRun,
                                         design, energyInL1, false)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("SaveValues/" + suffix).c_str(), saveValues, design,
                                         energyInL1)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

} // namespace
