#include "figures.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace figures {

namespace {

std::string duration(double seconds)
{
    char text[32];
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
    if (counter.ends_with("_s"))
        return duration(value);
    char text[48];
    const bool kilobytes = counter.size() > 3 && counter.ends_with("_kB");
    std::snprintf(text, sizeof text, kilobytes ? "%.0f kB" : "%.4g", value);
    return text;
}

std::string number(const char *format, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

Reporter::Reporter(std::vector<Ratio> ratios, std::string figuresFile)
    : m_ratios(std::move(ratios))
    , m_figuresFile(std::move(figuresFile))
{
}

void Reporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !median)
            continue;
        // Named without the "/manual_time" of benchmarks that time themselves.
        benchmark::BenchmarkName runName = run.run_name;
        runName.time_type.clear();
        const std::string name = runName.str();
        Result &result = m_results[name];
        if (result.median && !median)
            continue; // the median of the repetitions stands
        result.median = median;
        result.failed = run.error_occurred;
        result.seconds
            = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        result.counters.clear();
        for (const auto &[counter, value] : run.counters)
            result.counters[counter] = value.value;
    }
}

const Reporter::Result *Reporter::find(const std::string &name) const
{
    const auto at = m_results.find(name);
    return at == m_results.end() || at->second.failed ? nullptr : &at->second;
}

std::string Reporter::table() const
{
    std::string text = "| Benchmark | Real time per iteration |\n|---|---:|\n";
    for (const auto &[name, result] : m_results) {
        text += "| " + name + " | " + (result.failed ? "failed" : duration(result.seconds));
        for (const auto &[counter, value] : result.counters)
            text += ", " + counter + " " + counterValue(counter, value);
        text += " |\n";
    }

    text += "\n| Figure | Measured | Against | Ratio | Target |\n|---|---:|---:|---:|---|\n";
    m_targetsMet = true;
    for (const Ratio &ratio : m_ratios) {
        const Result *numerator = find(ratio.numerator);
        const Result *denominator = find(ratio.denominator);
        const auto value = [&](const Result *result) {
            if (ratio.counter.empty())
                return result->seconds;
            const auto at = result->counters.find(ratio.counter);
            return at == result->counters.end() ? NAN : at->second;
        };
        const auto shown = [&](double measured) {
            return ratio.counter.empty() ? duration(measured)
                                         : counterValue(ratio.counter, measured);
        };
        text += "| " + ratio.title + " | ";
        if (!numerator || !denominator || std::isnan(value(numerator))
            || std::isnan(value(denominator))) {
            text += "not measured | | | ";
            if (ratio.target > 0)
                m_targetsMet = false;
        } else {
            const double quotient = value(numerator) / value(denominator);
            text += shown(value(numerator)) + " | " + shown(value(denominator)) + " | "
                + number("%.3f", quotient) + " | ";
            if (ratio.target > 0) {
                const bool met = quotient <= ratio.target;
                m_targetsMet = m_targetsMet && met;
                text += number("at most %.2f: ", ratio.target) + (met ? "met" : "MISSED");
            } else {
                text += "reported";
            }
        }
        text += " |\n";
    }

    return text;
}

void Reporter::Finalize()
{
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
