// SPDX-License-Identifier: GPL-3.0-or-later
#include "stresstext.h"

#include "engineering.h"
#include "partstext.h"

#include <algorithm>

namespace {

// Lays out element stresses and capacitor banks as plain UTF-8 text. Numbers get four significant
// digits here and then, in the table, a column from rightAligned, so headings and values line up
// only while both pass the same width. The bank text is running lines without columns.
std::string engineering(double value, const char *unit)
{
    return EngineeringStr(value, unit, 4);
}

} // namespace

std::string rightAligned(const std::string &text, int width)
{
    // Widths count characters: the micro sign is two bytes in UTF-8.
    int characters = 0;
    // A UTF-8 continuation byte masked with 0xC0 gives 0x80 and is not counted: "µs" is three
    // bytes but two characters.
    for (const char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // A text wider than the column is kept whole; a negative count would become a huge size_t.
    return std::string(size_t(std::max(0, width - characters)), ' ') + text;
}

std::string elementStressTable(const std::vector<ElementStress> &elements, bool rms)
{
    const auto cell = rightAligned;
    std::string out = "element" + cell("value", 12) + cell("|v| peak", 12) + cell("|i| peak", 12)
        + cell("|dv/dt|", 14) + cell("|di/dt|", 14) + cell("charge", 12) + cell("energy", 12)
        + (rms ? cell("i rms", 12) : "") + '\n';
    for (const ElementStress &s : elements) {
        std::string name = elementName(s.element);
        // Seven is the length of the heading "element"; a longer name is cut.
        name.resize(7, ' ');
        // The factor 1e-6 turns per second into per microsecond: 2e9 V/s becomes 2000 V/µs.
        // Without an rms current the last cell stays out.
        out += name + cell(engineering(s.value, isCapacitor(s.element) ? "F" : "H"), 12)
            + cell(engineering(s.vPeak, "V"), 12) + cell(engineering(s.iPeak, "A"), 12)
            + cell(engineering(s.dvdtMax * 1e-6, "V/\xC2\xB5s"), 14)
            + cell(engineering(s.didtMax * 1e-6, "A/\xC2\xB5s"), 14)
            + cell(engineering(s.charge, "C"), 12) + cell(engineering(s.energy, "J"), 12)
            + (rms && s.iRms ? cell(engineering(*s.iRms, "A"), 12) : "") + '\n';
    }
    return out;
}

std::string bankText(const CapacitorBank &b)
{
    // The plus is written here for zero and above.
    return std::string("  ") + elementName(b.element) + ": " + std::to_string(b.series)
        + " in series x " + std::to_string(b.parallel)
        + " in parallel = " + std::to_string(b.count()) + " capacitors, "
        + engineering(b.capacitance, "F") + " for " + engineering(b.designed, "F") + " ("
        + (b.deviation >= 0 ? "+" : "") + percentText(b.deviation) + ")\n" + "      per capacitor "
        + engineering(b.voltagePerCapacitor, "V") + " peak, "
        + engineering(b.peakCurrentPerCapacitor, "A") + " peak, "
        + engineering(b.rmsCurrentPerCapacitor, "A") + " rms, "
        + engineering(b.dvdtPerCapacitor * 1e-6, "V/\xC2\xB5s") + ", heating "
        + engineering(b.heatingPerCapacitor, "W") + " in " + engineering(b.esr, "\xCE\xA9") + '\n'
        + "      series set by " + bankLimitName(b.seriesLimit) + ", parallel by "
        + bankLimitName(b.parallelLimit) + '\n';
}
