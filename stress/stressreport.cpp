// SPDX-License-Identifier: GPL-3.0-or-later
// The stress of a design and its capacitor banks for people and for programs.
#include "stressreport.h"

#include "engineering.h"
#include "figuretext.h"
#include "networkreport.h"
#include "partstext.h"

#include <algorithm>

using nlohmann::ordered_json;

namespace {

// The common format of quantities in the tables and lines, with four significant digits as in
// 5.000 kV or 15.83 µs.
std::string engineering(double value, const char *unit)
{
    return EngineeringStr(value, unit, 4);
}

// The cell carries the unrounded value and its plain unit beside the text, so a reader of the cell
// need not parse the rounded figure.
TextCell figure(double value, const char *unit)
{
    return { engineering(value, unit), value, unit };
}

// A slope per microsecond, its value in SI units.
TextCell slope(double perSecond, const char *unitPerMicrosecond, const char *unit)
{
    // Only the text is scaled: a slope of 2e9 V/s is formatted from 2000 V/µs, while the cell's
    // value stays 2e9 with the unit V/s.
    return { engineering(perSecond * 1e-6, unitPerMicrosecond), perSecond, unit };
}

// A hexadecimal escape swallows all hex digits that follow it. The s after it is not one, so it
// ends the escape; a unit letter from A to F there would need a split literal.
const char *const voltsPerMicrosecond = "V/\xC2\xB5s";
const char *const ampsPerMicrosecond = "A/\xC2\xB5s";
const char *const ohms = "\xCE\xA9";

// Each inner pair begins with a string, so the JSON library reads the list as an object rather
// than an array. The documented field names depend on that.
ordered_json peakJson(double time, double value)
{
    return { { "t_s", time }, { "value", value } };
}

std::string deviationText(double deviation)
{
    // Zero and positive deviations get an explicit plus, so a bank above its designed capacitance
    // is told apart from one below; for a negative one nothing is put in front.
    return (deviation >= 0 ? "+" : "") + shareText(deviation);
}

} // namespace

// Optional results become optional keys: a key is left out, not written as null, when the analysis
// has no such value.
ordered_json elementStressJson(const std::vector<ElementStress> &stresses,
                               std::optional<double> bps)
{
    ordered_json elements = ordered_json::object();
    for (const ElementStress &s : stresses) {
        ordered_json e { { "value", s.value },
                         { "v_peak_V", peakJson(s.vPeakTime, s.vPeak) },
                         { "i_peak_A", peakJson(s.iPeakTime, s.iPeak) },
                         { "dvdt_max_V_per_s", s.dvdtMax },
                         { "didt_max_A_per_s", s.didtMax },
                         { "charge_C", s.charge },
                         { "energy_J", s.energy },
                         { "i_squared_integral_A2s", s.currentSquared } };
        if (s.iRms)
            e["i_rms_A"] = *s.iRms;
        // The resistance is read on the strength of the dissipated energy alone, so whoever sets
        // one must set both, as the lossy analyses do.
        if (s.dissipated) {
            e["resistance_ohm"] = *s.resistance;
            e["dissipated_J"] = *s.dissipated;
            // Joules per bang times bangs per second give watts: 0.5 J at 100 bangs/s is 50 W.
            if (bps)
                e["dissipated_W"] = *s.dissipated * *bps;
        }
        // Keyed by name, so a second entry for the same element would replace the first.
        elements[elementName(s.element)] = e;
    }
    return elements;
}

// The peak values are the bank's own per capacitor, but their instants come from the element's
// stress. With a null s both instants are written as 0, which then does not mean a peak at the
// start.
ordered_json bankJson(const CapacitorBank &b, const ElementStress *s)
{
    return { { "series", b.series },
             { "parallel", b.parallel },
             { "capacitors", b.count() },
             { "capacitance_F", b.capacitance },
             { "designed_F", b.designed },
             { "deviation", b.deviation },
             { "peak_voltage_per_capacitor_V",
               peakJson(s ? s->vPeakTime : 0, b.voltagePerCapacitor) },
             { "peak_current_per_capacitor_A",
               peakJson(s ? s->iPeakTime : 0, b.peakCurrentPerCapacitor) },
             { "rms_current_per_capacitor_A", b.rmsCurrentPerCapacitor },
             { "dvdt_per_capacitor_V_per_s", b.dvdtPerCapacitor },
             { "esr_ohm", b.esr },
             { "heating_per_capacitor_W", b.heatingPerCapacitor },
             { "bank_esr_ohm", b.bankEsr },
             { "deciding_limit",
               { { "series", bankLimitName(b.seriesLimit) },
                 { "parallel", bankLimitName(b.parallelLimit) } } } };
}

