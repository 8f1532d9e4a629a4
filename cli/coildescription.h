// SPDX-License-Identifier: GPL-3.0-or-later
// Coil specifications of the command line: "solenoid:diameter=D,turns=N,pitch=P,wire=W" and
// "spiral:inner-diameter=D,turns=N,pitch=P,wire=W", each number strictly read.
#pragma once

#include "coilset.h"
#include "designfile.h"
#include "primary.h"
#include "solenoid.h"
#include "topload.h"

#include <stdexcept>
#include <string>

// A specification that cannot be used: the message names the option and the key.
class CoilDescriptionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// solenoid:diameter=D,turns=N,(pitch=P|length=H),wire=W. `option` names the option in
// messages ("--secondary"). Throws CoilDescriptionError, or DesignInputError for a number text.
Solenoid solenoidFromDescription(const std::string &option, const std::string &description);

// KIND:inner-diameter=D,turns=N,pitch=P,wire=W[,angle=DEG] with KIND spiral, helix or cone
// (angle only and always for a cone). Without turns when `withTurns` is false (a fit finds
// them).
Primary primaryFromDescription(const std::string &option, const std::string &description,
                               bool withTurns);

// sphere:diameter=D or toroid:outer=D,tube=d, without a height.
TopLoad topLoadFromDescription(const std::string &option, const std::string &description);

// The secondary and the primary's shape (no turns) of a design file's coils, each number
// strictly read; `source` names them in messages ("coil.tav4"). Throws CoilDescriptionError for a
// missing key, DesignInputError for a number text.
Solenoid solenoidFromCoilTexts(const std::string &source, const CoilTexts &texts);
Primary primaryFromCoilTexts(const std::string &source, const CoilTexts &texts);

// The whole resonator of a design file's coils, as the coils dialog builds it from them: the
// secondary on its base, the top load at its gap (none for "none"), the primary with its turns
// at its height. Throws CoilDescriptionError for a missing key, DesignInputError for a number
// text.
CoilSet coilSetFromCoilTexts(const std::string &source, const CoilTexts &texts);

// The pitch of a solenoid given its length (turns x pitch) or its pitch, exactly one of them.
long double solenoidPitch(const std::string &input, long double turns, const std::string *pitchText,
                          const std::string *lengthText);
