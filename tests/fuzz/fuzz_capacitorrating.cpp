// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the capacitor data sheets of --mmc ("C=150n,V=2k,Ipk=300,Irms=10,esr=5m,
// dvdt=200M"): a sheet is read or refused with the reader's own errors, and one that is read
// gives the same rating when its figures are written back, every digit kept.
#include "capacitorratingtext.h"
#include "fuzzcheck.h"
#include "quantitytext.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// A figure as a text that reads back as the same 80-bit value, in SI units.
std::string exact(long double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.20Le", value);
    return text;
}

void checkRating(const std::string &description)
{
    const CapacitorRatingText read = capacitorRatingFromDescription("--mmc", description);
    const CapacitorRating &r = read.rating;
    for (const long double x :
         { r.capacitance, r.voltage, r.peakCurrent, r.rmsCurrent, r.dvdt, r.esr.value_or(0),
           r.dissipationFactor.value_or(0), read.tolerance })
        fuzzCheck(std::isfinite(x), "a figure that is not finite", description);
    // Each figure holds what its item says, read as its quantity by the number reader itself.
    const auto items = keyValueItems(description);
    const auto itemValue = [&](const char *key, Quantity quantity) {
        const auto item = items.find(key);
        fuzzCheck(item != items.end(), "a figure read from no item", description);
        return readQuantityInput(key, item->second, quantity).value();
    };
    fuzzCheck(itemValue("C", Quantity::Capacitance) == r.capacitance
                  && itemValue("V", Quantity::Voltage) == r.voltage
                  && itemValue("Ipk", Quantity::Current) == r.peakCurrent
                  && itemValue("Irms", Quantity::Current) == r.rmsCurrent
                  && itemValue("dvdt", Quantity::SlewRate) == r.dvdt,
              "a rating other than its items'", description);
    fuzzCheck(r.esr.has_value() == (items.count("esr") == 1)
                  && (!r.esr || itemValue("esr", Quantity::Resistance) == *r.esr),
              "an ESR other than its item's", description);
    fuzzCheck(
        r.dissipationFactor.has_value() == (items.count("df") == 1)
            && (!r.dissipationFactor || itemValue("df", Quantity::Share) == *r.dissipationFactor),
        "a dissipation factor other than its item's", description);
    fuzzCheck(items.count("tol") ? itemValue("tol", Quantity::Percentage) == read.tolerance
                                 : read.tolerance == 0.05L,
              "a tolerance other than its item's or the default", description);
    // The tolerance is a percentage: written back it would be read in percent again.
    std::string text = "C=" + exact(r.capacitance) + ",V=" + exact(r.voltage) + ",Ipk="
        + exact(r.peakCurrent) + ",Irms=" + exact(r.rmsCurrent) + ",dvdt=" + exact(r.dvdt);
    if (r.esr)
        text += ",esr=" + exact(*r.esr);
    if (r.dissipationFactor)
        text += ",df=" + exact(*r.dissipationFactor);
    const CapacitorRating again = capacitorRatingFromDescription("--mmc", text).rating;
    fuzzCheck(again.capacitance == r.capacitance && again.voltage == r.voltage
                  && again.peakCurrent == r.peakCurrent && again.rmsCurrent == r.rmsCurrent
                  && again.dvdt == r.dvdt && again.esr == r.esr
                  && again.dissipationFactor == r.dissipationFactor,
              "a rating written back reads otherwise", description);
}

void check(const std::string &description)
{
    try {
        checkRating(description);
    } catch (const RatingDescriptionError &error) {
        fuzzCheck(std::string(error.what()).starts_with("--mmc"), "a refusal that names no option",
                  description);
    } catch (const InputTextError &error) {
        fuzzCheck(error.message().starts_with("--mmc "), "a refusal that names no number",
                  description);
    } catch (const FloatFault &) {
        // A number beyond the 80-bit range, as every number text.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string description(reinterpret_cast<const char *>(data), size);
    check(description);
    if (const auto repeated = longText(description))
        check(*repeated);
    return 0;
}
