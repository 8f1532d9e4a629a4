// SPDX-License-Identifier: GPL-3.0-or-later
// The design file (.tav4): a design of any network, its losses and coils saved as JSON and
// read back exactly as typed.
#pragma once

#include "designdescription.h"
#include "designstate.h"
#include "faults.h"
#include "quantitytext.h"
#include "valuefile.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The version this program writes. It reads it and every earlier one: format 1 held the four
// 4th-order designs in the layout of today's files, and the higher-order networks in a layout
// of their own (whole-number multipliers and the mode inside "inputs", texts read strictly).
inline constexpr int designFileFormat = 2;
// The last format whose coil lengths read a lone "m" as milli ("160m" is 0.16 m): its lengths
// are read in today's notation ("160mm"), where a lone m is refused as metres or milli.
inline constexpr int designFileFormatOfMilliLengths = 1;

// What the text under a coil key holds, also under a key of a coil description ("turns",
// "inner-diameter"): turns are numbers, an angle is in degrees, a kind is no number (none),
// the others are lengths.
std::optional<Quantity> coilTextQuantity(std::string_view key);

// What a file read holds, and the format it was written in (a file is always written in
// designFileFormat): texts are read as that format reads them.
struct DesignFile : DesignDescription
{
    int format = designFileFormat;

    friend bool operator==(const DesignFile &, const DesignFile &) = default;
};

// A file refused on reading or not saved. The message names the file and the problem; it is
// UTF-8, as file names and the file's own texts are.
class DesignFileError : public Fault
{
public:
    using Fault::Fault;
};

inline constexpr size_t designFileMaxBytes = 1024 * 1024;
inline constexpr size_t designTextMaxLength = 4096; // characters of one input text
// Objects and arrays nested in one another: the file's object and "inputs" or "results" in it
// need two; deeper files are refused as soon as the parse reaches the bracket too deep.
inline constexpr size_t designFileMaxDepth = 3;
// Fields of one object: the most of any object of a design file is 16 (the coils); a file
// with more is refused as soon as the parse reaches the one too many.
inline constexpr size_t designFileMaxFields = 64;

// The text of the file: UTF-8 JSON ending in a line break. With `results` (the element values
// of a completed run of these inputs, such as valueFileEntries gives) it adds them for
// readers; they are never read back. Throws DesignFileError for a text longer than
// designTextMaxLength.
std::string designFileText(const DesignDescription &design,
                           const std::vector<ValueFileEntry> *results = nullptr);
// The same with the value file's entries of a completed 4th-order run.
std::string designFileText(const DesignDescription &design, const DesignState *results);

// Reads the bytes of a design file; `fileName` only names it in the messages. Throws
// DesignFileError for anything that is not a design file of a format this program reads.
DesignFile parseDesignFile(std::string_view bytes, const std::string &fileName);

// Reads the file at `path` (a regular file of at most designFileMaxBytes), or throws
// DesignFileError. An empty path is refused as naming no file.
DesignFile readDesignFile(const std::string &path);

// Writes the file through a temporary file renamed into place, so that a failure keeps what
// was at `path`; throws DesignFileError naming the file and the system's error.
void writeDesignFile(const std::string &path, const DesignDescription &design,
                     const std::vector<ValueFileEntry> *results = nullptr);
void writeDesignFile(const std::string &path, const DesignDescription &design,
                     const DesignState *results);

// The refusal of a file of another network than the one a command designs: it names the
// network of the file and the command that reads it, such as "run tav4 design ladder6 --file
// FILE" (`command` "tav4 design" and the network's name).
std::string otherNetworkMessage(const std::string &fileName, NetworkKind network,
                                const std::string &command);
