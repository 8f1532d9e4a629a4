// SPDX-License-Identifier: GPL-3.0-or-later
// The breakout in the bang and the spark-length rule of thumb for people and for programs.
#include "breakoutreport.h"

#include "engineering.h"
#include "figuretext.h"
#include "lossreport.h"

using nlohmann::ordered_json;

namespace {

// The caller must have set bang.breakout and bang.voltage, since both are dereferenced here
// without a check: the first for the figures, the second for the words on where the voltage came
// from.
void addBreakout(const BangFigures &bang, const LossAnalysis &analysis,
                 std::vector<std::string> &lines)
{
    const Breakout &b = *bang.breakout;
    lines.push_back("");
    lines.push_back("Breakout of the output at " + shown6(b.voltage, "V") + " ("
                    + bang.voltage->source + "):");
    // An empty first means the output stayed below the breakout voltage in the window. The largest
    // value and its time then stand in for the instant, and the early return keeps the code below
    // from dereferencing the empty optional.
    if (!b.first) {
        lines.push_back("  not reached in 0 < t <= 1.5 T: the largest |" + bang.output + "| is "
                        + shown6(b.largest, "V") + " at " + instantText(b.timeOfLargest));
        return;
    }
    const BreakoutInstant &at = *b.first;
    lines.push_back("  first reached at " + instantText(at.time) + ", in half cycle "
                    + std::to_string(at.halfCycle) + " of " + bang.output + " (" + bang.output
                    + " = " + shown6(at.v2, "V") + ")");
    lines.push_back("  output energy then " + shown6(at.outputEnergy, "J") + " ("
                    + shareText(at.share) + " of the initial energy)");
    const std::optional<SharePeak> &best = analysis.best;
    // The comparison makes sense only when the best peak lies later than the breakout; an earlier
    // or simultaneous peak adds no line. The share is a fraction, so multiplying it by the initial
    // energy gives joules: with 10 J at the start, a best share of 0.9 and 6 J at the breakout,
    // the overstatement is 9 - 6 = 3 J.
    if (best && best->time > at.time)
        lines.push_back("  the best peak (" + shareText(best->share) + " at "
                        + instantText(best->time)
                        + ") comes after it: the figures without streamers overstate the output by "
                        + shown6(best->share * b.initialEnergy - at.outputEnergy, "J"));
}

// Needs bang.spark and also bang.bps, which is dereferenced below without a check; whoever fills
// in the band must fill in the rate too.
void addSparkLength(const BangFigures &bang, std::vector<std::string> &lines)
{
    const SparkLengthBand &band = *bang.spark;
    const auto figure = [](long double value, const char *unit, int digits) {
        return EngineeringStr(double(value), unit, digits);
    };
    lines.push_back("");
    lines.push_back("Spark length, a rule of thumb (J. Freau's for spark-gap coils: 1.7 inches per "
                    "root watt, +-25 %):");
    // The words in brackets follow from whether a breakout was reached, while the energy is taken
    // as it stands from bang.delivered. The two agree only if the caller chose delivered by the
    // same test. The lengths get two digits against four for the other figures, in keeping with a
    // rule good to a quarter.
    lines.push_back(
        "  " + figure(bang.delivered, "J", 4) + " delivered per bang"
        + (bang.breakout && bang.breakout->first ? " (up to the breakout)" : " (at the best peak)")
        + " x " + figure(*bang.bps, "bangs/s", 4) + " = " + figure(band.power, "W", 4) + ": "
        + figure(band.low, "m", 2) + " to " + figure(band.high, "m", 2) + " (the rule "
        + figure(band.rule, "m", 2) + "); an estimate, not a prediction");
}

} // namespace

std::vector<std::string> bangFigureLines(const BangFigures &bang, const LossAnalysis &analysis)
{
    std::vector<std::string> lines;
    if (bang.breakout)
        addBreakout(bang, analysis, lines);
    if (bang.spark)
        addSparkLength(bang, lines);
    return lines;
}

void addBangFiguresJson(ordered_json &document, const BangFigures &bang)
{
    if (bang.breakout) {
        const Breakout &b = *bang.breakout;
        // Every key is created at once, with null for what only a reached breakout can fill.
        // Readers thus find the same fields in the same order in both cases, because ordered_json
        // keeps the order of insertion and a later assignment to an existing key leaves its place
        // alone.
        ordered_json breakout { { "output", bang.output },
                                { "voltage_V", double(b.voltage) },
                                { "t_s", nullptr },
                                { "output_V", nullptr },
                                { "half_cycle", nullptr },
                                { "output_energy_J", nullptr },
                                { "share", nullptr },
                                { "largest_output_V",
                                  { { "t_s", double(b.timeOfLargest) },
                                    { "value", double(b.largest) } } } };
        if (b.first) {
            breakout["t_s"] = double(b.first->time);
            breakout["output_V"] = double(b.first->v2);
            breakout["half_cycle"] = b.first->halfCycle;
            breakout["output_energy_J"] = double(b.first->outputEnergy);
            breakout["share"] = double(b.first->share);
        }
        document["breakout"] = breakout;
    }
    if (bang.spark)
        document["spark_length"] = { { "rule", "Freau: 1.7 inches per root watt, +-25 %" },
                                     { "energy_per_bang_J", double(bang.delivered) },
                                     { "bps_Hz", double(*bang.bps) },
                                     { "power_W", double(bang.spark->power) },
                                     { "low_m", double(bang.spark->low) },
                                     { "rule_m", double(bang.spark->rule) },
                                     { "high_m", double(bang.spark->high) } };
}
