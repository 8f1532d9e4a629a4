// SPDX-License-Identifier: GPL-3.0-or-later
#include "breakoutreport.h"

#include "engineering.h"
#include "lossreport.h"

using nlohmann::ordered_json;

namespace {

// Writes the breakout and the spark length of a bang, as text for a reader or as members of a JSON
// document. Both public functions test the same optional fields and leave out what was not asked
// for. They compute almost nothing: the figures arrive finished in BangFigures, and the text also
// draws on the best peak of the loss analysis.
void printBreakout(const BangFigures &bang, const LossAnalysis &analysis, std::ostream &out)
{
    // Needs both bang.breakout and bang.voltage to be set; the caller tests only the first.
    const Breakout &b = *bang.breakout;
    out << "\nBreakout of the output at " << EngineeringStr(double(b.voltage), "V", 6) << " ("
        << bang.voltage->source << "):\n";
    // Without a first instant there is only the largest voltage to show, which tells how far the
    // output stayed below breakout.
    if (!b.first) {
        out << "  not reached in 0 < t <= 1.5 T: the largest |" << bang.output << "| is "
            << EngineeringStr(double(b.largest), "V", 6) << " at " << secondsText(b.timeOfLargest)
            << '\n';
        return;
    }
    const BreakoutInstant &at = *b.first;
    out << "  first reached at " << secondsText(at.time) << ", in half cycle " << at.halfCycle
        << " of " << bang.output << " (" << bang.output << " = "
        << EngineeringStr(double(at.v2), "V", 6) << ")\n";
    out << "  output energy then " << EngineeringStr(double(at.outputEnergy), "J", 6) << " ("
        << shareText(at.share) << " of the initial energy)\n";
    const std::optional<SharePeak> &best = analysis.best;
    // A best peak at or before the breakout gets no remark. For a later one, a share of 0.85 of 10
    // J against 6 J at breakout prints an overstatement of 2.5 J.
    if (best && best->time > at.time)
        out << "  the best peak (" << shareText(best->share) << " at " << secondsText(best->time)
            << ") comes after it: the figures without streamers overstate the output by "
            << EngineeringStr(double(best->share * b.initialEnergy - at.outputEnergy), "J", 6)
            << '\n';
}

// Dereferences bang.bps as well as bang.spark, so whoever sets the spark band must set the rate
// too.
void printSparkLength(const BangFigures &bang, std::ostream &out)
{
    const SparkLengthBand &band = *bang.spark;
    out << "\nSpark length, a rule of thumb (J. Freau's for spark-gap coils: 1.7 inches per "
           "root watt, +-25 %):\n";
    // The line reads as a product: 2 J at 120 bangs/s is 240 W, for which the rule gives about
    // 0.67 m and the band 0.50 m to 0.84 m. The words in brackets follow whether breakout was
    // reached.
    out << "  " << EngineeringStr(double(bang.delivered), "J", 4) << " delivered per bang"
        << (bang.breakout && bang.breakout->first ? " (up to the breakout)" : " (at the best peak)")
        << " x " << EngineeringStr(double(*bang.bps), "bangs/s", 4) << " = "
        << EngineeringStr(double(band.power), "W", 4) << ": "
        << EngineeringStr(double(band.low), "m", 2) << " to "
        << EngineeringStr(double(band.high), "m", 2) << " (the rule "
        << EngineeringStr(double(band.rule), "m", 2) << "); an estimate, not a prediction\n";
}

} // namespace

void printBangFigures(const BangFigures &bang, const LossAnalysis &analysis, std::ostream &out)
{
    if (bang.breakout)
        printBreakout(bang, analysis, out);
    if (bang.spark)
        printSparkLength(bang, out);
}

void addBangFiguresJson(ordered_json &document, const BangFigures &bang)
{
    if (bang.breakout) {
        const Breakout &b = *bang.breakout;
        // The keys are all created now, with null for what depends on reaching breakout. A reader
        // can thus tell "not reached" (nulls) from "not asked" (no "breakout" member).
        ordered_json breakout { { "voltage_V", double(b.voltage) },
                                { "t_s", nullptr },
                                { "v2_V", nullptr },
                                { "half_cycle", nullptr },
                                { "output_energy_J", nullptr },
                                { "share", nullptr },
                                { "largest_v2_V", double(b.largest) },
                                { "t_largest_s", double(b.timeOfLargest) } };
        if (b.first) {
            // Assigning to existing keys keeps their place in the ordered document.
            breakout["t_s"] = double(b.first->time);
            breakout["v2_V"] = double(b.first->v2);
            breakout["half_cycle"] = b.first->halfCycle;
            breakout["output_energy_J"] = double(b.first->outputEnergy);
            breakout["share"] = double(b.first->share);
        }
        document["breakout"] = breakout;
    }
    // Values are in plain SI units and not rounded to a few digits as in the text.
    if (bang.spark)
        document["spark_length"] = { { "rule", "Freau: 1.7 inches per root watt, +-25 %" },
                                     { "energy_per_bang_J", double(bang.delivered) },
                                     { "bps", double(*bang.bps) },
                                     { "power_W", double(bang.spark->power) },
                                     { "low_m", double(bang.spark->low) },
                                     { "rule_m", double(bang.spark->rule) },
                                     { "high_m", double(bang.spark->high) } };
}
