// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of the coils for people and for programs.
#include "coilreport.h"

#include "coilerror.h"
#include "faults.h"
#include "figuretext.h"
#include "jsondocument.h"
#include "medhurst.h"
#include "skineffect.h"
#include "textcolumns.h"

#include <algorithm>
#include <cmath>

using nlohmann::ordered_json;

namespace {

// Turns computed coil figures into two parallel outputs: JSON fields holding plain doubles in SI
// units, and label and value lines rounded for reading. A report function fills the document and
// the lines side by side and returns both as a CoilReport; coilLinesText then aligns the lines,
// and coilDocument checks the numbers and adds the format. A secondary passes through
// lumpedSecondaryReport first, and addSecondaryInPlace appends to that same report when there is a
// base, so the order of fields and lines is the order of the calls.
void requireFrequency(long double f)
{
    // Written as !(f > 0) so that NaN, for which the comparison is false, is refused as well; the
    // second test refuses infinity.
    if (!(f > 0) || !std::isfinite(f))
        throw CoilError("--frequency: a positive frequency is expected, such as 300kHz");
}

} // namespace

std::vector<std::string> coilLinesText(const CoilLines &lines)
{
    // Two passes, because the widest label must be known before the first line is padded.
    size_t width = 0;
    for (const auto &line : lines)
        width = std::max(width, shownWidth(line.first));
    std::vector<std::string> text;
    for (const auto &[label, value] : lines)
        text.push_back(padded(label, width, true) + "  " + value);
    return text;
}

// Appends to a document and lines that the caller has already begun. The JSON gets both profiles
// in full whatever profileLines says; the flag only decides whether the text repeats them.
// `secondary` serves the label alone, with its base height and whether it carries a top load.
void addInPlaceFigures(const InPlaceFigures &f, const SecondaryInPlace &secondary,
                       bool profileLines, ordered_json &document, CoilLines &lines)
{
    document["f_insitu_Hz"] = double(f.frequency);
    document["L_es_H"] = double(f.L);
    document["C_es_F"] = double(f.C);
    document["R_es_ohm"] = double(f.R);
    document["Q_insitu"] = double(f.Q);
    document["insitu_section_count"] = f.sections;
    // A fraction here but a percentage in the lines below: 0.0002 in the JSON reads as 0.02 % in
    // the text.
    document["insitu_change"] = double(f.change);
    ordered_json voltage = ordered_json::array();
    for (const ProfilePoint &point : f.voltage)
        voltage.push_back({ { "z_m", double(point.z) }, { "v_ratio", double(point.value) } });
    document["voltage_profile"] = voltage;
    ordered_json current = ordered_json::array();
    for (const ProfilePoint &point : f.current)
        current.push_back({ { "z_m", double(point.z) }, { "i_ratio", double(point.value) } });
    document["current_profile"] = current;
    const std::string place = "in place (base " + shown6(secondary.base, "m")
        + (secondary.topLoad ? ", top load)" : ", bare)");
    lines.push_back({ "f " + place, shown6(f.frequency, "Hz") });
    lines.push_back({ "L2 in place (equivalent)", shown6(f.L, "H") });
    lines.push_back({ "C2 in place (equivalent)", shown6(f.C, "F") });
    lines.push_back({ "Q in place", fixedText(f.Q, 1) + " (R " + shown6(f.R, "\xCE\xA9") + ")" });
    // A sectionsBefore above 0 means there was an earlier section count to compare with, so the
    // change of f is shown; otherwise the line says that each turn is a section.
    lines.push_back({ "sections in place",
                      std::to_string(f.sections)
                          + (f.sectionsBefore > 0 ? " (f moved " + fixedText(100 * f.change, 4)
                                     + " % from " + std::to_string(f.sectionsBefore) + ")"
                                                  : std::string(" (one per turn)")) });
    // The loop below pairs current[i] with voltage[i + 1], so the voltage profile must hold at
    // least one point more than the current profile. With 2 sections, currents 0 and 1 go with
    // voltages 1 and 2, and voltage[0], the lower end of the first section, gets no line.
    if (!profileLines)
        return;
    // Each section's upper end: its height, the voltage there and the section's current.
    for (size_t i = 0; i < f.current.size(); ++i)
        lines.push_back({ "  at " + shown6(f.voltage[i + 1].z, "m"),
                          "v " + fixedText(f.voltage[i + 1].value, 4) + "  i "
                              + fixedText(f.current[i].value, 4) });
}