ordered_json bankPlanJson(const BankPlan &plan, const std::vector<ElementStress> &stresses)
{
    ordered_json banks = ordered_json::object();
    for (const CapacitorBank &b : plan.banks) {
        // Banks and stresses are matched by element, not by position, since the stresses also hold
        // the coils. The pointer passed on refers into the caller's vector and is used only during
        // the call.
        const auto at
            = std::find_if(stresses.begin(), stresses.end(),
                           [&b](const ElementStress &s) { return s.element == b.element; });
        banks[elementName(b.element)] = bankJson(b, at == stresses.end() ? nullptr : &*at);
    }
    return { { "banks", banks },
             { "designed_efficiency", plan.designedEfficiency },
             { "efficiency", plan.efficiency },
             { "efficiency_lossy", plan.lossy },
             { "efficiency_time_s", plan.efficiencyTime } };
}

std::vector<std::string> stressHeadingLines(const DesignedNetwork &network, const StressResult &r)
{
    const std::string start = network.energyInL1()
        ? "L1, i1 = " + engineering(double(network.initial()), "A")
        : "C1, v1 = " + engineering(double(network.initial()), "V");
    std::string bang = "One bang: " + engineering(r.duration, "s") + ", initial energy "
        + engineering(r.initialEnergy, "J");
    // Power is read whenever a rate is present, so a result that carries bps must carry power as
    // well.
    if (r.bps)
        bang += "; " + engineering(*r.bps, "bangs/s") + ", " + engineering(*r.power, "W");
    return { "Stress of " + networkPhrase(network) + ", energy in " + start, bang };
}

