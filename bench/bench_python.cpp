// SPDX-License-Identifier: GPL-3.0-or-later
// Designs from Python through the module tav4 (in an interpreter embedded in this program)
// against the same designs through the C++ core directly: 10,000 of them, the four designs
// in turn with the main window's defaults and no value file, each to its report lines and
// state; the Python side to its dict as well.
#include "alternate.h"
#include "designs.h"

#include <benchmark/benchmark.h>
#include <pybind11/embed.h>

#include <string>
#include <vector>

namespace py = pybind11;

namespace {

constexpr int designCount = 10000;

// The interpreter lives until the program ends; it is not finalized, as the module's objects
// may outlive the benchmark.
py::object pythonDesigns()
{
    static py::scoped_interpreter *interpreter = new py::scoped_interpreter();
    (void)interpreter;
    static py::object designs = [] {
        py::module_::import("sys").attr("path").attr("insert")(0, TAV4_PYTHON_MODULE_DIR);
        py::dict scope;
        py::exec(R"(
import tav4

def designs(count):
    names = ("lowpass", "asymmetrical", "symmetrical", "transformer")
    design = tav4.design
    for i in range(count):
        design(names[i & 3])
)",
                 scope);
        return py::object(scope["designs"]);
    }();
    return designs;
}

void coreDesigns(int count)
{
    const InputTexts texts;
    const ValueFileDestination noFile { false, {} };
    for (int i = 0; i < count; ++i) {
        DesignState state;
        std::vector<std::string> lines;
        const LogSink addLine = [&lines](const std::string &line) { lines.push_back(line); };
        designProcedure(designKinds[size_t(i & 3)].kind)(state, texts, addLine, noFile);
        benchmark::DoNotOptimize(state);
    }
}

void pythonAgainstCore(benchmark::State &state)
{
    py::object designs = pythonDesigns();
    alternate(
        state, [&] { return timed([&] { designs(designCount); }); },
        [&] { return timed([] { coreDesigns(designCount); }); }, designCount);
}

BENCHMARK(pythonAgainstCore)
    ->Name("Python/Designs_vs_core/10000")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
