// SPDX-License-Identifier: GPL-3.0-or-later
#include "valuefile.h"

#include "atomicfile.h"
#include "floatstr.h"

#include <vector>

// Turns a design state into log lines and the text of a value file. SaveValues logs the transfer
// time first; if a file is wanted, it passes the entries of valueFileEntries through
// valueFileLines, joins the lines and hands them to one of two writers in a single call.
std::vector<std::string> valueFileLines(const std::vector<ValueFileEntry> &entries)
{
    std::vector<std::string> lines;
    for (const ValueFileEntry &entry : entries)
        lines.push_back(std::string(entry.name) + ' ' + ValueFileNumber(entry.value) + "\r\n");
    return lines;
}

std::vector<ValueFileEntry> valueFileEntries(const DesignState &s)
{
    std::vector<ValueFileEntry> entries;
    if (s.C3 != Extended(0)) // a negative zero counts as zero
        entries.push_back({ "C3", s.C3 });
    entries.push_back({ "C2", s.C2 });
    entries.push_back({ "L2", s.L2 });
    entries.push_back({ "L1", s.L1 });
    entries.push_back({ "C1", s.C1 });
    if (s.k12 != Extended(0))
        entries.push_back({ "k12", s.k12 });
    return entries;
}

Extended energyTransferTime(const DesignState &s)
{
    const Extended pi(constants::pi);
    // With w0 = 100000 the time is about 15.7 µs from L1 and 31.4 µs from C1.
    return s.energyInL1 ? pi / (s.w0 * Extended(2)) : pi / s.w0;
}

void SaveValues(const DesignState &s, const std::string &fileName, const LogSink &addLine,
                const ValueFileDestination &destination)
{
    const Extended transferTime = energyTransferTime(s);
    // The escape is a single byte, the micro sign in Latin-1 and not UTF-8.
    addLine("Energy transfer time: " + FloatStr(transferTime * Extended(constants::micro), 10, 4)
            + " \xb5s");

    if (!destination.write)
        return;
    const std::string &path = destination.path.empty() ? fileName : destination.path;
    std::string bytes;
    for (const std::string &line : valueFileLines(valueFileEntries(s)))
        bytes += line;
    if (destination.atomic)
        writeFileAtomically(path, bytes);
    else
        writeValueFileWhole(path, bytes);

    // Reached only when the writer did not throw.
    addLine("Values saved as " + path);
}
