// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace figures {

namespace {

// Collects benchmark results as the library reports them and renders them as two Markdown tables,
// one of times and counters by benchmark name and one of the figures with their targets. Results
// are stored under the run's name without its time type, which is the key the figures look up. The
// tables are built once, at finalization, from whatever has been stored by then. Seconds are the
// common unit in storage, and units are chosen only when text is made.
std::string duration(double seconds)
{
    char text[32];
    // For example, 0.00025 s fails the first test, passes the second and prints as 250.00 in
    // microseconds.
    if (seconds < 1e-6)
        std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
    else if (seconds < 1e-3)
        std::snprintf(text, sizeof text, "%.2f \xc2\xb5s", seconds * 1e6);
    else if (seconds < 1)
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.3f s", seconds);
    return text;
}

// Counters named "..._kB" are kilobytes, those named "..._s" seconds.
std::string counterValue(const std::string &counter, double value)
{
    // The suffix alone decides the unit, so "against_s" prints as a duration and "ratio" as a
    // plain number.
    if (counter.ends_with("_s"))
        return duration(value);
    char text[48];
    std::snprintf(text, sizeof text, counter.ends_with("_kB") ? "%.0f kB" : "%.4g", value);
    return text;
}

} // namespace

Reporter::Reporter(std::vector<Figure> figures, std::string figuresFile)
    : m_figures(std::move(figures))
    , m_figuresFile(std::move(figuresFile))
{
}

// May be called several times for one benchmark, with single repetitions and with aggregates.
void Reporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        // Mean, deviation and other aggregates are skipped, as they would overwrite the entry
        // under the same name.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !median)
            continue;
        // Named without the "/manual_time" of benchmarks that time themselves.
        benchmark::BenchmarkName runName = run.run_name;
        runName.time_type.clear();
        Result &result = m_results[runName.str()];
        // Without a median, a later run replaces an earlier one.
        if (result.median && !median)
            continue; // the median of the repetitions stands
        result.median = median;
        result.failed = run.error_occurred;
        // The adjusted time is per iteration in the run's own unit: 250 in milliseconds, divided
        // by 1000, is stored as 0.25.
        result.seconds
            = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        // Drops counters left by an earlier run under this name.
        result.counters.clear();
        for (const auto &[counter, value] : run.counters)
            result.counters[counter] = value.value;
    }
}

std::string Reporter::table() const
{
    std::string text = "| Benchmark | Time per iteration |\n|---|---:|\n";
    for (const auto &[name, result] : m_results) {
        text += "| " + name + " | " + (result.failed ? "failed" : duration(result.seconds));
        for (const auto &[counter, value] : result.counters)
            text += ", " + counter + " " + counterValue(counter, value);
        text += " |\n";
    }

    text += "\n| Figure | Measured | Against | Ratio | Target |\n|---|---:|---:|---:|---|\n";
    for (const Figure &figure : m_figures) {
        text += "| " + figure.title + " | ";
        const auto at = m_results.find(figure.benchmark);
        // A benchmark that failed counts as absent here, though the first table lists it as
        // failed.
        const Result *result = at == m_results.end() || at->second.failed ? nullptr : &at->second;
        const auto value = [result](const std::string &counter) {
            if (counter.empty())
                return result->seconds;
            const auto found = result->counters.find(counter);
            // NAN marks a missing counter, so the row below can tell it from a real zero.
            return found == result->counters.end() ? NAN : found->second;
        };
        const auto shown = [&](const std::string &counter) {
            return counter.empty() ? duration(value(counter))
                                   : counterValue(counter, value(counter));
        };
        // The null test must come first, because value() dereferences result.
        if (!result || std::isnan(value(figure.measured)) || std::isnan(value(figure.against))
            || std::isnan(value(figure.ratio))) {
            text += "not measured | | | |\n";
            continue;
        }
        const double ratio = value(figure.ratio);
        char ratioText[64];
        // Three decimals; three significant digits for the tiny ratios of the analyses.
        std::snprintf(ratioText, sizeof ratioText, ratio >= 0.01 ? "%.3f" : "%.3g", ratio);
        text += shown(figure.measured) + " | " + shown(figure.against) + " | " + ratioText + " | ";
        // The unrounded ratio is compared, so 1.3004 prints as 1.300 and still misses a target of
        // 1.3. Small targets switch format because 0.001 would print as 0.00 with two decimals.
        if (figure.target > 0) {
            char targetText[64];
            std::snprintf(targetText, sizeof targetText,
                          figure.target >= 0.01 ? "at most %.2f: %s" : "at most %.3g: %s",
                          figure.target, ratio <= figure.target ? "met" : "MISSED");
            text += targetText;
        } else {
            text += "reported";
        }
        text += " |\n";
    }
    return text;
}

void Reporter::Finalize()
{
    // Comes first so that the tables follow all the usual console output.
    ConsoleReporter::Finalize();
    const std::string text = table();
    GetOutputStream() << '\n' << text << std::flush;
    if (!m_figuresFile.empty()) {
        std::ofstream file(m_figuresFile);
        file << text;
        if (!file)
            std::cerr << "cannot write " << m_figuresFile << '\n';
    }
}

} // namespace figures
