// SPDX-License-Identifier: GPL-3.0-or-later
#include "optionvalues.h"

#include "numbertext.h"

#include <algorithm>
#include <iterator>
#include <map>

// Turns the texts of analysis options into checked numbers. capacitorRating() cuts one data sheet
// text at its commas and hands the values to optionNumber(), which refuses a faulty number and
// scales a percentage to a ratio. A fault leaves as an OptionValueError before a rating is built,
// so the caller gets a full result or none.
const char *const capacitorRatingHelp
    = "one capacitor's data sheet: C in farads, V rated DC volts, Ipk and Irms in amperes, esr "
      "in ohms (or df, the dissipation factor: 0.001 or 0.1%), dvdt in V/us; optional tol, the "
      "bank's capacitance tolerance in percent (default 5); needs --bps";

long double optionNumber(const std::string &option, const std::string &text, Reading reading)
{
    std::string digits = text;
    bool percent = reading == Reading::Percent;
    // "0.1%" loses its sign here and ends as 0.001; without the sign, "0.1" is 0.001 for Percent
    // but stays 0.1 for RatioOrPercent. A Plain number keeps the sign, which then goes to the
    // check with the digits.
    if (reading != Reading::Plain && !digits.empty() && digits.back() == '%') {
        digits.pop_back();
        percent = true;
    }
    const NumberTextCheck check = checkDecimalText(digits);
    if (!check.passed())
        throw OptionValueError(option + " \"" + text
                               + "\": " + describeNumberTextFault(digits, check));
    const long double value = readDecimalText(digits).value();
    return percent ? value / 100 : value;
}

std::pair<CapacitorRating, long double> capacitorRating(const std::string &text)
{
    const char *const required[] = { "C", "V", "Ipk", "Irms", "dvdt" };
    const char *const known[] = { "C", "V", "Ipk", "Irms", "esr", "df", "dvdt", "tol" };
    std::map<std::string, long double> values;
    size_t start = 0;
    // The <= lets an empty text or a trailing comma yield one last empty item, which is refused
    // for want of a '='. After the final item start is size + 1 and the loop ends.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        const size_t equals = item.find('=');
        const std::string name = item.substr(0, equals);
        if (equals == std::string::npos
            || std::find(std::begin(known), std::end(known), name) == std::end(known))
            throw OptionValueError("--mmc \"" + item
                                   + "\": NAME=VALUE with NAME one of C V Ipk Irms esr df dvdt "
                                     "tol");
        if (values.count(name))
            throw OptionValueError("--mmc: " + name + " is given twice");
        const Reading reading = name == "tol" ? Reading::Percent
            : name == "df"                    ? Reading::RatioOrPercent
                                              : Reading::Plain;
        values[name] = optionNumber("--mmc " + name, item.substr(equals + 1), reading);
        start = comma + 1;
    }
    // esr and df are not demanded here; whichever is given is copied below.
    for (const char *name : required) {
        if (!values.count(name))
            throw OptionValueError(std::string("--mmc: the capacitor's ") + name + "= is missing");
    }
    CapacitorRating rating;
    rating.capacitance = values["C"];
    rating.voltage = values["V"];
    rating.peakCurrent = values["Ipk"];
    rating.rmsCurrent = values["Irms"];
    rating.dvdt = values["dvdt"] * 1e6L; // V/us to V/s
    if (values.count("esr"))
        rating.esr = values["esr"];
    if (values.count("df"))
        rating.dissipationFactor = values["df"];
    // The default is a ratio like the parsed value: "tol=5" has already become 0.05.
    const long double tolerance = values.count("tol") ? values["tol"] : 0.05L;
    return { rating, tolerance };
}
