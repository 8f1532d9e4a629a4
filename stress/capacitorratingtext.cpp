// SPDX-License-Identifier: GPL-3.0-or-later
#include "capacitorratingtext.h"

#include "quantitytext.h"

#include <algorithm>
#include <map>

namespace {

// Parses a comma-separated capacitor description in two passes. The first cuts the text into
// items, looks each name up in a fixed table that gives its quantity and whether it is required,
// and reads the number into a map. The second walks the same table for required names that never
// appeared. Only then are the map's values copied into the result, so a faulty text ends in an
// exception and no partial rating.
struct RatingName
{
    const char *name;
    Quantity quantity;
    bool required;
};

constexpr RatingName ratingNames[] = {
    { "C", Quantity::Capacitance, true },   { "V", Quantity::Voltage, true },
    { "Ipk", Quantity::Current, true },     { "Irms", Quantity::Current, true },
    { "esr", Quantity::Resistance, false }, { "df", Quantity::Share, false },
    { "dvdt", Quantity::SlewRate, true },   { "tol", Quantity::Percentage, false },
};

const RatingName *ratingNamed(const std::string &name)
{
    for (const RatingName &rating : ratingNames)
        if (name == rating.name)
            return &rating;
    return nullptr;
}

} // namespace

CapacitorRatingText capacitorRatingFromDescription(const std::string &option,
                                                   const std::string &description)
{
    std::map<std::string, long double> values;
    size_t start = 0;
    while (start <= description.size()) {
        // Without a further comma, find gives npos, which min turns into the text's length, so
        // start then moves past the end and the loop stops. An empty text or a trailing comma
        // still yields one empty item, which is refused below.
        const size_t comma = std::min(description.find(',', start), description.size());
        const std::string item = description.substr(start, comma - start);
        const size_t equals = item.find('=');
        const RatingName *rating = ratingNamed(item.substr(0, equals));
        if (equals == std::string::npos || !rating)
            throw RatingDescriptionError(option + " \"" + item
                                         + "\": NAME=VALUE with NAME one of C V Ipk Irms esr df "
                                           "dvdt tol, such as "
                                           "C=150n,V=2k,Ipk=300,Irms=10,esr=5m,dvdt=200M");
        if (values.count(rating->name))
            throw RatingDescriptionError(option + ": " + rating->name + " is given twice");
        values[rating->name] = readQuantityInput(option + " " + rating->name,
                                                 item.substr(equals + 1), rating->quantity)
                                   .value();
        start = comma + 1;
    }
    for (const RatingName &rating : ratingNames)
        if (rating.required && !values.count(rating.name))
            throw RatingDescriptionError(option + ": the capacitor's " + rating.name
                                         + "= is missing");
    CapacitorRatingText text;
    text.rating.capacitance = values["C"];
    text.rating.voltage = values["V"];
    text.rating.peakCurrent = values["Ipk"];
    text.rating.rmsCurrent = values["Irms"];
    text.rating.dvdt = values["dvdt"];
    // The optional names are tested with count first, because operator[] would insert a zero and
    // make an absent value look given. Both esr and df together pass here; checkRating demands
    // exactly one.
    if (values.count("esr"))
        text.rating.esr = values["esr"];
    if (values.count("df"))
        text.rating.dissipationFactor = values["df"];
    if (values.count("tol"))
        text.tolerance = values["tol"];
    return text;
}
