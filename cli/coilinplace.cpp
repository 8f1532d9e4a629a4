// SPDX-License-Identifier: GPL-3.0-or-later
#include "coilinplace.h"

#include "figuretext.h"

#include <cmath>

using nlohmann::ordered_json;

// The header's extern declaration gives this constant external linkage; a const pointer at
// namespace scope would otherwise be private to its file.
const char *const breakoutThresholdHelp
    = "the surface field at which the top load breaks out, V/m (default 3M, the usual 30 kV/cm "
      "of air at sea level; the air's pressure and humidity and the surface's finish move it)";

// Appends to the caller's document and lines without clearing them. ordered_json keeps insertion
// order, so the order of the assignments is the order of the printed fields. The long double
// figures are narrowed to double, the type the JSON library stores.
void addInPlaceFigures(const InPlaceFigures &f, const SecondaryInPlace &secondary,
                       bool profileLines, ordered_json &document, CoilLines &lines)
{
    document["f_insitu_Hz"] = double(f.frequency);
    document["L_es_H"] = double(f.L);
    document["C_es_F"] = double(f.C);
    document["R_es_ohm"] = double(f.R);
    document["Q_insitu"] = double(f.Q);
    document["insitu_sections"] = f.sections;
    document["insitu_change"] = double(f.change);
    // Created explicitly as an array, so that an empty profile is written as [] and not as null.
    ordered_json voltage = ordered_json::array();
    for (const ProfilePoint &point : f.voltage)
        voltage.push_back({ { "z_m", double(point.z) }, { "v", double(point.value) } });
    document["voltage_profile"] = voltage;
    ordered_json current = ordered_json::array();
    for (const ProfilePoint &point : f.current)
        current.push_back({ { "z_m", double(point.z) }, { "i", double(point.value) } });
    document["current_profile"] = current;
    const std::string place = "in place (base " + shown6(secondary.base, "m")
        + (secondary.topLoad ? ", top load)" : ", bare)");
    lines.push_back({ "f " + place, shown6(f.frequency, "Hz") });
    lines.push_back({ "L2 in place (equivalent)", shown6(f.L, "H") });
    lines.push_back({ "C2 in place (equivalent)", shown6(f.C, "F") });
    lines.push_back({ "Q in place", fixedText(f.Q, 1) + " (R " + shown6(f.R, "\xCE\xA9") + ")" });
    // The change is a fraction, shown here as a percentage: 0.0012 becomes 0.12 %, while the
    // document keeps 0.0012. A sectionsBefore of 0 means there is no earlier count to compare
    // with.
    lines.push_back({ "sections in place",
                      std::to_string(f.sections)
                          + (f.sectionsBefore > 0 ? " (f moved " + fixedText(100 * f.change, 4)
                                     + " % from " + std::to_string(f.sectionsBefore) + ")"
                                                  : std::string(" (one per turn)")) });
    // The document has its profiles by now, so this shortens only the printed lines. The loop
    // below needs one more voltage point than current points: three sections read voltage points 1
    // to 3, and point 0 is not printed.
    if (!profileLines)
        return;
    // Each section's upper end: its height, the voltage there and the section's current.
    for (size_t i = 0; i < f.current.size(); ++i)
        lines.push_back({ "  at " + shown6(f.voltage[i + 1].z, "m"),
                          "v " + fixedText(f.voltage[i + 1].value, 4) + "  i "
                              + fixedText(f.current[i].value, 4) });
}

// The surface field grows in proportion to the voltage, so the breakout voltage is the threshold
// over the field per volt: 3,000,000 V/m at 10 per metre gives 300,000 V. The field per volt must
// not be zero.
void addFieldFigures(const FieldPeak &peak, long double threshold, const std::string &where,
                     ordered_json &document, CoilLines &lines)
{
    const long double breakout = threshold / peak.perVolt;
    document["E_max_per_V"] = double(peak.perVolt);
    document["E_max_r_m"] = double(peak.r);
    document["E_max_z_m"] = double(peak.z);
    document["threshold_V_per_m"] = double(threshold);
    document["V_breakout_V"] = double(breakout);
    // The place to a tenth of a millimetre: the refined rings place it no closer.
    const auto millimetres = [](long double metres) {
        // Anything under 0.05 mm is set to 0 first, so that -0.00002 m does not come out as "-0.0
        // mm".
        return fixedText(std::fabs(metres) < 5e-5L ? 0 : metres * 1000, 1) + " mm";
    };
    lines.push_back({ "E max per volt (" + where + ")",
                      shown6(peak.perVolt, "/m") + " at r " + millimetres(peak.r) + ", z "
                          + millimetres(peak.z) });
    lines.push_back({ "breakout at " + shown6(threshold, "V/m"), shown6(breakout, "V") });
}
