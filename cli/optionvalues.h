// SPDX-License-Identifier: GPL-3.0-or-later
// The values of the analysis options: numbers, plain or in percent, and a capacitor's data
// sheet as one option text.
#pragma once

#include "capacitorbank.h"

#include <stdexcept>
#include <string>
#include <utility>

// A bad option value: the message names the option and quotes its text; exit status 2,
// nothing ran.
class OptionValueError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// How a number reads: plain, in percent ("5" and "5%" are 0.05), or a ratio that may be
// written in percent ("0.001" and "0.1%" are 0.001).
enum class Reading { Plain, Percent, RatioOrPercent };

// The strictly checked number of an option's text (`option` as "--bps"). Throws
// OptionValueError.
long double optionNumber(const std::string &option, const std::string &text,
                         Reading reading = Reading::Plain);

// "C=150n,V=2k,Ipk=300,Irms=10,esr=5m,dvdt=200" (dvdt in V/us; df= in place of esr=; tol=
// the capacitance tolerance in percent, 5 when left out): the rating and the tolerance.
// Throws OptionValueError naming --mmc.
std::pair<CapacitorRating, long double> capacitorRating(const std::string &text);

// The help of --mmc.
extern const char *const capacitorRatingHelp;