void addFieldFigures(const FieldPeak &peak, long double threshold, const std::string &where,
                     ordered_json &document, CoilLines &lines)
{
    // perVolt is the peak field at one volt and the field grows in proportion to the voltage, so
    // the quotient is the voltage at which the peak reaches the threshold: 3e6 V/m over 5 /m gives
    // 600 kV.
    const long double breakout = threshold / peak.perVolt;
    document["max_field_per_volt_per_m"] = double(peak.perVolt);
    document["max_field_r_m"] = double(peak.r);
    document["max_field_z_m"] = double(peak.z);
    document["threshold_V_per_m"] = double(threshold);
    document["breakout_voltage_V"] = double(breakout);
    // The place to a tenth of a millimetre: the refined rings place it no closer.
    const auto millimetres = [](long double metres) {
        // Anything within 0.05 mm of zero, half of the last digit shown, becomes a plain 0; a tiny
        // negative height could otherwise appear as "-0.0 mm".
        return fixedText(std::fabs(metres) < 5e-5L ? 0 : metres * 1000, 1) + " mm";
    };
    lines.push_back({ "E max per volt (" + where + ")",
                      shown6(peak.perVolt, "/m") + " at r " + millimetres(peak.r) + ", z "
                          + millimetres(peak.z) });
    lines.push_back({ "breakout at " + shown6(threshold, "V/m"), shown6(breakout, "V") });
}

ordered_json coilDocument(const CoilReport &report)
{
    // A long double too large for a double turns into infinity when it is cast, and the JSON
    // library writes a number that is not finite as null. So the check has to come after the
    // casts, on the doubles stored in the document.
    for (const auto &item : report.document.items())
        if (item.value().is_number_float() && !std::isfinite(item.value().get<double>()))
            throw FloatFault(FloatFaultKind::Overflow);
    // An ordered_json keeps the order of insertion, so starting from jsonDocument() and then
    // updating keeps its fields ahead of the report's.
    ordered_json document = jsonDocument();
    document.update(report.document);
    return document;
}

// Treats the secondary as one L, C and R. A base in the inputs adds nothing here except that it
// holds back the isolated field of the top load, which addSecondaryInPlace replaces.
CoilReport lumpedSecondaryReport(const SecondaryReportInputs &in)
{
    const Solenoid &coil = in.coil;
    const long double L = solenoidInductance(coil);
    const SheetInductance sheet = sheetInductance(coil);
    const MedhurstCapacitance medhurst = medhurstSelfCapacitance(coil);
    const long double C = medhurst.capacitance;
    const long double fSelf = selfResonance(L, C);
    const bool withTopLoad = in.topLoad.has_value();
    const long double CTop = withTopLoad ? topLoadCapacitance(*in.topLoad) : 0;
    const long double C2 = designC2(CTop, C);
    const long double f2 = selfResonance(L, C2);
    // A given frequency wins; otherwise a top load selects f2 and a bare coil its self-resonance.
    // With f self at 500 kHz and f2 at 200 kHz, R and Q are taken at 200 kHz when the load is
    // there and at 500 kHz when it is not.
    const long double f = in.frequency ? *in.frequency : withTopLoad ? f2 : fSelf;
    // Checked after the default is chosen, so that a derived resonance that is 0, infinite or NaN
    // is stopped before R and Q are computed from it.
    requireFrequency(f);
    const long double R = wireResistance(coil.wireLength(), coil.wireDiameter, f);
    const long double Q = qualityFactor(L, R, f);
    ordered_json document { { "L_H", double(L) },
                            { "L_sheet_H", double(sheet.corrected) },
                            { "C_self_F", double(C) },
                            { "C_self_extrapolated", medhurst.extrapolated },
                            { "f_self_Hz", double(fSelf) },
                            { "frequency_Hz", double(f) },
                            { "R_ac_ohm", double(R) },
                            { "Q", double(Q) },
                            { "length_m", double(coil.length()) },
                            { "wire_length_m", double(coil.wireLength()) } };
    CoilLines lines {
        { "L (filament sum)", shown6(L, "H") },
        { "L (Nagaoka, Rosa's corrections)", shown6(sheet.corrected, "H") },
        { medhurst.extrapolated ? "C self (Medhurst's table, extrapolated to H/D "
                  + fixedText(medhurst.ratio, 3) + ")"
                                : std::string("C self (Medhurst's table)"),
          shown6(C, "F") },
        { "f self", shown6(fSelf, "Hz") },
    };
    if (withTopLoad) {
        document["C_topload_F"] = double(CTop);
        document["C2_F"] = double(C2);
        document["f2_Hz"] = double(f2);
        lines.push_back({ "C top load", shown6(CTop, "F") });
        lines.push_back({ "C2 (top load + self)", shown6(C2, "F") });
        lines.push_back({ "f2 (L with C2)", shown6(f2, "Hz") });
    }
    lines.push_back({ "R ac at " + shown6(f, "Hz"), shown6(R, "\xCE\xA9") });
    lines.push_back({ "Q at " + shown6(f, "Hz"), fixedText(Q, 1) });
    lines.push_back({ "winding length", shown6(coil.length(), "m") });
    lines.push_back({ "wire length", shown6(coil.wireLength(), "m") });
    // A remark for readers only; the JSON has no field for it.
    if (closeWound(coil))
        lines.push_back({ "close-wound",
                          "the turns touch (pitch " + shown6(coil.pitch, "m") + ", wire "
                              + shown6(coil.wireDiameter, "m") + ")" });
    // With a base the field comes from addSecondaryInPlace under the same JSON keys. Adding the
    // isolated one as well would leave two sets of field lines in the text but only one set in the
    // document.
    if (!in.base && in.topLoad)
        addFieldFigures(topLoadField(*in.topLoad).peak, in.threshold, "top load isolated", document,
                        lines);
    return { document, lines };
}