TextTable elementStressTable(const StressResult &r)
{
    const bool rms = r.bps.has_value();
    TextTable table { { { "Element", true },
                        { "Value" },
                        { "|v| peak" },
                        { "|i| peak" },
                        { "|dv/dt|" },
                        { "|di/dt|" },
                        { "Charge" },
                        { "Energy" } },
                      {} };
    if (rms)
        table.columns.push_back({ "I rms" });
    // One element with a dissipated energy is enough to bring in the column.
    const bool lossy = std::any_of(r.elements.begin(), r.elements.end(),
                                   [](const ElementStress &s) { return s.dissipated.has_value(); });
    if (lossy)
        table.columns.push_back({ "Dissipated" });
    for (const ElementStress &s : r.elements) {
        std::vector<TextCell> row { TextCell(elementName(s.element)),
                                    figure(s.value, elementUnit(s.element)),
                                    figure(s.vPeak, "V"),
                                    figure(s.iPeak, "A"),
                                    slope(s.dvdtMax, voltsPerMicrosecond, "V/s"),
                                    slope(s.didtMax, ampsPerMicrosecond, "A/s"),
                                    figure(s.charge, "C"),
                                    figure(s.energy, "J") };
        if (rms)
            row.push_back(figure(*s.iRms, "A"));
        // Elements without a dissipated energy, such as the capacitors, get an empty cell, so that
        // each row keeps as many cells as there are columns.
        if (lossy)
            row.push_back(s.dissipated ? figure(*s.dissipated, "J") : TextCell());
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::vector<std::string> dissipationLines(const StressResult &r)
{
    std::vector<std::string> lines;
    // Takes joules per bang and adds the watts only at a rate: 0.5 J at 100 bangs/s reads as 0.5 J
    // followed by 50 W.
    const auto rate = [&r](double joules) {
        return engineering(joules, "J") + (r.bps ? ", " + engineering(joules * *r.bps, "W") : "");
    };
    for (const ElementStress &s : r.elements) {
        if (s.dissipated)
            lines.push_back("  " + std::string(elementName(s.element)) + " in "
                            + engineering(*s.resistance, ohms) + ": " + rate(*s.dissipated));
    }
    if (r.loadDissipated)
        lines.push_back("  load: " + rate(*r.loadDissipated));
    // The heading is put in front last, and only if something was listed. A lossless result thus
    // gives an empty vector, which stressReportLines takes as the sign to leave out the section
    // and its blank line.
    if (!lines.empty())
        lines.insert(lines.begin(), "Dissipated per bang:");
    return lines;
}

// bankRowLines picks cells out of these rows by number, so adding, removing or moving a column
// here means changing the indices there too.
TextTable bankTable(const BankPlan &plan)
{
    TextTable table { { { "Bank", true },
                        { "Series \xC3\x97 parallel" },
                        { "Capacitance" },
                        { "For" },
                        { "Off by" },
                        { "V peak" },
                        { "I peak" },
                        { "I rms" },
                        { "dv/dt" },
                        { "ESR" },
                        { "Heating" },
                        { "Series set by", true },
                        { "Parallel set by", true } },
                      {} };
    // One row per bank, in the order of the plan. The count cell shows the product, 2 × 3 = 6, and
    // carries 6 as its value.
    for (const CapacitorBank &b : plan.banks)
        table.rows.push_back(
            { TextCell(elementName(b.element)),
              TextCell(std::to_string(b.series) + " \xC3\x97 " + std::to_string(b.parallel) + " = "
                           + std::to_string(b.count()),
                       double(b.count())),
              figure(b.capacitance, "F"), figure(b.designed, "F"),
              TextCell(deviationText(b.deviation), b.deviation), figure(b.voltagePerCapacitor, "V"),
              figure(b.peakCurrentPerCapacitor, "A"), figure(b.rmsCurrentPerCapacitor, "A"),
              slope(b.dvdtPerCapacitor, voltsPerMicrosecond, "V/s"), figure(b.esr, ohms),
              figure(b.heatingPerCapacitor, "W"), TextCell(bankLimitName(b.seriesLimit)),
              TextCell(bankLimitName(b.parallelLimit)) });
    return table;
}

std::string bankEfficiencyLine(const BankPlan &plan)
{
    return "Transfer efficiency with the banks' capacitances: " + shareText(plan.efficiency)
        + " (designed " + shareText(plan.designedEfficiency) + "), "
        + (plan.lossy ? "with the losses of the design" : "lossless");
}

std::vector<std::string> bankRowLines(const BankPlan &plan)
{
    std::vector<std::string> lines;
    // The sentences reuse the table's formatted cells, so both show the same digits and units for
    // a quantity.
    const TextTable table = bankTable(plan);
    for (size_t i = 0; i < plan.banks.size(); ++i) {
        const CapacitorBank &b = plan.banks[i];
        // Row i belongs to bank i because bankTable adds exactly one row per bank and skips none.
        const std::vector<TextCell> &c = table.rows[i];
        lines.push_back("  " + c[0].text + ": " + std::to_string(b.series) + " in series \xC3\x97 "
                        + std::to_string(b.parallel) + " in parallel = " + std::to_string(b.count())
                        + " capacitors, " + c[2].text + " for " + c[3].text + " (" + c[4].text
                        + ")");
        // Heating (10) is named before the ESR (9) it arises in, so the indices are out of order
        // on purpose here.
        lines.push_back("      per capacitor " + c[5].text + " peak, " + c[6].text + " peak, "
                        + c[7].text + " rms, " + c[8].text + ", heating " + c[10].text + " in "
                        + c[9].text);
        lines.push_back("      series set by " + c[11].text + ", parallel by " + c[12].text);
    }
    return lines;
}

std::vector<std::string> bankLines(const BankPlan &plan, const CapacitorRating &rating)
{
    std::vector<std::string> lines { "Capacitor banks of "
                                     + engineering(double(rating.capacitance), "F") + ", "
                                     + engineering(double(rating.voltage), "V") + ":" };
    // The loop keeps the returned vector alive until it ends, so its strings can be moved out
    // instead of copied.
    for (std::string &line : bankRowLines(plan))
        lines.push_back(std::move(line));
    lines.push_back("  " + bankEfficiencyLine(plan));
    return lines;
}

std::vector<std::string> stressReportLines(const DesignedNetwork &network, const StressResult &r,
                                           const std::optional<BankPlan> &plan,
                                           const CapacitorRating *rating)
{
    std::vector<std::string> lines = stressHeadingLines(network, r);
    // Taking the vector by value lets the helper accept both fresh results and moved ones, and
    // then move the strings on into the report.
    const auto add = [&lines](std::vector<std::string> more) {
        lines.insert(lines.end(), std::make_move_iterator(more.begin()),
                     std::make_move_iterator(more.end()));
    };
    lines.emplace_back();
    add(tableLines(elementStressTable(r)));
    // The lines are computed once, tested and then given away; the blank separator is added only
    // when a section follows it.
    if (std::vector<std::string> dissipated = dissipationLines(r); !dissipated.empty()) {
        lines.emplace_back();
        add(std::move(dissipated));
    }
    // The banks' heading needs the capacitor's rating, so a plan with a null rating prints no bank
    // section.
    if (plan && rating) {
        lines.emplace_back();
        add(bankLines(*plan, *rating));
    }
    return lines;
}

// The ordered JSON type keeps keys in the order they are first assigned, so the order of these
// statements is the order of the fields in the output. The fields of analysisDocument come first.
ordered_json stressDocument(const DesignedNetwork &network, const StressResult &r,
                            const std::optional<BankPlan> &plan)
{
    ordered_json document = analysisDocument(network);
    document["duration_s"] = r.duration;
    document["initial_energy_J"] = r.initialEnergy;
    if (r.bps) {
        document["bps_Hz"] = *r.bps;
        document["power_W"] = *r.power;
    }
    if (r.loadDissipated)
        document["load_dissipated_J"] = *r.loadDissipated;
    document["elements"] = elementStressJson(r.elements, r.bps);
    // The same elements supply the peak instants of the banks. Without a plan the key is absent,
    // not empty.
    if (plan)
        document["mmc"] = bankPlanJson(*plan, r.elements);
    return document;
}
