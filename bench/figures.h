// The figures of BENCHMARKS.md: ratios and differences of benchmark results from one run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace figures {

// The ratio of two benchmarks' real times, or of one of their counters when `counter` is set.
// A target of 0 only reports the ratio.
struct Ratio
{
    Ratio(std::string title, std::string numerator, std::string denominator, double target = 0,
          std::string counter = {})
        : title(std::move(title))
        , numerator(std::move(numerator))
        , denominator(std::move(denominator))
        , target(target)
        , counter(std::move(counter))
    {
    }
    std::string title;
    std::string numerator;
    std::string denominator;
    double target = 0;
    std::string counter;
};

// Shows the usual console output and, at the end, every benchmark's time (by name) and the
// ratios, also written to figuresFile as Markdown when that is not empty. With repetitions the
// medians are used.
class Reporter : public benchmark::ConsoleReporter
{
public:
    Reporter(std::vector<Ratio> ratios, std::string figuresFile);

    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

    // True when every ratio with a target was measured and met.
    bool targetsMet() const { return m_targetsMet; }

private:
    struct Result
    {
        double seconds = 0; // real time per iteration
        std::map<std::string, double> counters;
        bool median = false;
        bool failed = false;
    };
    const Result *find(const std::string &name) const;
    std::string table() const;

    std::vector<Ratio> m_ratios;
    std::string m_figuresFile;
    std::map<std::string, Result> m_results;
    mutable bool m_targetsMet = true;
};

} // namespace figures
