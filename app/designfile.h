// SPDX-License-Identifier: GPL-3.0-or-later
// The design file (.tav4): a design's inputs saved as JSON, read back exactly as typed.
#pragma once

#include "designkinds.h"
#include "designstate.h"
#include "faults.h"
#include "quantitytext.h"
#include "readinputs.h"

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The loss inputs of a design as number texts (UTF-8, each a strict number text of its
// quantity: plain, with one SI prefix, or with its unit); an empty one was not given.
struct LossTexts
{
    std::optional<std::string> R1, Q1, R2, Q2, rload, streamer;

    bool any() const { return R1 || Q1 || R2 || Q2 || rload || streamer; }
    friend bool operator==(const LossTexts &, const LossTexts &) = default;
};

// The inputs of the coils dialog by their keys in a design file, texts as typed (UTF-8).
using CoilTexts = std::map<std::string, std::string>;

// The keys a design file's "coils" holds: the secondary, the top load and the primary.
extern const std::array<const char *, 16> coilTextKeys;
// What the text under a coil key holds, also under a key of a coil description ("turns",
// "inner-diameter"): turns are numbers, an angle is in degrees, a kind is no number (none),
// the others are lengths.
std::optional<Quantity> coilTextQuantity(std::string_view key);

// What a design file holds: the design, and the texts, mode and unit of the main window's
// inputs as typed (Latin-1, as the window holds them); the losses when it has them, and the
// coils as wound when the file carries them (empty: none, as in every file without "coils").
struct DesignFile
{
    DesignKind design = DesignKind::LowPass;
    InputTexts texts;
    CurrentUnit currentUnit = defaultCurrentUnit;
    LossTexts losses {};
    CoilTexts coils {};

    friend bool operator==(const DesignFile &, const DesignFile &) = default;
};

// A file refused on reading or not saved. The message names the file and the problem; it is
// UTF-8, as file names and the file's own texts are.
class DesignFileError : public Fault
{
public:
    using Fault::Fault;
};

// The version this program writes and reads. The "losses" object is optional in it: a file
// without one reads as a design without losses.
inline constexpr int designFileFormat = 1;
// The last format whose coil lengths read a lone "m" as milli ("160m" is 0.16 m): its lengths
// are read in today's notation ("160mm"), where a lone m is refused as metres or milli.
inline constexpr int designFileFormatOfMilliLengths = 1;
inline constexpr size_t designFileMaxBytes = 1024 * 1024;
inline constexpr size_t designTextMaxLength = 4096; // characters of one input text
// Objects and arrays nested in one another: the file's object and "inputs" or "results" in it
// need two; deeper files are refused as soon as the parse reaches the bracket too deep.
inline constexpr size_t designFileMaxDepth = 3;

// The text of the file: UTF-8 JSON ending in a line break. With `results` (the design state of
// a completed run of these inputs) it adds the element values of the value file for readers;
// they are never read back. Throws DesignFileError for a text longer than designTextMaxLength.
std::string designFileText(const DesignFile &design, const DesignState *results = nullptr);

// Reads the bytes of a design file; `fileName` only names it in the messages. Throws
// DesignFileError for anything that is not a design file of this format.
DesignFile parseDesignFile(std::string_view bytes, const std::string &fileName);

// Reads the file at `path` (at most designFileMaxBytes), or throws DesignFileError.
DesignFile readDesignFile(const std::string &path);

// Writes the file through a temporary file renamed into place, so that a failure keeps what
// was at `path`; throws DesignFileError naming the file and the system's error.
void writeDesignFile(const std::string &path, const DesignFile &design,
                     const DesignState *results = nullptr);
