// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of BENCHMARKS.md: the ratios of benchmark pairs from one run, with their targets.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace figures {

// One benchmark that times a pair alternately (alternate.h): its measured side, the side it is
// held against and their ratio, each a counter or, for an empty name, the benchmark's time.
// A target of 0 only reports the ratio.
struct Figure
{
    Figure(std::string title, std::string benchmark, double target = 0, std::string measured = {},
           std::string against = "against_s", std::string ratio = "ratio")
        : title(std::move(title))
        , benchmark(std::move(benchmark))
        , target(target)
        , measured(std::move(measured))
        , against(std::move(against))
        , ratio(std::move(ratio))
    {
    }
    std::string title;
    std::string benchmark;
    double target;
    std::string measured;
    std::string against;
    std::string ratio;
};

// Shows the usual console output and, at the end, every benchmark's time (by name) and the
// figures, also written to figuresFile as Markdown when that is not empty. With repetitions
// the medians are used.
class Reporter : public benchmark::ConsoleReporter
{
public:
    Reporter(std::vector<Figure> figures, std::string figuresFile);

    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

private:
    struct Result
    {
        double seconds = 0; // real (or manual) time per iteration
        std::map<std::string, double> counters;
        bool median = false;
        bool failed = false;
    };
    std::string table() const;

    std::vector<Figure> m_figures;
    std::string m_figuresFile;
    std::map<std::string, Result> m_results;
};

} // namespace figures
