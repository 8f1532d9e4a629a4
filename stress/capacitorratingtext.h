// SPDX-License-Identifier: GPL-3.0-or-later
// A capacitor's data sheet as one text, "C=150n,V=2k,Ipk=300,Irms=10,esr=5m,dvdt=200M": the
// rating of the banks' capacitors and the tolerance of their capacitance.
#pragma once

#include "capacitorbank.h"
#include "stresserror.h"

#include <string>

// A description without the NAME=VALUE form, a name twice or a rating missing. The message
// names the option and quotes the description (a front end shows it with its control
// characters replaced).
class RatingDescriptionError : public StressError
{
public:
    using StressError::StressError;
};

struct CapacitorRatingText
{
    CapacitorRating rating;
    long double tolerance = 0.05L; // relative
};

// C in farads, V rated DC volts, Ipk and Irms in amperes, esr in ohms or df (a share: 0.001 or
// 0.1%), dvdt in V/s (2G, or 2000V/us as data sheets give it), tol in percent (default 5): each
// number with its quantity's unit. `option` names the text in messages ("--mmc"). Throws
// RatingDescriptionError, or InputTextError for a number ("--mmc dvdt").
CapacitorRatingText capacitorRatingFromDescription(const std::string &option,
                                                   const std::string &description);