// Builds the input of the in-place computation. A missing base counts as 0 m, and the gap is
// passed on only with a top load.
SecondaryInPlace reportedSecondaryInPlace(const SecondaryReportInputs &in)
{
    SecondaryInPlace inPlace;
    inPlace.coil = in.coil;
    inPlace.base = in.base.value_or(0);
    if (in.topLoad) {
        inPlace.topLoad = *in.topLoad;
        // Any height given with the load is dropped, since in place the load stands by its gap
        // above the top turn.
        inPlace.topLoad->height.reset();
        inPlace.gap = in.gap;
    }
    return inPlace;
}

// Expects a report begun by lumpedSecondaryReport and figures computed from the same inputs: the
// label, the threshold and the profile switch are taken from `in`, not from the figures.
void addSecondaryInPlace(const SecondaryReportInputs &in, const InPlaceFigures &figures,
                         CoilReport &report)
{
    addInPlaceFigures(figures, reportedSecondaryInPlace(in), in.profile, report.document,
                      report.lines);
    if (figures.topLoadField)
        addFieldFigures(*figures.topLoadField, in.threshold, "top load over the coil",
                        report.document, report.lines);
}

CoilReport secondaryReport(const SecondaryReportInputs &in)
{
    CoilReport report = lumpedSecondaryReport(in);
    if (in.base)
        addSecondaryInPlace(in, secondaryInPlace(reportedSecondaryInPlace(in)), report);
    return report;
}

// There is no default frequency here as there is for a secondary: without one, R and Q are left
// out of both outputs.
CoilReport primaryReport(const Primary &coil, const std::optional<long double> &frequency)
{
    const Winding winding = primaryWinding(coil);
    const long double L = windingInductance(winding);
    ordered_json document { { "L_H", double(L) },
                            { "wire_length_m", double(windingWireLength(winding)) } };
    CoilLines lines {
        { "L (filament sum)", shown6(L, "H") },
        { "wire length", shown6(windingWireLength(winding), "m") },
    };
    if (frequency) {
        const long double f = *frequency;
        requireFrequency(f);
        const long double R = wireResistance(windingWireLength(winding), coil.wireDiameter, f);
        document["frequency_Hz"] = double(f);
        document["R_ac_ohm"] = double(R);
        document["Q"] = double(qualityFactor(L, R, f));
        lines.push_back({ "R ac at " + shown6(f, "Hz"), shown6(R, "\xCE\xA9") });
        lines.push_back({ "Q at " + shown6(f, "Hz"), fixedText(qualityFactor(L, R, f), 1) });
    }
    return { document, lines };
}

CoilReport coilCouplingReport(const CoilCoupling &c)
{
    // The JSON library reads a braced list as an object only when each item is a pair that starts
    // with a string; an item of another shape would turn the whole list into an array.
    return { { { "L1_H", double(c.L1) },
               { "L2_H", double(c.L2) },
               { "M_H", double(c.M) },
               { "k12", double(c.k12) } },
             { { "L1", shown6(c.L1, "H") },
               { "L2", shown6(c.L2, "H") },
               { "M", shown6(c.M, "H") },
               { "k12", fixedText(c.k12, 8) } } };
}

// The capacitance comes from the load alone or over the ground in either case; `overTheCoil`
// replaces only the field peak and its label.
CoilReport topLoadReport(const TopLoad &load, const std::optional<FieldPeak> &overTheCoil,
                         long double threshold)
{
    const TopLoadField field = topLoadField(load);
    ordered_json document { { "C_F", double(field.capacitance) } };
    CoilLines lines { { load.height ? "C to the ground plane" : "C isolated",
                        shown6(field.capacitance, "F") } };
    if (load.height)
        lines.push_back({ "centre above the ground", shown6(*load.height, "m") });
    // The label has to follow the same choice as the peak: the field over the coil first, then the
    // load's own, named by whether it has a height.
    addFieldFigures(overTheCoil.value_or(field.peak), threshold,
                    overTheCoil       ? "over the coil"
                        : load.height ? "over the ground"
                                      : "isolated",
                    document, lines);
    return { document, lines };
}
