// SPDX-License-Identifier: GPL-3.0-or-later
#include "stressjson.h"

using nlohmann::ordered_json;

// Builds the JSON of the stress report: one object per element, and the planned capacitor banks
// with the transfer efficiencies. planJson() calls bankJson() for its banks, while elementsJson()
// stands alone. ordered_json keeps the keys in the order they are written here, and the key names
// carry the units, so they are part of the output format.
ordered_json bankJson(const CapacitorBank &b)
{
    return { { "series", b.series },
             { "parallel", b.parallel },
             { "capacitors", b.count() },
             { "capacitance_F", b.capacitance },
             { "designed_F", b.designed },
             { "deviation", b.deviation },
             { "voltage_per_capacitor_V", b.voltagePerCapacitor },
             { "peak_current_per_capacitor_A", b.peakCurrentPerCapacitor },
             { "rms_current_per_capacitor_A", b.rmsCurrentPerCapacitor },
             { "dvdt_per_capacitor_V_per_s", b.dvdtPerCapacitor },
             { "esr_ohm", b.esr },
             { "heating_W_per_capacitor", b.heatingPerCapacitor },
             { "bank_esr_ohm", b.bankEsr },
             { "deciding_limit",
               { { "series", bankLimitName(b.seriesLimit) },
                 { "parallel", bankLimitName(b.parallelLimit) } } } };
}

ordered_json elementsJson(const std::vector<ElementStress> &stress, std::optional<double> bps)
{
    // Starts as an object so that an empty list prints as {} and not null.
    ordered_json elements = ordered_json::object();
    for (const ElementStress &s : stress) {
        ordered_json e { { "value", s.value },
                         { "v_peak_V", s.vPeak },
                         { "v_peak_time_s", s.vPeakTime },
                         { "i_peak_A", s.iPeak },
                         { "i_peak_time_s", s.iPeakTime },
                         { "dvdt_max_V_per_s", s.dvdtMax },
                         { "didt_max_A_per_s", s.didtMax },
                         { "charge_C", s.charge },
                         { "energy_J", s.energy },
                         { "i_squared_integral_A2s", s.currentSquared } };
        // A figure that was not computed has no key at all, rather than a null.
        if (s.iRms)
            e["i_rms_A"] = *s.iRms;
        // resistance is read without a test of its own, so it must be set whenever dissipated is.
        if (s.dissipated) {
            e["resistance_ohm"] = *s.resistance;
            e["dissipated_J"] = *s.dissipated;
            // Joules per bang times bangs per second: 0.5 J at 100 bps gives 50 W.
            if (bps)
                e["dissipated_W"] = *s.dissipated * *bps;
        }
        elements[elementName(s.element)] = e;
    }
    return elements;
}

ordered_json planJson(const BankPlan &plan)
{
    ordered_json banks = ordered_json::object();
    for (const CapacitorBank &b : plan.banks)
        banks[elementName(b.element)] = bankJson(b);
    // The C1 bank's fields are repeated at the top level, beside the full set under "banks". The
    // copy is made before "banks" is added; a plan without a C1 bank starts from an empty object.
    ordered_json mmc = banks.contains("C1") ? banks["C1"] : ordered_json::object();
    mmc["banks"] = banks;
    mmc["designed_efficiency"] = plan.designedEfficiency;
    mmc["efficiency"] = plan.efficiency;
    mmc["efficiency_lossy"] = plan.lossy;
    mmc["efficiency_time_s"] = plan.efficiencyTime;
    return mmc;
}
