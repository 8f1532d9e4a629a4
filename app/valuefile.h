// SPDX-License-Identifier: GPL-3.0-or-later
// SaveValues: the energy transfer time and the value file, the last step of every design.
#pragma once

#include "designstate.h"
#include "logsink.h"

#include <string>
#include <vector>

// Where a design run writes its value file.
struct ValueFileDestination
{
    bool write = true; // false: no file, and no "Values saved as" line
    std::string path; // empty: the design's own file name in the current folder
    // true: written as every file of a command-line sweep is (writeFileAtomically, the
    // system's messages); false: as the main window writes it, whole, with the value file's
    // own messages and rules (writeValueFileWhole).
    bool atomic = false;
};

// Seconds: pi/(2*w0) when the energy starts in L1, pi/w0 when it starts in C1.
Extended energyTransferTime(const DesignState &state);

// One line of a value file: the element's name and its value in farads or henries (k12 has
// no unit).
struct ValueFileEntry
{
    const char *name;
    Extended value;
};

// The lines of the value file of `state`, in order: C3 (only when not 0), C2, L2, L1, C1,
// k12 (only when not 0).
std::vector<ValueFileEntry> valueFileEntries(const DesignState &state);

// The lines of a value file of `entries`, each the name, a blank and the value as
// ValueFileNumber writes it, ended by CR LF.
std::vector<std::string> valueFileLines(const std::vector<ValueFileEntry> &entries);

// The last step of every design: logs the energy transfer time, writes the element values
// (CR LF lines, C3 and k12 only when not 0) to the destination, by default fileName in the
// current folder, and logs "Values saved as " and the name written. An I/O error throws
// FileError after the time line.
void SaveValues(const DesignState &state, const std::string &fileName, const LogSink &addLine,
                const ValueFileDestination &destination = {});
