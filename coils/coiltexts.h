// SPDX-License-Identifier: GPL-3.0-or-later
// The coils' texts read into their geometry, in one place for the command line, the coils
// dialog and design files: lengths in metres (a bare number, or with mm, cm or in), turns and
// degrees; the descriptions "solenoid:diameter=D,turns=N,pitch=P,wire=W" and the like; and the
// texts a design file keeps by their keys.
#pragma once

#include "coilerror.h"
#include "coilset.h"
#include "designfile.h"
#include "primary.h"
#include "solenoid.h"
#include "topload.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A description that cannot be used: the message names the option and the key, and quotes
// the description (a front end shows it with its control characters replaced).
class CoilDescriptionError : public CoilError
{
public:
    using CoilError::CoilError;
};

// The numbers of a coil, strictly read; `input` names them in a refusal. Throws
// InputTextError (a lone "m" on a length is refused: metres or milli).
long double coilLength(const std::string &input, std::string_view text); // metres
long double coilTurns(const std::string &input, std::string_view text);
long double coilAngle(const std::string &input, std::string_view text); // degrees

// The pitch of a secondary wound over `length` metres: length / turns, 0 without turns (which
// checkSolenoid refuses for the turns).
long double pitchOfLength(long double length, long double turns);

// The pitch of a solenoid given its pitch or its winding length (turns x pitch), exactly one
// of them; `input` names them ("--pitch or --length").
long double solenoidPitch(const std::string &input, long double turns, const std::string *pitchText,
                          const std::string *lengthText);

// solenoid:diameter=D,turns=N,(pitch=P|length=H),wire=W. `option` names the option in
// messages ("--secondary"). Throws CoilDescriptionError, or InputTextError for a number text.
Solenoid solenoidFromDescription(const std::string &option, const std::string &description);

// KIND:inner-diameter=D,turns=N,pitch=P,wire=W[,angle=DEG] with KIND spiral, helix or cone
// (angle only and always for a cone). Without turns when `withTurns` is false (a fit finds
// them).
Primary primaryFromDescription(const std::string &option, const std::string &description,
                               bool withTurns);

// sphere:diameter=D or toroid:outer=D,tube=d; with `withHeight` also height=H (the centre above
// the ground plane; left out: isolated).
TopLoad topLoadFromDescription(const std::string &option, const std::string &description,
                               bool withHeight = false);

// How a refusal names the text under `key` ("secondary-diameter").
using CoilTextName = std::function<std::string(const std::string &key)>;
// "secondary diameter", "top load gap", "height" (of the primary): the coils dialog's names.
std::string coilInputName(const std::string &key);
// "<source> coils.secondary-diameter": a design file's fields.
CoilTextName coilFileFieldName(const std::string &source);

// The secondary and the primary's shape (no turns) of a design file's coils, each number
// strictly read. Throws CoilDescriptionError for a missing key, InputTextError for a number.
Solenoid solenoidFromCoilTexts(const CoilTexts &texts, const CoilTextName &name);
Primary primaryFromCoilTexts(const CoilTexts &texts, const CoilTextName &name);
// The secondary's base above the ground (empty when the texts have none), and its top load with
// its gap (empty for the kind "none" or no kind), for a fit that takes the whole secondary.
std::optional<long double> baseFromCoilTexts(const CoilTexts &texts, const CoilTextName &name);
struct TopLoadOnCoil
{
    TopLoad load;
    long double gap = 0;
};
std::optional<TopLoadOnCoil> topLoadFromCoilTexts(const CoilTexts &texts, const CoilTextName &name);
// Every coil of the texts, as the coils dialog holds them: the secondary on its base, the top
// load ("topload-kind" none, sphere or toroid) at its gap, the primary and its height.
CoilSet coilSetFromCoilTexts(const CoilTexts &texts, const CoilTextName &name);
